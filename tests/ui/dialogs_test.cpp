// The options dialog, the input dialogs and the about box.
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>
#include <climits>

#include "ui/about.h"
#include "ui/dualinbx.h"
#include "ui/inbx.h"
#include "ui/lcd_view.h"
#include "ui/options.h"
#include "ui_fixture.h"

using namespace zantrel;
using namespace zantrel::test;

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { init_app_font(); }

    void options_confirmed_store_and_apply() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        Workspace& ws = f.m().ws;
        f.keymatrix() = 0xFFFF & ~0x0201;
        ui::Toptionsform& o = *w.optionsform;
        o.pick_color = [](int32_t, QWidget*) { return std::optional<int32_t>(0x0000FF); };  // red
        soon([&] {
            QCOMPARE(QColorDialog::customColor(0), QColor(0x0E, 0x0E, 0x57));
            QCOMPARE(QColorDialog::customColor(1), QColor(0xAF, 0xAF, 0x87));
            o.wsbox->setText("12abc");
            o.largescrnbutton->setChecked(false);
            o.hexbox->setChecked(true);
            o.virtualaddrbox->setChecked(true);
            o.fastkeymodebox->setChecked(true);
            o.usejoystickbox->setChecked(false);
            o.alwaysontopbox->setChecked(true);
            o.startrunbutton->setChecked(true);
            QTest::mouseClick(o.backcolorbutton, Qt::LeftButton);
            QTest::keyClick(o.wsbox, Qt::Key_Return);  // Enter confirms
        });
        w.Button1Click();
        QCOMPARE(o.cancelled, 0);
        QCOMPARE(ws.waitstates, 12);
        QCOMPARE(ws.largescrn, 0);
        QCOMPARE(ws.hexentry, 1);
        QCOMPARE(ws.virtualaddr, 1);
        QCOMPARE(ws.fastkeys, 1);
        QCOMPARE(ws.frameskip, 1);
        QCOMPARE(ws.trapenabled, 1);
        QCOMPARE(ws.startrun, 1);
        QCOMPARE(ws.bgcolor, 0x0000FF);
        QCOMPARE(ws.fgcolor, 0x570E0E);
        QCOMPARE(f.keymatrix(), 0xFFFF);
        QCOMPARE(w.ScrollBar1->maximum(), 24572);
        // The small LCD now shows, in the new background colour.
        QVERIFY(w.scrn->isVisible() && !w.scrnbig->isVisible());
        QTRY_COMPARE(w.scrn->picture().pixelColor(5, 5), QColor(0xFF, 0, 0));

        // Frame skip on again stores 2; Z80 addressing sets 8184.
        soon([&] {
            o.usejoystickbox->setChecked(true);
            o.z80addrbox->setChecked(true);
            QTest::mouseClick(o.Button1, Qt::LeftButton);
        });
        w.Button1Click();
        QCOMPARE(ws.frameskip, 2);
        QCOMPARE(w.ScrollBar1->maximum(), 8184);
    }

    void options_cancelled_change_nothing() {
        UiFixture f;
        ui::Tmaincalc& w = f.start();
        const Workspace before = f.m().ws;
        ui::Toptionsform& o = *w.optionsform;
        o.pick_color = [](int32_t, QWidget*) { return std::optional<int32_t>(0x123456); };
        for (int exit = 0; exit < 3; ++exit) {
            soon([&] {
                QTest::mouseClick(o.forecolorbutton, Qt::LeftButton);
                QTest::mouseClick(o.backcolorbutton, Qt::LeftButton);
                QCOMPARE(o.forecolor, 0x123456);
                o.wsbox->setText("99");
                o.largescrnbutton->setChecked(false);
                if (exit == 0) QTest::mouseClick(o.Button2, Qt::LeftButton);
                else if (exit == 1) QTest::keyClick(o.wsbox, Qt::Key_Escape);
                else o.close();  // the close box counts as Cancel
            });
            w.Button1Click();
            QCOMPARE(o.cancelled, 1);
            QCOMPARE(std::memcmp(&f.m().ws, &before, sizeof before), 0);
            QCOMPARE(o.forecolor, 0x123456);
        }
        // The next opening starts again from the stored colours.
        o.show_settings(f.m().ws);
        QCOMPARE(o.forecolor, 0x570E0E);
        QCOMPARE(o.wsbox->text(), QString("0"));
    }

    void wait_states_text() {
        struct Case {
            const char* text;
            int32_t value;
        };
        const Case cases[] = {{"12abc", 12}, {"abc", 0}, {"", 0}, {"  +7", 7}, {"-5", 0}, {"99999999999", INT32_MAX}};
        ui::Toptionsform o;
        for (const Case& c : cases) {
            o.wsbox->setText(c.text);
            QVERIFY2(o.waitstates_value() == c.value, c.text);
        }
    }

    void input_box_cancelled_contract() {
        ui::Tinputbox in;
        QString selected;
        soon([&] {
            selected = in.answer1->selectedText();
            QTest::keyClick(in.answer1, Qt::Key_Escape);
        });
        QVERIFY(!in.ask("Enter the trap address", "$1234"));
        QCOMPARE(selected, QString("$1234"));
        QCOMPARE(in.cancelled, 1);
        QCOMPARE(in.prompt->text(), QString("Enter the trap address"));

        soon([&] {
            QTest::keyClicks(in.answer1, "$C000");  // replaces the selected preset
            QTest::keyClick(in.answer1, Qt::Key_Return);
        });
        QVERIFY(in.ask("Enter the trap address", "$1234"));
        QCOMPARE(in.cancelled, 0);
        QCOMPARE(in.answer1->text(), QString("$C000"));
    }

    void dual_box_has_its_own_cancelled() {
        ui::Tinputbox in;
        ui::Tdualinbox dual;
        soon([&] { QTest::keyClick(in.answer1, Qt::Key_Escape); });
        in.ask("q", "");
        soon([&] { QTest::mouseClick(dual.OKBtn, Qt::LeftButton); });
        QVERIFY(dual.ask("q1", "$00000", "q2", "$00000"));
        QCOMPARE(dual.cancelled, 0);
        QCOMPARE(in.cancelled, 1);

        soon([&] { QTest::mouseClick(in.OKBtn, Qt::LeftButton); });
        in.ask("q", "");
        QString first, second;
        soon([&] {
            first = dual.answer1->selectedText();
            second = dual.answer2->selectedText();
            QTest::mouseClick(dual.CancelBtn, Qt::LeftButton);
        });
        QVERIFY(!dual.ask("q1", "$10", "q2", "$20"));
        QCOMPARE(first, QString("$10"));
        QCOMPARE(second, QString("$20"));
        QCOMPARE(in.cancelled, 0);
        soon([&] { dual.close(); });
        QVERIFY(!dual.ask("q1", "", "q2", ""));
    }

    void help_text() {
        TempDir d;
        ui::TAboutBox box;
        QCOMPARE(box.windowTitle(), QString("About"));
        QString shown;
        auto show = [&] {
            soon([&] {
                shown = box.Memo1->toPlainText();
                QTest::keyClick(&box, Qt::Key_Escape);
            });
            box.exec();
        };
        box.help_path = QString::fromStdString((d / "ZANTREL.TXT").string());
        show();
        QCOMPARE(shown, QString("ZANTREL.TXT not found"));

        d.write("ZANTREL.TXT", {'K', 'e', 'y', 's', '\r', '\n', 'F', '1', '1'});
        show();
        QCOMPARE(shown, QString("Keys\nF11"));
        QCOMPARE(box.Memo1->toPlainText(), QString());  // emptied on closing

        std::vector<uint8_t> big(70000, 'x');
        d.write("ZANTREL.TXT", big);
        show();
        QCOMPARE(shown.size(), 65536);
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
