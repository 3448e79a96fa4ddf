// The debugger's commands and views.
#include "core/machine.h"
#include "ui/maincalc.h"
#include "ui/search.h"

namespace zantrel::ui {

void Tmaincalc::connect_debug_views() {}
void Tmaincalc::refresh_memdump() {}
void Tmaincalc::refresh_stackdump() {}
void Tmaincalc::refresh_dislist() {}
void Tmaincalc::show_pc() {}
void Tmaincalc::regboxKeyPress(int) {}
void Tmaincalc::aregboxExit() {}
void Tmaincalc::loadbuttonClick() {}
void Tmaincalc::savebuttonClick() {}
void Tmaincalc::stepbuttonClick() {}
void Tmaincalc::rundebugbuttonClick() {}
void Tmaincalc::breakbuttonClick() {}
void Tmaincalc::animatebuttonClick() {}
void Tmaincalc::resetbuttonClick() {}
void Tmaincalc::disatbuttonClick() {}
void Tmaincalc::trapbuttonClick() {}
void Tmaincalc::dumpatbuttonClick() {}
void Tmaincalc::setmembuttonClick() {}
void Tmaincalc::inportbuttonClick() {}
void Tmaincalc::outportbuttonClick() {}
void Tmaincalc::searchbuttonClick() {}
void Tmaincalc::dislistDblClick() {}
void Tmaincalc::UpDown1Click(int) {}
void Tmaincalc::ScrollBar1Change(int) {}
void Tmaincalc::memdumplistKeyPress(int) {}

}  // namespace zantrel::ui

void zantrel::ui::Tsearchform::searchnowbuttonClick() {}
