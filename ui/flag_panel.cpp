#include "ui/flag_panel.h"

#include <QLabel>

namespace zantrel::ui {

namespace {

constexpr int kSize = 17;
constexpr const char* kCaptions[8] = {"S", "Z", " ", "H", "", "P", "N", "C"};
constexpr const char* kNames[8] = {"s7box", "s6box", "s5box", "s4box", "s3box", "s2box", "s1box", "s0box"};
const char* const kLit = "background-color: yellow; border: 1px outset gray;";
const char* const kDark = "background-color: palette(button); border: 1px outset gray;";

}  // namespace

FlagPanel::FlagPanel(QWidget* parent) : QWidget(parent) {
    setFixedSize(8 * kSize, kSize);
    for (int i = 0; i < 8; ++i) {
        auto* p = new QLabel(kCaptions[i], this);
        p->setObjectName(kNames[i]);
        p->setAlignment(Qt::AlignCenter);
        p->setGeometry(i * kSize, 0, kSize, kSize);
        p->setStyleSheet(kDark);
        p->setProperty("lit", false);
        panels_[size_t(i)] = p;
    }
}

void FlagPanel::show_flags(uint8_t f, bool iff1) {
    for (int i = 0; i < 8; ++i) {
        const int bit = 7 - i;
        const bool on = bit == 3 ? iff1 : ((f >> bit) & 1) != 0;
        QLabel* p = panels_[size_t(i)];
        if (p->property("lit").toBool() == on) continue;
        p->setProperty("lit", on);
        p->setStyleSheet(on ? kLit : kDark);
    }
}

bool FlagPanel::lit(int i) const { return panels_[size_t(i)]->property("lit").toBool(); }

}  // namespace zantrel::ui
