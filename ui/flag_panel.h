// The row of eight flag panels of the register group (`s7box` ... `s0box`):
// S, Z, bit 5, H, interrupts enabled (in place of bit 3), P, N, C. A lit
// panel is yellow.
#pragma once
#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;

namespace zantrel::ui {

class FlagPanel : public QWidget {
public:
    explicit FlagPanel(QWidget* parent);
    // Lights the panels from F and IFF1.
    void show_flags(uint8_t f, bool iff1);
    // Panel i from the left (0 = `s7box`).
    QLabel* panel(int i) const { return panels_[size_t(i)]; }
    bool lit(int i) const;

private:
    std::array<QLabel*, 8> panels_{};
};

}  // namespace zantrel::ui
