// The options dialog (`Toptionsform`, caption "Options"): the user settings of
// the workspace. The main window fills it, shows it modally and, unless it
// was cancelled, stores and applies the settings (Tmaincalc::Button1Click).
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zantrel {
struct Workspace;
}

namespace zantrel::ui {

class Toptionsform : public QDialog {
public:
    explicit Toptionsform(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* wsbox;
    QCheckBox* largescrnbutton;
    QCheckBox* startrunbutton;
    QPushButton* forecolorbutton;
    QPushButton* backcolorbutton;
    QGroupBox* GroupBox1;
    QRadioButton* realkeymodebox;
    QRadioButton* fastkeymodebox;
    QGroupBox* GroupBox2;
    QRadioButton* decimalbox;
    QRadioButton* hexbox;
    QGroupBox* GroupBox3;
    QRadioButton* z80addrbox;
    QRadioButton* virtualaddrbox;
    QCheckBox* alwaysontopbox;
    QCheckBox* usejoystickbox;
    QPushButton* Button1;
    QPushButton* Button2;

    int32_t cancelled = 0;
    int32_t forecolor = 0;  // 0x00BBGGRR while the dialog is open
    int32_t backcolor = 0;

    // The colour dialog: given the colour to start from, the colour picked,
    // or nothing when it was cancelled. Replaceable for tests.
    std::function<std::optional<int32_t>(int32_t initial, QWidget* parent)> pick_color;

    // The first two custom colours of the colour dialog become the LCD colours.
    static void set_custom_colors(int32_t fgcolor, int32_t bgcolor);
    // Every control from its workspace field, in the fixed order.
    void show_settings(const Workspace& ws);
    // `atol` of the wait-states text, kept within 0 .. INT32_MAX.
    int32_t waitstates_value() const;

    void Button1Click();
    void Button2Click();
    void FormActivate();
    void forecolorbuttonClick();
    void backcolorbuttonClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Escape and the close box cancel.
    void reject() override;
};

// 0x00BBGGRR (the colour dialog's value) <-> QColor.
QColor color_from_bgr(int32_t c);
int32_t bgr_from_color(const QColor& c);

}  // namespace zantrel::ui
