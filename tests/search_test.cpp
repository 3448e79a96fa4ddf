#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/port_probe.h"
#include "debugger/search.h"
#include "machine_fixture.h"

namespace zantrel {
namespace {

using test::MachineFixture;
using Lines = std::vector<std::string>;

struct SearchCase {
    const char* pattern;
    const char* start;
    const char* end;
    SearchSpace space;
    Lines expected;
};

TEST(Search, FindsEveryPlace) {
    MachineFixture f(false);  // the TI-85 mapping: its own 0xC000 is RAM page 1
    MachineImage& im = f.m.img();
    im.mem[0x40000 + 0x3FFE] = 0x12;  // Z80 0xFFFE-0xFFFF in the search's view
    im.mem[0x40000 + 0x3FFF] = 0x34;
    im.mem[0x40010] = 'A';
    im.mem[0x40011] = 'B';
    im.mem[0x40012] = 0x00;
    im.mem[0x40013] = 62;
    im.mem[0x40014] = 0x3E;
    im.mem[0x5FFFE] = 0x77;
    im.mem[0x5FFFF] = 0x77;
    for (uint32_t a = 0x1000; a < 0x1004; ++a) im.mem[a] = 0xEE;  // EE EE EE EE
    im.page5 = 14;  // empty ROM pages in the two windows, so that nothing shows twice
    im.page6 = 15;
    im.page5off = 0;
    im.page6off = 0;
    const SearchCase cases[] = {
        {"$12,$34", "0", "$FFFF", SearchSpace::z80, {"$fffe"}},
        {"$12,$34", "0", "$FFFE", SearchSpace::z80, {"Not found"}},  // must end at or before end
        {"$EE,$EE,$EE", "0", "$FFFF", SearchSpace::z80, {"$1000", "$1001"}},
        {"\"AB\",$00", "$C000", "$FFFF", SearchSpace::z80, {"$c010"}},
        {"62,$3E", "0", "$FFFF", SearchSpace::z80, {"$c013"}},
        {"\"AB\"", "0", "$5FFFF", SearchSpace::virtual_space, {"$040010"}},
        {"$77,$77", "$5FFF0", "$7FFFF", SearchSpace::virtual_space, {"$05fffe"}},  // end kept in the space
        {"$77,$77", "none", "$5FFFF", SearchSpace::virtual_space, {"$05fffe"}},   // no start: 0
        {"$EE", "$1002", "$1002", SearchSpace::virtual_space, {"$001002"}},
        {"$EE", "0", "", SearchSpace::virtual_space, {"Not found"}},              // no end: -1
        {"$EE", "$1003", "$1000", SearchSpace::virtual_space, {"Not found"}},
        {"$1EE", "0", "$FFFF", SearchSpace::z80, {"Not found"}},                  // not a byte value
        {"\"\xEE\"", "0", "$FFFF", SearchSpace::z80, {"Not found"}},              // a negative code
        {"", "0", "$FFFF", SearchSpace::z80, {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.start + ".." + c.end);
        EXPECT_EQ(search_memory(im, 0, c.pattern, c.start, c.end, c.space), c.expected);
    }
}

TEST(Search, Z80SpaceHasItsOwnTranslation) {
    MachineFixture f;
    MachineImage& im = f.m.img();
    im.page5 = 17;  // RAM page 1 at 0x4000
    im.page6 = 3;   // ROM page 3 at 0x8000
    im.mem[0x44000 + 0x0123] = 0x5A;
    im.mem[0x0C000 + 0x0456] = 0xA5;
    im.mem[0x40000 + 0x0789] = 0x66;
    im.page5off = 0;
    im.page6off = 0;
    EXPECT_EQ(search_z80_byte(im, 0x4123), 0x5A);
    EXPECT_EQ(search_z80_byte(im, 0x8456), 0xA5);
    EXPECT_EQ(search_z80_byte(im, 0xC789), 0x66);
    // A switched-off page reads 0x0A whatever is stored there.
    im.page5off = 1;
    EXPECT_EQ(search_z80_byte(im, 0x4123), 0x0A);
    EXPECT_EQ(search_z80_byte(im, 0x8456), 0xA5);
    im.page6off = 1;
    EXPECT_EQ(search_z80_byte(im, 0x8456), 0x0A);
    ValueList pattern{1, {0x0A}};
    const std::vector<uint32_t> found = find_pattern(im, SearchSpace::z80, 0x3FF0, 0x4010, pattern);
    ASSERT_EQ(found.size(), 0x11u);
    EXPECT_EQ(found.front(), 0x4000u);
    EXPECT_EQ(found.back(), 0x4010u);
    // Page numbers beyond the image stay inside it.
    im.page5 = 0x7FFFFFFF;
    im.page5off = 0;
    search_z80_byte(im, 0x7FFF);
    // And the search sets no trap.
    f.m.ws.trapenabled = 1;
    f.m.ws.trapaddr = 0x4000;
    find_pattern(im, SearchSpace::z80, 0, 0xFFFF, pattern);
    EXPECT_EQ(f.m.ws.traphit, 0);
}

TEST(PortProbe, InportAndOutport) {
    MachineFixture f;
    f.m.img().keygroup = 0xFE;   // group 0 selected
    f.m.img().keymatrix = 0xFE7E; // its lines 0 and 7 down
    EXPECT_EQ(inport(f.m, "1"), "$7e");
    EXPECT_EQ(inport(f.m, "$107"), "$03");  // the low 8 bits select the port
    outport(f.m, "5", "$41");
    EXPECT_EQ(f.m.img().page5, 17);
    outport(f.m, "$105", "$1C0");  // both truncated to 8 bits: 0xC0 switches the page off
    EXPECT_EQ(f.m.img().page5off, 1);
}

}  // namespace
}  // namespace zantrel
