// The debug face wired to the debugger: register boxes, the breakpoint
// double click, Run and Break, Step, memory editing, the port probe and the
// search window.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include "ui/dualinbx.h"
#include "ui/flag_panel.h"
#include "ui/inbx.h"
#include "ui/key_sink.h"
#include "ui/register_box.h"
#include "ui/search.h"
#include "ui_fixture.h"

using namespace zantrel;
using namespace zantrel::test;

namespace {

void enter(QLineEdit* box, const QString& text) {
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

void leave(QWidget* box) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &e);
}

void double_click(QListWidget* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

bool run_controls_enabled(ui::Tmaincalc& w) {
    return w.runbutton->isEnabled() && w.rundebugbutton->isEnabled() && w.animatebutton->isEnabled() &&
           w.stepbutton->isEnabled();
}
bool run_controls_disabled(ui::Tmaincalc& w) {
    return !w.runbutton->isEnabled() && !w.rundebugbutton->isEnabled() && !w.animatebutton->isEnabled() &&
           !w.stepbutton->isEnabled();
}

}  // namespace

class DebuggerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { init_app_font(); }

    void register_boxes_store_on_enter_and_discard_on_leave() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        f.m().ws.hexentry = 1;
        enter(w.regbox("afregbox"), "1234");
        QCOMPARE(f.m().regs().af, 0x1234);
        QCOMPARE(w.regbox("aregbox")->text(), QString("12"));
        // F = 0x34 lights bit 5, H and P.
        const bool lit[8] = {false, false, true, true, false, true, false, false};
        for (int i = 0; i < 8; ++i) QCOMPARE(w.flags->lit(i), lit[i]);

        f.m().ws.hexentry = 0;
        enter(w.regbox("aregbox"), "100");
        QCOMPARE(f.m().regs().af, 0x6434);
        enter(w.regbox("pcregbox"), "");
        QCOMPARE(f.m().regs().pc, 0xFFFF);
        enter(w.regbox("spregbox"), "$FFFC");
        QVERIFY(w.stackdumplist->item(0)->text().startsWith("FFFC : "));

        w.regbox("bregbox")->setText("55");
        leave(w.regbox("bregbox"));
        QCOMPARE(w.regbox("bregbox")->text(), QString("00"));
        QCOMPARE(f.m().regs().bc, 0);
    }

    void breakpoint_double_click() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        double_click(w.dislist, 3);
        QCOMPARE(f.m().ws.breakaddr, 3);  // NOPs: line 3 is address 3
        QVERIFY(w.dislist->item(3)->text().startsWith("*"));
        QCOMPARE(w.dislist->currentRow(), 3);
        double_click(w.dislist, 5);
        QCOMPARE(f.m().ws.breakaddr, 5);
        QVERIFY(!w.dislist->item(3)->text().startsWith("*"));
        double_click(w.dislist, 5);
        QCOMPARE(f.m().ws.breakaddr, -1);
        QVERIFY(!w.dislist->item(5)->text().startsWith("*"));
    }

    void step_moves_the_selection() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        QTest::mouseClick(w.stepbutton, Qt::LeftButton);
        QCOMPARE(f.m().regs().pc, 1);
        QCOMPARE(w.dislist->currentRow(), 1);
        QCOMPARE(w.regbox("pcregbox")->text(), QString("0001"));
    }

    // During Run the four controls are off (F11 too) and Break stops it.
    void run_then_break() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        bool disabled = false, enabled_by_break = false, f11_ignored = false;
        soon([&] {
            disabled = run_controls_disabled(w);
            QTest::keyClick(w.dummyedit, Qt::Key_F11);
            f11_ignored = !w.runbutton->isChecked();
            QTest::mouseClick(w.breakbutton, Qt::LeftButton);
            enabled_by_break = run_controls_enabled(w);
        });
        QTest::mouseClick(w.rundebugbutton, Qt::LeftButton);  // returns when Run ends
        QVERIFY(disabled);
        QVERIFY(f11_ignored);
        QVERIFY(enabled_by_break);
        QVERIFY(run_controls_enabled(w));
        QCOMPARE(f.m().ws.stopflag, 1);
        const int line = w.dislist->currentRow();
        QVERIFY(line >= 0);
        QCOMPARE(f.m().ws.dislines[line], f.m().regs().pc);
    }

    void closing_during_run_touches_no_view() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        w.regbox("pcregbox")->setText("gone");
        soon([&] { w.close(); });
        w.rundebugbuttonClick();
        QCOMPARE(f.m().ws.quitflag, 1);
        QCOMPARE(w.regbox("pcregbox")->text(), QString("gone"));
    }

    void run_stops_at_the_breakpoint() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        f.m().ws.breakaddr = 0x0100;
        soon([&] {  // a safety net: end the run should the breakpoint be missed
            QTimer::singleShot(5000, &w, [&] { w.breakbuttonClick(); });
        });
        w.rundebugbuttonClick();
        QCOMPARE(f.m().regs().pc, 0x0100);
        QCOMPARE(w.regbox("pcregbox")->text(), QString("0100"));
        QVERIFY(w.dislist->currentItem()->text().startsWith("*"));
    }

    void animate_then_reset() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        int32_t pc_seen = 0;
        QString shown;
        soon([&] {  // the views follow each instruction, after its presentation
            soon([&] {
                pc_seen = f.m().regs().pc;
                shown = w.regbox("pcregbox")->text();
                w.resetbuttonClick();
            });
        });
        w.animatebuttonClick();
        QVERIFY(pc_seen > 0);
        QCOMPARE(shown, QString::asprintf("%04X", unsigned(pc_seen)));
        QCOMPARE(f.m().regs().pc, 0);
        QCOMPARE(w.dislist->currentRow(), 0);
        QVERIFY(run_controls_enabled(w));
    }

    void memory_dialogs_and_ports() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        // Dump at $1234 from another position: the dump starts at $1230.
        soon([&] {
            QCOMPARE(w.inputbox->answer1->text(), QString("$0000"));
            w.inputbox->answer1->setText("$1234");
            QTest::mouseClick(w.inputbox->OKBtn, Qt::LeftButton);
        });
        w.dumpatbuttonClick();
        QCOMPARE(f.m().ws.dumpaddr, 0x1230);
        QCOMPARE(w.ScrollBar1->value(), 0x246);
        QVERIFY(w.memdumplist->item(0)->text().startsWith("1230 : "));

        // Set memory: three bytes wrapping past $FFFF.
        soon([&] {
            w.dualinbox->answer1->setText("$FFFF");
            w.dualinbox->answer2->setText("1,2,3");
            QTest::mouseClick(w.dualinbox->OKBtn, Qt::LeftButton);
        });
        w.setmembuttonClick();
        QCOMPARE(f.m().mem_read(0xFFFF), 1);
        QCOMPARE(f.m().mem_read(0x0000), 2);
        QCOMPARE(f.m().mem_read(0x0001), 3);
        // Cancel writes nothing, whatever the one-line dialog said last.
        soon([&] {
            w.dualinbox->answer1->setText("$0000");
            w.dualinbox->answer2->setText("9");
            QTest::mouseClick(w.dualinbox->CancelBtn, Qt::LeftButton);
        });
        w.setmembuttonClick();
        QCOMPARE(f.m().mem_read(0x0000), 2);

        // Inport on the keypad port shows the key lines as "$" and two digits.
        soon([&] {
            w.inputbox->answer1->setText("1");
            QTest::mouseClick(w.inputbox->OKBtn, Qt::LeftButton);
        });
        w.inportbuttonClick();
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages[0].startsWith("Inport: $"));
        QCOMPARE(f.messages[0].size(), QString("Inport: $ff").size());
    }

    void search_window() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        for (uint16_t a : {0xC000, 0xC001, 0xC002}) f.m().mem_poke(a, 0);
        f.m().mem_poke(0xC010, 'A');
        f.m().mem_poke(0xC011, 'B');
        QTest::mouseClick(w.searchbutton, Qt::LeftButton);
        ui::Tsearchform& s = *w.searchform;
        QVERIFY(s.isVisible());
        QCOMPARE(s.windowTitle(), QString("Search"));
        s.searchforbox->setText("\"AB\"");
        s.startaddrbox->setText("$C000");
        s.endaddrbox->setText("$FFFF");
        QTest::mouseClick(s.searchnowbutton, Qt::LeftButton);
        QCOMPARE(s.resultsmemo->toPlainText(), QString("$c010"));

        s.searchforbox->setText("0,0");
        s.endaddrbox->setText("$C002");
        QTest::mouseClick(s.searchnowbutton, Qt::LeftButton);
        QCOMPARE(s.resultsmemo->toPlainText(), QString("$c000\n$c001"));

        s.virtualspacebutton->setChecked(true);
        s.searchforbox->setText("\"AB\"");
        s.startaddrbox->setText("$40000");
        s.endaddrbox->setText("$5FFFF");
        QTest::mouseClick(s.searchnowbutton, Qt::LeftButton);
        QCOMPARE(s.resultsmemo->toPlainText(), QString("$040010"));

        s.endaddrbox->setText("");
        QTest::mouseClick(s.searchnowbutton, Qt::LeftButton);
        QCOMPARE(s.resultsmemo->toPlainText(), QString("Not found"));

        QTest::keyClick(s.searchforbox, Qt::Key_Escape);
        QVERIFY(!s.isVisible());
        QCOMPARE(s.searchforbox->text(), QString("\"AB\""));  // kept for the next search
    }
};

QTEST_MAIN(DebuggerTest)
#include "debugger_test.moc"
