// The register panel of the debug face.
#include <QGroupBox>
#include <cstdio>

#include "core/machine.h"
#include "ui/flag_panel.h"
#include "ui/maincalc.h"
#include "ui/register_box.h"
#include "ui/register_table.h"

namespace zantrel::ui {

RegisterEdit* Tmaincalc::regbox(const char* name) const {
    for (int k = 0; k < kRegisterCount; ++k)
        if (qstrcmp(kRegisterFields[k].box, name) == 0) return regboxes[size_t(k)];
    return nullptr;
}

void Tmaincalc::refresh_registers() {
    const Z80Registers& r = m.regs();
    char text[16];
    for (int k = 0; k < kRegisterCount; ++k) {
        const RegisterField& f = kRegisterFields[k];
        std::snprintf(text, sizeof text, f.part == RegPart::Whole16 ? "%04X" : "%02X",
                      unsigned(register_shown(r, f)));
        if (regboxes[size_t(k)]->text() != text) regboxes[size_t(k)]->setText(text);
    }
    flags->show_flags(uint8_t(r.af), r.iff1 != 0);
}

}  // namespace zantrel::ui
