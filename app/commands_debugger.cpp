// Headless commands for the debugger. Addresses and numbers are read as the
// debugger's prompts read them (decimal or hex by the workspace's hexentry,
// "$" for hex, "%" for decimal); text that holds no number is refused here,
// where the window would quietly take it as -1.
#include <cstdio>
#include <ostream>
#include <string>

#include "app/headless.h"
#include "debugger/dislist.h"
#include "debugger/execution.h"
#include "debugger/parse_numbers.h"
#include "debugger/search.h"
#include "debugger/views.h"
#include "files/transfer.h"

namespace zantrel::headless {

namespace {

std::string hex4(int32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%04X", unsigned(v));
    return buf;
}

ValueList values_of(Context& c, const std::string& text, const char* what) {
    ValueList v;
    parse_answer(text, c.m.ws.hexentry, v);
    if (v.count == 0) {
        std::string message = std::string(what) + ": '" + text + "' holds no number";
        if (c.m.ws.hexentry == 0) message += " (hex needs a leading $ while hex entry is off)";
        throw UsageError(message);
    }
    return v;
}

int32_t number(Context& c, const std::string& text, const char* what) { return values_of(c, text, what).values[0]; }

int32_t count_of(Context& c, const std::string& text, const char* what) {
    const int32_t n = number(c, text, what);
    if (n < 0) throw UsageError(std::string(what) + ": '" + text + "' is negative");
    return n;
}

void disasm(Context& c, std::span<const std::string> a) {
    uint16_t address = uint16_t(number(c, a[0], "disasm ADDR"));
    const int32_t count = count_of(c, a[1], "disasm COUNT");
    DisLine line;
    for (int32_t i = 0; i < count; ++i) {
        address = uint16_t(address + dislist_line(c.m, address, line));
        c.out << line.data() << "\n";
    }
}

void set_break(Context& c, std::span<const std::string> a) {
    c.m.ws.breakaddr = a[0] == "none" ? -1 : number(c, a[0], "break ADDR") & 0xFFFF;
}

void set_trap(Context& c, std::span<const std::string> a) {
    if (a[1] != "on" && a[1] != "off") throw UsageError("trap: say on or off, not '" + a[1] + "'");
    // Kept whole, as the Trap address dialog keeps it.
    c.m.ws.trapaddr = number(c, a[0], "trap ADDR");
    c.m.ws.trapenabled = a[1] == "on" ? 1 : 0;
}

void debugrun(Context& c, std::span<const std::string> a) {
    Machine& m = c.m;
    const int32_t n = count_of(c, a[0], "debugrun N");
    // No transfer can be pending here: a send either finishes or ends the
    // program with an error, so an idle one serves.
    static Transfer idle;
    uint64_t passes = 0;
    const RunEnd end = debug_run(m, idle, uint64_t(n), &passes);
    DisListing listing;
    show_pc(m, listing);  // the disassembly follows PC, as after a Run in the window
    const std::string pc = hex4(m.regs().pc);
    const std::string after = std::to_string(passes) + (passes == 1 ? " pass" : " passes");
    switch (end) {
        case RunEnd::breakpoint: c.out << "breakpoint " << pc << " reached after " << after << "\n"; break;
        case RunEnd::trap: c.out << "trap " << hex4(m.ws.trapaddr) << " hit after " << after << ", PC " << pc << "\n"; break;
        default: c.out << after << " run, PC " << pc << "\n"; break;
    }
}

void poke(Context& c, std::span<const std::string> a) {
    const uint32_t address = uint32_t(number(c, a[0], "poke ADDR"));
    const ValueList values = values_of(c, a[1], "poke VALUES");
    const bool virt = c.m.ws.virtualaddr != 0;
    if (virt && (address & 0xFFFFF) >= kVirtualSize)
        throw UsageError("poke: " + a[0] + " lies outside the virtual space $00000-$5FFFF");
    const int written = set_memory(c.m, a[0], a[1]);
    if (written < values.count)
        c.err << "poke: " << written << " of " << values.count << " bytes written; the rest lies past $5FFFF\n";
}

void dump(Context& c, std::span<const std::string> a) {
    number(c, a[0], "dump ADDR");
    dump_at(c.m.ws, a[0]);
    for (const ViewLine& line : memdump_lines(c.m)) c.out << line.data() << "\n";
}

int search_arity(std::span<const std::string> rest) {
    return rest.size() > 3 && (rest[3] == "z80" || rest[3] == "virtual") ? 4 : 3;
}

void search(Context& c, std::span<const std::string> a) {
    number(c, a[0], "search FIRST");
    number(c, a[1], "search LAST");
    values_of(c, a[2], "search PATTERN");
    const SearchSpace space = a.size() > 3 && a[3] == "virtual" ? SearchSpace::virtual_space : SearchSpace::z80;
    for (const std::string& line : search_memory(c.m.img(), c.m.ws.hexentry, a[2], a[0], a[1], space))
        c.out << line << "\n";
}

}  // namespace

void add_debugger_commands(std::vector<Command>& table) {
    table.insert(table.end(), {
        {"disasm", 2, "disasm ADDR COUNT COUNT lines of the disassembly view from ADDR", disasm},
        {"break", 1, "break ADDR|none   set or clear the breakpoint", set_break},
        {"trap", 2, "trap ADDR on|off  the memory trap's address, armed or not", set_trap},
        {"debugrun", 1, "debugrun N        up to N passes of the debugger's Run (breakpoint and trap stop it)",
         debugrun},
        {"poke", 2, "poke ADDR VALUES  Set memory in the current addressing (VALUES: 1,$2F,\"text\")", poke},
        {"dump", 1, "dump ADDR         the 8 memory-dump lines from ADDR", dump},
        {"search", -1, "search FIRST LAST PATTERN [z80|virtual]  every place PATTERN occurs", search,
         search_arity},
    });
}

}  // namespace zantrel::headless
