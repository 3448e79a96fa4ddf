// The port probe of the control panel: read one I/O port ("&Inport") and
// write one ("&Outport"), with the numbers the user typed.
#pragma once
#include <string>
#include <string_view>

namespace zantrel {

class Machine;

inline constexpr const char* kInportPrompt = "Enter port address";
inline constexpr const char* kInportTitle = "Inport";
inline constexpr const char* kOutportPrompt = "Enter outport";
inline constexpr const char* kOutportValuePrompt = "Enter the value to set";

// OK on the Inport dialog: reads the port (its low 8 bits; the read may have
// the port's side effects) and returns the message, "$" and two lower-case
// hex digits. The views are not refreshed.
std::string inport(Machine& m, std::string_view port_answer);

// OK on the Outport dialog: writes the low 8 bits of the first value of the
// second answer to the port of the first. The caller then refreshes the
// memory dump, the stack dump and the disassembly: the mapping may change.
void outport(Machine& m, std::string_view port_answer, std::string_view value_answer);

}  // namespace zantrel
