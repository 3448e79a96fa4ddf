#include "debugger/port_probe.h"

#include <cstdio>

#include "core/machine.h"
#include "debugger/parse_numbers.h"

namespace zantrel {

std::string inport(Machine& m, std::string_view port_answer) {
    const uint8_t b = m.port_in(uint8_t(parse_answer(port_answer, m.ws.hexentry)));
    char text[8];
    std::snprintf(text, sizeof text, "$%02x", b);
    return text;
}

void outport(Machine& m, std::string_view port_answer, std::string_view value_answer) {
    const int32_t port = parse_answer(port_answer, m.ws.hexentry);
    const int32_t value = parse_answer(value_answer, m.ws.hexentry);
    m.port_out(uint8_t(port), uint8_t(value));
}

}  // namespace zantrel
