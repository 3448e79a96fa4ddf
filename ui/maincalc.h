// The main window (`Tmaincalc`). Its debug face shows the LCD, the control
// panel, the registers, the disassembly, the memory dump and the stack dump;
// its run face shrinks to the LCD, stays on top and runs the calculator in
// the run-mode loop inside the click handler of "Run mode (F11)".
//
// It is the core's front end: lcd_present copies the pixel buffer into the
// visible image and is the run loops' one yield to the window system.
#pragma once
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/frontend.h"
#include "debugger/dislist.h"
#include "devices/keys.h"
#include "files/transfer.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

namespace zantrel {
class Machine;
struct CommandResult;
}

namespace zantrel::ui {

class Backdrop;
class FlagPanel;
class KeySink;
class LcdView;
class RegisterEdit;
class TAboutBox;
class Tdualinbox;
class Tinputbox;
class Toptionsform;
class Tsearchform;
class Tvkeypad;
class UpDown;

// Client sizes of the two faces.
inline constexpr int kDebugWidth = 706, kDebugHeight = 475;
inline constexpr int kRunLargeWidth = 280, kRunLargeHeight = 155;
inline constexpr int kRunSmallWidth = 152, kRunSmallHeight = 93;
inline constexpr int kScrollMaxZ80 = 8184, kScrollMaxVirtual = 24572;

// The standard open or save dialog with the file kinds of Load and Save.
QString default_choose_file(QWidget* owner, bool save);

class Tmaincalc : public QWidget, public Frontend {
public:
    // Runs FormCreate: the start-up files are read from `dir`. The six other
    // windows are created hidden, after it, and live as long as this one.
    Tmaincalc(Machine& m, std::filesystem::path dir, QWidget* parent = nullptr);
    ~Tmaincalc() override;

    Machine& m;
    const std::filesystem::path dir;

    // ---- the LCD
    Backdrop* background;
    Backdrop* backgroundbig;
    LcdView* scrn;
    LcdView* scrnbig;

    // ---- control panel
    QGroupBox* GroupBox5;
    QRadioButton* runbutton;
    QRadioButton* debugbutton;
    QPushButton* stepbutton;
    QPushButton* rundebugbutton;
    QPushButton* animatebutton;
    QPushButton* breakbutton;
    QPushButton* resetbutton;
    QPushButton* disatbutton;
    QPushButton* trapbutton;
    QPushButton* dumpatbutton;
    QPushButton* setmembutton;
    QPushButton* inportbutton;
    QPushButton* outportbutton;
    QPushButton* searchbutton;
    QPushButton* loadbutton;
    QPushButton* savebutton;
    QPushButton* Button1;  // Options
    QPushButton* helpbutton;
    QPushButton* Button2;  // Virtual keypad
    QPushButton* Button3;  // Reset keyboard
    QPushButton* exitbutton;

    // ---- registers, in the order refresh_registers writes them
    QGroupBox* GroupBox2;
    static constexpr int kRegisterCount = 23;
    std::array<RegisterEdit*, kRegisterCount> regboxes{};
    RegisterEdit* regbox(const char* name) const;
    FlagPanel* flags;

    // ---- views
    QGroupBox* GroupBox1;  // Disassembly
    QListWidget* dislist;
    UpDown* UpDown1;
    QGroupBox* GroupBox3;  // Memory dump
    QListWidget* memdumplist;
    QScrollBar* ScrollBar1;
    QGroupBox* GroupBox4;  // Stack dump
    QListWidget* stackdumplist;

    KeySink* dummyedit;
    QTimer* Timer1;

    // ---- the other windows
    Tinputbox* inputbox;
    Toptionsform* optionsform;
    Tdualinbox* dualinbox;
    TAboutBox* aboutbox;
    Tsearchform* searchform;
    Tvkeypad* vkeypad;

    // ---- Frontend
    void lcd_present() override;
    void show_message(const char* title, const char* text) override;
    void process_events() override;

    // ---- handlers
    void FormCreate();
    void FormActivate();
    void FormKeyDown(int vk);
    void FormCloseQuery();
    void FormClose();
    void Timer1Timer();
    void runbuttonClick();
    void debugbuttonClick();
    void exitbuttonClick();
    void dummyeditKeyDown(int vk, Qt::KeyboardModifiers modifiers);
    void dummyeditKeyUp(int vk);
    void Button1Click();  // Options
    void Button2Click();  // Virtual keypad
    void Button3Click();  // Reset keyboard
    void helpbuttonClick();
    void loadbuttonClick();
    void savebuttonClick();
    void stepbuttonClick();
    void rundebugbuttonClick();
    void breakbuttonClick();
    void animatebuttonClick();
    void resetbuttonClick();
    void disatbuttonClick();
    void trapbuttonClick();
    void dumpatbuttonClick();
    void setmembuttonClick();
    void inportbuttonClick();
    void outportbuttonClick();
    void searchbuttonClick();
    void dislistDblClick();
    void UpDown1Click(int position);
    void ScrollBar1Change(int position);
    void memdumplistKeyPress(int key);
    void regboxKeyPress(int index);  // Enter in a register box
    void aregboxExit();

    // ---- views and LCD
    void refresh_registers();
    void refresh_memdump();
    void refresh_stackdump();
    void refresh_dislist();
    void show_pc();
    void lcd_build();  // the machine's lcd_build plus the image pair to show
    void focus_dummyedit();
    // The scroll bar's maximum for the workspace's addressing.
    void set_scroll_max();
    // Enables or disables runbutton, rundebugbutton, animatebutton, stepbutton.
    void set_run_controls(bool enabled);
    // The answer of a dialog as the debugger reads it (one byte per character).
    static std::string answer_text(const QString& text);

    // The file dialogs of Load (save = false) and Save: the chosen path, or
    // an empty one when cancelled. Replaceable for tests.
    std::function<QString(bool save)> choose_file;

    // The variable transfer that the debugger's Run drives.
    Transfer xfer;

    bool in_run_mode() const { return run_face_; }
    bool first_activation_pending() const { return first_activation_; }

    // Time spent inside lcd_present, for measuring its share of a run.
    struct PresentStats {
        int64_t calls = 0;
        std::chrono::nanoseconds time{0};  // wall-clock time
        std::chrono::nanoseconds cpu{0};   // this thread's processor time
    };
    static std::chrono::nanoseconds thread_cpu_time();
    PresentStats present_stats;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build_lcd();
    void build_control_panel();
    void build_registers();
    void build_views();
    void create_windows();
    void connect_debug_views();
    void show_run_face();
    void show_debug_face();
    void set_stay_on_top(bool on);
    void sync_lcd_widgets();
    void after_run_mode();
    void paint_lcd();
    void paint_lcd_soon();
    void show_dislist();
    void set_memory_dialog();
    void apply_file_result(const CommandResult& r);

    DisListing listing_{};
    // The run loops present thousands of times a second; the picture is
    // painted at most once per screen refresh, and a frame that arrives
    // sooner is painted by paint_timer_ when the interval is over.
    QTimer* paint_timer_;
    std::chrono::steady_clock::time_point last_paint_{};

    PcKeyboard keyboard_;
    bool first_activation_ = true;
    bool run_face_ = false;
    int updown_position_ = 0;
};

}  // namespace zantrel::ui
