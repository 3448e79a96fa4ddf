// Execution control of the debugger that needs no window.
#pragma once

namespace zantrel {

class Machine;

// One Step: a slice of one instruction with the interrupt held off.
void debug_step(Machine& m);

}  // namespace zantrel
