// The workspace: every setting and every piece of debugger state, saved raw
// as a ".WKS" file. The layout is a file format and is fixed to the byte.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zantrel {

struct Workspace {
    int32_t dumpaddr;        // first address of the memory dump
    int32_t disaddr;         // address of the first disassembly line
    int32_t disnext;         // length of the instruction on the first line
    int32_t dislines[17];    // address of each disassembly line, top first
    int32_t reserved1[15];
    int32_t stopflag;        // non-zero: the running loop stops after this slice
    int32_t breakaddr;       // breakpoint address, -1 when none
    int32_t quitflag;        // the main window is closing
    int32_t spare1;
    int32_t waitstates;      // host-time delay turns per instruction
    int32_t spare2;
    int32_t execmode;        // 0 run mode, 1 debugger Run, 2 Animate, 4 Step
    int32_t bgcolor;         // 0x00BBGGRR
    int32_t bgpixel;         // 0x00RRGGBB
    int32_t reserved2[2];
    int32_t fgcolor;
    int32_t fgpixel;
    int32_t reserved3[2];
    int32_t startrun;
    int32_t largescrn;       // 1: 256 x 128, otherwise 128 x 64
    int32_t lcdrows;
    int32_t fastkeys;        // 0 realistic, 1 fast
    int32_t virtualaddr;     // 0 Z80 addresses, 1 virtual addresses
    int32_t hexentry;        // 0 decimal, 1 hexadecimal default entry
    int32_t spare3;
    int32_t spare4;
    int32_t frameskip;       // slices between two LCD refreshes: 1 or 2
    int32_t trapaddr;
    int32_t traphit;
    int32_t trapenabled;
    int32_t reserved4[1015];
};

static_assert(sizeof(Workspace) == 4308);
static_assert(offsetof(Workspace, dumpaddr) == 0);
static_assert(offsetof(Workspace, disaddr) == 4);
static_assert(offsetof(Workspace, disnext) == 8);
static_assert(offsetof(Workspace, dislines) == 12);
static_assert(offsetof(Workspace, reserved1) == 80);
static_assert(offsetof(Workspace, stopflag) == 140);
static_assert(offsetof(Workspace, breakaddr) == 144);
static_assert(offsetof(Workspace, quitflag) == 148);
static_assert(offsetof(Workspace, spare1) == 152);
static_assert(offsetof(Workspace, waitstates) == 156);
static_assert(offsetof(Workspace, spare2) == 160);
static_assert(offsetof(Workspace, execmode) == 164);
static_assert(offsetof(Workspace, bgcolor) == 168);
static_assert(offsetof(Workspace, bgpixel) == 172);
static_assert(offsetof(Workspace, reserved2) == 176);
static_assert(offsetof(Workspace, fgcolor) == 184);
static_assert(offsetof(Workspace, fgpixel) == 188);
static_assert(offsetof(Workspace, reserved3) == 192);
static_assert(offsetof(Workspace, startrun) == 200);
static_assert(offsetof(Workspace, largescrn) == 204);
static_assert(offsetof(Workspace, lcdrows) == 208);
static_assert(offsetof(Workspace, fastkeys) == 212);
static_assert(offsetof(Workspace, virtualaddr) == 216);
static_assert(offsetof(Workspace, hexentry) == 220);
static_assert(offsetof(Workspace, spare3) == 224);
static_assert(offsetof(Workspace, spare4) == 228);
static_assert(offsetof(Workspace, frameskip) == 232);
static_assert(offsetof(Workspace, trapaddr) == 236);
static_assert(offsetof(Workspace, traphit) == 240);
static_assert(offsetof(Workspace, trapenabled) == 244);
static_assert(offsetof(Workspace, reserved4) == 248);

// The values the start-up assigns when there is no "DEFAULT.WKS".
void set_workspace_defaults(Workspace& ws);

}  // namespace zantrel
