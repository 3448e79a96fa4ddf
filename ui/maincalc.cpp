#include "ui/maincalc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <ctime>

#include "core/machine.h"
#include "ui/about.h"
#include "ui/dualinbx.h"
#include "ui/fonts.h"
#include "ui/inbx.h"
#include "ui/key_sink.h"
#include "ui/lcd_view.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/register_box.h"
#include "ui/search.h"
#include "ui/vk_map.h"
#include "ui/vkey.h"

namespace zantrel::ui {

namespace {

// Where the machine presents once its window is gone: nowhere.
Frontend& inert_frontend() {
    static Frontend f;
    return f;
}

constexpr int kVkF11 = 0x7A;
constexpr std::chrono::milliseconds kPaintInterval{15};
constexpr int kVkF12 = 0x7B;

}  // namespace

Tmaincalc::Tmaincalc(Machine& machine, std::filesystem::path folder, QWidget* parent)
    : QWidget(parent), m(machine), dir(std::move(folder)) {
    setObjectName("Tmaincalc");
    setAttribute(Qt::WA_DeleteOnClose, false);  // a run loop may still be on the stack
    setFont(caption_font());
    m.frontend = this;

    build_lcd();
    build_control_panel();
    build_registers();
    build_views();

    connect(runbutton, &QRadioButton::toggled, this, [this](bool on) {
        if (on) runbuttonClick();
    });
    connect(debugbutton, &QRadioButton::toggled, this, [this](bool on) {
        if (on) debugbuttonClick();
    });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    paint_timer_ = new QTimer(this);
    paint_timer_->setSingleShot(true);
    connect(paint_timer_, &QTimer::timeout, this, [this] { paint_lcd(); });
    dummyedit->on_key_down = [this](int vk, Qt::KeyboardModifiers mods) { dummyeditKeyDown(vk, mods); };
    dummyedit->on_key_up = [this](int vk, Qt::KeyboardModifiers) { dummyeditKeyUp(vk); };

    const std::pair<QPushButton*, void (Tmaincalc::*)()> clicks[] = {
        {stepbutton, &Tmaincalc::stepbuttonClick},     {rundebugbutton, &Tmaincalc::rundebugbuttonClick},
        {animatebutton, &Tmaincalc::animatebuttonClick}, {breakbutton, &Tmaincalc::breakbuttonClick},
        {resetbutton, &Tmaincalc::resetbuttonClick},   {trapbutton, &Tmaincalc::trapbuttonClick},
        {disatbutton, &Tmaincalc::disatbuttonClick},   {dumpatbutton, &Tmaincalc::dumpatbuttonClick},
        {setmembutton, &Tmaincalc::setmembuttonClick}, {searchbutton, &Tmaincalc::searchbuttonClick},
        {inportbutton, &Tmaincalc::inportbuttonClick}, {outportbutton, &Tmaincalc::outportbuttonClick},
        {loadbutton, &Tmaincalc::loadbuttonClick},     {savebutton, &Tmaincalc::savebuttonClick},
        {Button1, &Tmaincalc::Button1Click},           {helpbutton, &Tmaincalc::helpbuttonClick},
        {Button2, &Tmaincalc::Button2Click},           {Button3, &Tmaincalc::Button3Click},
        {exitbutton, &Tmaincalc::exitbuttonClick},
    };
    for (const auto& [button, handler] : clicks) connect(button, &QPushButton::clicked, this, [this, h = handler] {
            (this->*h)();
        });
    connect_debug_views();
    choose_file = [this](bool save) { return default_choose_file(this, save); };

    FormCreate();
    create_windows();
    qApp->installEventFilter(this);
}

Tmaincalc::~Tmaincalc() {
    qApp->removeEventFilter(this);
    if (m.frontend == this) m.frontend = &inert_frontend();
}

void Tmaincalc::create_windows() {
    inputbox = new Tinputbox(this);
    optionsform = new Toptionsform(this);
    dualinbox = new Tdualinbox(this);
    aboutbox = new TAboutBox(this);
    searchform = new Tsearchform(this);
    vkeypad = new Tvkeypad(this);
}

// ---------------------------------------------------------------- start-up

void Tmaincalc::FormCreate() {
    first_activation_ = true;
    m.start_up(dir);
    setWindowTitle(m.map.caption);
    if (m.ws.startrun != 0) {
        if (m.ws.largescrn == 1) setFixedSize(kRunLargeWidth, kRunLargeHeight);
        else setFixedSize(kRunSmallWidth, kRunSmallHeight);
    } else {
        setFixedSize(kDebugWidth, kDebugHeight);
    }
}

void Tmaincalc::FormActivate() {
    if (!first_activation_) {
        focus_dummyedit();
        return;
    }
    first_activation_ = false;
    set_scroll_max();
    m.first_activation(dir);
    setWindowTitle(m.map.caption);
    refresh_registers();
    refresh_memdump();
    refresh_stackdump();
    refresh_dislist();
    dislist->setCurrentRow(0);
    sync_lcd_widgets();
    lcd_present();
    focus_dummyedit();
    if (m.ws.startrun != 0) Timer1->start();
}

void Tmaincalc::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Without a window manager the window may never be activated; the first
    // showing then stands in for the first activation.
    if (first_activation_)
        QTimer::singleShot(0, this, [this] {
            if (first_activation_) FormActivate();
        });
}

