// Headless commands for the debugger.
#include "app/headless.h"

namespace zantrel::headless {

void add_debugger_commands(std::vector<Command>&) {}

}  // namespace zantrel::headless
