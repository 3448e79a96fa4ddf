// The narrow way back from the core to whatever shows it: present the LCD
// (which is also where pending window events get processed during a run),
// show a message, process events.
#pragma once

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
};

}  // namespace zantrel