void Tmaincalc::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void Tmaincalc::Timer1Timer() {
    Timer1->stop();
    runbutton->setChecked(true);
}

// ---------------------------------------------------------------- modes

void Tmaincalc::set_stay_on_top(bool on) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) show();
}

void Tmaincalc::show_run_face() {
    run_face_ = true;
    GroupBox5->setEnabled(false);
    GroupBox2->setEnabled(false);
    set_stay_on_top(true);
    if (m.ws.largescrn == 1) setFixedSize(kRunLargeWidth, kRunLargeHeight);
    else setFixedSize(kRunSmallWidth, kRunSmallHeight);
    focus_dummyedit();
}

void Tmaincalc::show_debug_face() {
    run_face_ = false;
    set_stay_on_top(false);
    setFixedSize(kDebugWidth, kDebugHeight);
    GroupBox5->setEnabled(true);
    GroupBox2->setEnabled(true);
}

void Tmaincalc::runbuttonClick() {
    focus_dummyedit();
    m.ws.execmode = 0;
    show_run_face();
    dislist->clearSelection();
    dislist->setCurrentRow(-1);
    if (!m.run_mode_loop()) return;  // the window is closing: touch nothing
    after_run_mode();
}

void Tmaincalc::after_run_mode() {
    refresh_registers();
    refresh_memdump();
    refresh_stackdump();
    show_pc();
}

void Tmaincalc::debugbuttonClick() {
    show_debug_face();
    m.ws.stopflag = 1;
    focus_dummyedit();
}

// ---------------------------------------------------------------- keys

