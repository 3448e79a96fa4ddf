// The main window. Its debug face shows the LCD, the control panel, the
// registers, the disassembly, the memory dump and the stack dump; its run
// face shrinks to the LCD, stays on top and runs the calculator in the
// machine's run-mode loop until debug mode is chosen again.
//
// It is the core's front end: lcd_present hands the pixel buffer to the
// screen and is the run loops' one yield to the window system.
#pragma once
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/frontend.h"
#include "devices/keys.h"
#include "files/transfer.h"

class QTimer;

namespace zantrel {
class Machine;
struct CommandResult;
}  // namespace zantrel

namespace zantrel::ui {

class AboutBox;
class ControlPanel;
class DisassemblyView;
class DualInputDialog;
class InputDialog;
class KeySink;
class KeypadWindow;
class LcdScreen;
class MemoryDumpView;
class OptionsDialog;
class RegisterPanelView;
class SearchWindow;
class StackView;

// Client sizes of the two faces.
inline constexpr int kDebugWidth = 706, kDebugHeight = 475;
inline constexpr int kRunLargeWidth = 280, kRunLargeHeight = 155;
inline constexpr int kRunSmallWidth = 152, kRunSmallHeight = 93;

// The standard open or save dialog with the file kinds of Load and Save.
QString default_choose_file(QWidget* owner, bool save);

class MainWindow : public QWidget, public Frontend {
public:
    // Reads the start-up files from `dir`. The other windows are created
    // hidden, after it, and live as long as it does.
    MainWindow(Machine& m, std::filesystem::path dir, QWidget* parent = nullptr);
    // The same with a ROM file of any name (empty: the folder's ROM).
    MainWindow(Machine& m, std::filesystem::path dir, std::filesystem::path rom, QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- Frontend
    void lcd_present() override;
    void show_message(const char* title, const char* text) override;
    void process_events() override;

    // Choose a mode as its button in the control panel would.
    void chooseRunMode();
    void chooseDebugMode();

    // ---- the commands of the control panel, one per button
    void enterRunMode();
    void enterDebugMode();
    void step();
    void runDebugger();
    void animate();
    void breakExecution();
    void resetMachine();
    void setTrapAddress();
    void disassembleAt();
    void dumpMemoryAt();
    void setMemory();
    void openSearch();
    void readPort();
    void writePort();
    void loadFile();
    void saveFile();
    void openOptions();
    void openHelp();
    void openKeypad();
    void resetKeyboard();
    void exitProgram();

    // The machine's lcd_build, then the picture of the chosen size.
    void lcd_build();

    bool inRunMode() const { return runFace_; }

    // ---- resuming: the state saved on exit for this ROM, restored at the
    // next start with it (a user setting, on unless turned off)
    bool resumeEnabled() const;
    void setResumeEnabled(bool on);
    // Where the saved states live: the user's data folder unless set.
    void setResumeFolder(std::filesystem::path folder) { resumeFolder_ = std::move(folder); }
    const std::filesystem::path& resumeFolder() const { return resumeFolder_; }
    // The ROM file read at start-up, and its checksum (nothing when it could
    // not be read: then no state is saved or restored).
    const std::filesystem::path& romFile() const { return romFile_; }
    const std::optional<std::string>& romChecksum() const { return romChecksum_; }
    // Saves the state for the next start, when resuming is on; a failure is
    // shown. Done when the window closes or Exit is chosen.
    void saveResumeState();
    bool firstActivationPending() const { return firstActivation_; }

    // The file dialogs of Load (save = false) and Save: the chosen path, or
    // an empty one when cancelled. Replaceable for tests.
    void setFileChooser(std::function<QString(bool save)> chooser) { chooseFile_ = std::move(chooser); }

    InputDialog& inputDialog() const { return *inputDialog_; }
    DualInputDialog& dualInputDialog() const { return *dualInputDialog_; }
    OptionsDialog& optionsDialog() const { return *optionsDialog_; }
    AboutBox& aboutBox() const { return *aboutBox_; }
    SearchWindow& searchWindow() const { return *searchWindow_; }
    KeypadWindow& keypad() const { return *keypad_; }

    // Time spent inside lcd_present, for measuring its share of a run.
    struct PresentStats {
        int64_t calls = 0;
        std::chrono::nanoseconds time{0};  // wall-clock time
        std::chrono::nanoseconds cpu{0};   // this thread's processor time
    };
    static std::chrono::nanoseconds threadCpuTime();
    const PresentStats& presentStats() const { return presentStats_; }
    void resetPresentStats() { presentStats_ = {}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void connectControlPanel();
    void startUp();
    void firstActivation();
    // The caption and every view of a machine just started or reset, with
    // the disassembly's first line selected.
    void showFreshMachine();
    void windowKeyDown(int vk);
    void calculatorKeyDown(int vk, Qt::KeyboardModifiers modifiers);
    void showRunFace();
    void showDebugFace();
    void setStayOnTop(bool on);
    void focusCalculatorKeys();
    // The keypad centred on the screen, or beside the run face when it would lie under it.
    void placeKeypad();
    // The registers, the memory dump, the stack dump, and the disassembly at
    // the program counter: what the debug face shows after the processor ran.
    void refreshAfterRun();
    // The views that show memory, after it was written.
    void refreshMemoryViews();
    void askSetMemory();
    void applyFileResult(const CommandResult& r);

    Machine& m_;
    const std::filesystem::path dir_;
    std::filesystem::path romFile_;
    std::optional<std::string> romChecksum_;
    std::filesystem::path resumeFolder_;
    bool resumeSaved_ = false;
    Transfer xfer_;  // the variable transfer that the debugger's Run drives
    PcKeyboard keyboard_;

    LcdScreen* screen_;
    ControlPanel* controlPanel_;
    RegisterPanelView* registerPanel_;
    DisassemblyView* disassemblyView_;
    MemoryDumpView* memoryDumpView_;
    StackView* stackView_;
    // Holds the keyboard focus for the calculator keys.
    KeySink* keySink_;
    // Enters run mode once the window has come up, when the workspace says so.
    QTimer* startRunTimer_;

    InputDialog* inputDialog_;
    OptionsDialog* optionsDialog_;
    DualInputDialog* dualInputDialog_;
    AboutBox* aboutBox_;
    SearchWindow* searchWindow_;
    KeypadWindow* keypad_;

    std::function<QString(bool save)> chooseFile_;
    PresentStats presentStats_;
    bool firstActivation_ = true;
    bool runFace_ = false;
};

}  // namespace zantrel::ui
