#include "core/workspace.h"

#include <cstring>

namespace zantrel {

void set_workspace_defaults(Workspace& ws) {
    std::memset(&ws, 0, sizeof ws);
    ws.breakaddr = -1;
    ws.spare2 = 5;
    ws.bgcolor = 0x87AFAF;
    ws.bgpixel = 0xAFAF87;
    ws.fgcolor = 0x570E0E;
    ws.fgpixel = 0x0E0E57;
    ws.largescrn = 1;
    ws.lcdrows = 128;
    ws.frameskip = 2;
}

}  // namespace zantrel
