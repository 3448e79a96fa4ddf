// A main window over a fresh machine, started in a folder of its own that
// holds a TI-86 ROM of NOPs (and whatever else a test puts there first).
#pragma once
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/machine.h"
#include "tests/temp_dir.h"
#include "ui/fonts.h"
#include "ui/maincalc.h"
#include "ui/message.h"

namespace zantrel::test {

// Callbacks of `soon` hang off this object, so that one a test left pending
// is dropped with the test instead of firing into the next test's windows.
inline QObject*& soon_scope() {
    static QObject* scope = nullptr;
    if (!scope) scope = new QObject;
    return scope;
}
inline void drop_pending_soon() {
    delete soon_scope();
    soon_scope() = nullptr;
}

struct UiFixture {
    TempDir dir;
    std::unique_ptr<Machine> machine = std::make_unique<Machine>();
    std::unique_ptr<ui::Tmaincalc> w;
    QStringList messages;  // "title: text" of every message box

    UiFixture() { dir.write("TI86.ROM", ti86_rom()); }
    ~UiFixture() {
        drop_pending_soon();
        ui::set_message_sink({});
    }

    // FormCreate, then the first showing (FormActivate).
    ui::Tmaincalc& start() {
        ui::set_message_sink([this](const QString& t, const QString& s) { messages << t + ": " + s; });
        w = std::make_unique<ui::Tmaincalc>(*machine, dir.path());
        w->show();
        if (!QTest::qWaitFor([&] { return !w->first_activation_pending(); })) qFatal("no first activation");
        return *w;
    }
    Machine& m() { return *machine; }
    int32_t& keymatrix() { return machine->img().keymatrix; }
};

// Runs `fn` from inside the next event processing: inside a run loop's
// lcd_present, or inside a modal dialog's exec. One still pending when the
// fixture goes is dropped with it.
inline void soon(std::function<void()> fn) { QTimer::singleShot(0, soon_scope(), std::move(fn)); }

inline void init_app_font() { QApplication::setFont(ui::caption_font()); }

}  // namespace zantrel::test
