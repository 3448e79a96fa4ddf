// The debugger's Run with further breakpoints and watchpoints, and the
// runs that stop at a place of their own: Step Over, Step Out, Run to.
//
// All of them run as the debugger's Run does (slices of 100,000 T-states
// with the interrupt, the LCD presented every frameskip slices, the variable
// transfer ticked), honour the workspace's breakpoint, the trap, stopflag
// and every enabled breakpoint and watchpoint, and end after `max_passes`
// slices at the latest, so that none can hang. The first instruction always
// runs, so that a run resumed at a breakpoint leaves it.
#pragma once
#include <cstdint>
#include <limits>

#include "debugger/execution.h"

namespace zantrel {

class DebugPoints;

struct RunReport {
    RunEnd end = RunEnd::stopped;
    int breakpoint = -1;          // RunEnd::breakpoint: 0 the workspace's, N a further one
    int watchpoint = 0;           // RunEnd::watchpoint: its number
    uint16_t access_address = 0;  // RunEnd::watchpoint: the watched address touched
    uint16_t access_pc = 0;       // ... by the instruction at this address (PC is after it)
    bool access_write = false;
    uint64_t passes = 0;          // slices run
};

inline constexpr uint64_t kUnlimitedPasses = std::numeric_limits<uint64_t>::max();

// Run. With no breakpoint or watchpoint enabled in `points` this is
// debug_run itself, at its own speed.
RunReport debug_run(Machine& m, SliceTask& xfer, DebugPoints& points, uint64_t max_passes = kUnlimitedPasses);

// Run to: until PC reaches `address` (RunEnd::arrived).
RunReport debug_run_to(Machine& m, SliceTask& xfer, DebugPoints& points, uint16_t address,
                       uint64_t max_passes = kUnlimitedPasses);

// Whether Step Over runs the instruction at `pc` to the next one (CALL, CALL
// cc, RST, DJNZ, LDIR LDDR CPIR CPDR INIR INDR OTIR OTDR) rather than stepping.
// Reads memory without the trap.
bool steps_over(const Machine& m, uint16_t pc);

// Step Over: such an instruction runs until PC is at the instruction after
// it with SP no lower than before (a recursive call passing the same place
// does not stop it); any other instruction is one debug_step, reported as
// arrived with no passes.
RunReport debug_step_over(Machine& m, SliceTask& xfer, DebugPoints& points, uint64_t max_passes = kUnlimitedPasses);

// Step Out: runs until a return (RET, RET cc taken, RETI, RETN) leaves SP
// above its value at the start, that is until the current routine returns
// to its caller, whatever it pushed, popped or returned from meanwhile; an
// interrupt's own return does not count. Stops at the return address.
RunReport debug_step_out(Machine& m, SliceTask& xfer, DebugPoints& points, uint64_t max_passes = kUnlimitedPasses);

}  // namespace zantrel
