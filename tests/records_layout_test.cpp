#include <gtest/gtest.h>

#include <cstring>

#include "core/workspace.h"

namespace zantrel {
namespace {

TEST(Workspace, DefaultsMatchTheTable) {
    Workspace ws;
    std::memset(&ws, 0x5A, sizeof ws);
    set_workspace_defaults(ws);
    EXPECT_EQ(ws.breakaddr, -1);
    EXPECT_EQ(ws.spare2, 5);
    EXPECT_EQ(ws.bgcolor, 0x87AFAF);
    EXPECT_EQ(ws.bgpixel, 0xAFAF87);
    EXPECT_EQ(ws.fgcolor, 0x570E0E);
    EXPECT_EQ(ws.fgpixel, 0x0E0E57);
    EXPECT_EQ(ws.largescrn, 1);
    EXPECT_EQ(ws.lcdrows, 128);
    EXPECT_EQ(ws.frameskip, 2);
    // Everything else, reserved stretches included, is zero.
    EXPECT_EQ(ws.stopflag, 0);
    EXPECT_EQ(ws.waitstates, 0);
    EXPECT_EQ(ws.trapenabled, 0);
    EXPECT_EQ(ws.reserved4[1014], 0);
    EXPECT_EQ(ws.reserved1[0], 0);
}

}  // namespace
}  // namespace zantrel
