// Headless commands for the keypad and the LCD.
#include "app/headless.h"

namespace zantrel::headless {

void add_device_commands(std::vector<Command>&) {}

}  // namespace zantrel::headless
