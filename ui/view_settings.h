// Settings of the window that the workspace file has no room for, kept in
// the user's settings: the zooms above 2x and the run face's stay-on-top.
//
// Zoom 1x and 2x are the workspace's small and large screens. 3x and 4x
// draw the large screen bigger; they apply only while the large screen is
// chosen, so a workspace that picks the small screen still gets it.
#pragma once
#include <QSize>

namespace zantrel::ui {

inline constexpr int kMaxZoom = 4;

// The zoom shown for the workspace's `largescrn` and the stored setting.
int zoom_for(int largescrn, int stored_large_zoom);
// 3 or 4 while such a zoom is chosen, else 2.
int stored_large_zoom();
void store_large_zoom(int zoom);

// The run face's stay-on-top (default on).
bool stored_always_on_top();
void store_always_on_top(bool on);

// The LCD picture at a zoom, and the run face that holds it with the
// margins of the 2x face (12 pixels left, right and above, 15 below).
QSize lcd_size_at(int zoom);
QSize run_face_size(int zoom);

}  // namespace zantrel::ui