bool Tmaincalc::eventFilter(QObject* watched, QEvent* event) {
    // The window sees key-downs before its controls (and lets them go on).
    // A key that a control ignores travels up to its parents; only its first
    // receiver counts.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() == this) {
            QWidget* focus = focusWidget();
            const bool first = focus ? w == focus : w == this;
            auto* key = static_cast<QKeyEvent*>(event);
            if (first && !key->isAutoRepeat()) FormKeyDown(vk_from_event(*key));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tmaincalc::FormKeyDown(int vk) {
    if (vk == kVkF11) {
        if (runbutton->isEnabled() && !runbutton->isChecked()) runbutton->setChecked(true);
    } else if (vk == kVkF12) {
        if (!debugbutton->isChecked()) debugbutton->setChecked(true);
    } else if (vk == kVkPageUp) {
        release_all_keys(m.img().keymatrix);
        focus_dummyedit();
    }
}

void Tmaincalc::dummyeditKeyDown(int vk, Qt::KeyboardModifiers modifiers) {
    // Alt with a key is a command of the window, never a calculator key.
    if ((modifiers & Qt::AltModifier) && vk != kVkAlt) return;
    keyboard_.key_down(m.img().keymatrix, m.ws.fastkeys != 0, vk);
}

void Tmaincalc::dummyeditKeyUp(int vk) { keyboard_.key_up(m.img().keymatrix, m.ws.fastkeys != 0, vk); }

void Tmaincalc::focus_dummyedit() { dummyedit->setFocus(Qt::OtherFocusReason); }

void Tmaincalc::Button3Click() {
    release_all_keys(m.img().keymatrix);
    focus_dummyedit();
}

// ---------------------------------------------------------------- shut-down

void Tmaincalc::FormCloseQuery() {
    m.ws.stopflag = 1;
    m.ws.quitflag = 1;
}

void Tmaincalc::FormClose() {
    m.ws.stopflag = 1;
    m.ws.quitflag = 1;
    QCoreApplication::processEvents();
}

void Tmaincalc::closeEvent(QCloseEvent* e) {
    FormCloseQuery();
    e->accept();
    FormClose();
    // A run loop below this handler sees quitflag and returns untouched; the
    // application's loop ends once it has.
    QCoreApplication::quit();
}

void Tmaincalc::exitbuttonClick() {
    m.ws.stopflag = 1;
    QCoreApplication::processEvents();
    QCoreApplication::quit();
}

// ---------------------------------------------------------------- LCD

void Tmaincalc::sync_lcd_widgets() {
    const bool large = m.ws.largescrn == 1;
    if (scrnbig->isVisibleTo(this) == large && scrn->isVisibleTo(this) == !large) return;
    backgroundbig->setVisible(large);
    scrnbig->setVisible(large);
    background->setVisible(!large);
    scrn->setVisible(!large);
}

void Tmaincalc::paint_lcd() {
    paint_timer_->stop();
    last_paint_ = std::chrono::steady_clock::now();
    sync_lcd_widgets();
    LcdView* view = m.ws.largescrn == 1 ? scrnbig : scrn;
    if (m.lcd.width() == view->width() && m.lcd.height() == view->height()) view->take_pixels(m.lcd.pixels());
    view->update();
}

void Tmaincalc::lcd_build() {
    m.lcd_build();
    paint_lcd();
}

void Tmaincalc::paint_lcd_soon() {
    const auto since = std::chrono::steady_clock::now() - last_paint_;
    if (since >= kPaintInterval) {
        paint_lcd();
    } else if (!paint_timer_->isActive()) {
        paint_timer_->start(std::chrono::duration_cast<std::chrono::milliseconds>(kPaintInterval - since) +
                            std::chrono::milliseconds(1));
    }
}

std::chrono::nanoseconds Tmaincalc::thread_cpu_time() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

void Tmaincalc::lcd_present() {
    const auto start = std::chrono::steady_clock::now();
    const auto cpu_start = thread_cpu_time();
    QCoreApplication::processEvents();
    paint_lcd_soon();
    present_stats.calls += 1;
    present_stats.time += std::chrono::steady_clock::now() - start;
    present_stats.cpu += thread_cpu_time() - cpu_start;
}

void Tmaincalc::show_message(const char* title, const char* text) { ui::show_message(title, text); }

void Tmaincalc::process_events() { QCoreApplication::processEvents(); }

// ---------------------------------------------------------------- dialogs

void Tmaincalc::Button1Click() {
    Workspace& ws = m.ws;
    Toptionsform& o = *optionsform;
    Toptionsform::set_custom_colors(ws.fgcolor, ws.bgcolor);
    o.show_settings(ws);
    o.exec();
    if (o.cancelled == 0) {
        ws.hexentry = o.decimalbox->isChecked() ? 0 : 1;
        ws.virtualaddr = o.z80addrbox->isChecked() ? 0 : 1;
        ws.trapenabled = o.alwaysontopbox->isChecked() ? 1 : 0;
        ws.frameskip = o.usejoystickbox->isChecked() ? 2 : 1;
        ws.fastkeys = o.realkeymodebox->isChecked() ? 0 : 1;
        set_scroll_max();
        m.img().keymatrix = 0xFFFF;  // the keyboard mode may have changed
        ws.waitstates = o.waitstates_value();
        ws.largescrn = o.largescrnbutton->isChecked() ? 1 : 0;
        ws.startrun = o.startrunbutton->isChecked() ? 1 : 0;
        ws.fgcolor = o.forecolor;
        ws.bgcolor = o.backcolor;
        lcd_build();
        refresh_memdump();
        m.lcd_redraw();
        lcd_present();
    }
    focus_dummyedit();
}

void Tmaincalc::Button2Click() {
    focus_dummyedit();
    vkeypad->attach(&m.img().keymatrix, &m.ws.fastkeys);
    vkeypad->show();
    vkeypad->raise();
}

void Tmaincalc::helpbuttonClick() {
    aboutbox->exec();
    focus_dummyedit();
}

}  // namespace zantrel::ui
