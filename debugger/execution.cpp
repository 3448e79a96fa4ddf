#include "debugger/execution.h"

#include "core/machine.h"

namespace zantrel {

void debug_step(Machine& m) {
    m.ws.execmode = 4;
    m.cpu.slice_length = 1;
    m.cpu.budget = 1;
    m.cpu.int_period = 1000;
    m.cpu.int_countdown = 1000;
    m.run_slice();
}

}  // namespace zantrel
