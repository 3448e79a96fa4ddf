// The narrow way back from the core to whatever shows it: present the LCD
// (which is also where pending window events get processed during a run),
// show a message, process events, wait for the next paced slice.
#pragma once
#include <thread>

#include "core/clock.h"

namespace zantrel {

class Frontend {
public:
    virtual ~Frontend() = default;
    // Show the pixel buffer and let the window system deliver pending events.
    virtual void lcd_present() {}
    // A message box with one OK button.
    virtual void show_message(const char* /*title*/, const char* /*text*/) {}
    // Let the window system deliver pending events.
    virtual void process_events() {}
    // A paced run loop is ahead of schedule: return at `deadline` (a time of
    // the machine's pacer clock, the steady clock outside tests), or earlier once stopflag is set. A window keeps
    // handling its events meanwhile; returning early is allowed, the loop
    // asks again. Without a window there is nothing to handle: sleep.
    virtual void wait_until(TimePoint deadline) { std::this_thread::sleep_until(deadline); }
};

}  // namespace zantrel
