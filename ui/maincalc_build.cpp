// The widgets of the main window, placed at fixed positions: the run face
// is the top-left corner of the debug face, so nothing but the LCD may lie
// above y = 155 left of x = 280.
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "debugger/register_panel.h"
#include "ui/flag_panel.h"
#include "ui/fonts.h"
#include "ui/key_sink.h"
#include "ui/lcd_view.h"
#include "ui/maincalc.h"
#include "ui/place.h"
#include "ui/register_box.h"
#include "ui/updown.h"

namespace zantrel::ui {

namespace {

// A list box of `lines` items of `item_height` pixels, exactly as tall as they are.
QListWidget* make_list(QWidget* parent, const char* name, int x, int y, int w, int lines, int item_height) {
    auto* l = place(new QListWidget(parent), name, x, y, w, lines * item_height + 4);
    l->setFont(fixed_font(11));
    l->setUniformItemSizes(true);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < lines; ++i) {
        auto* item = new QListWidgetItem(l);
        item->setSizeHint(QSize(w - 4, item_height));
    }
    return l;
}

}  // namespace

void Tmaincalc::build_lcd() {
    background = place(new Backdrop(Qt::black, QColor(), this), "background", 8, 8, 136, 72);
    scrn = new LcdView(128, 64, this);
    scrn->setObjectName("scrn");
    scrn->move(12, 12);
    backgroundbig = place(new Backdrop(Qt::black, Qt::gray, this), "backgroundbig", 8, 8, 264, 136);
    scrnbig = new LcdView(256, 128, this);
    scrnbig->setObjectName("scrnbig");
    scrnbig->move(12, 12);
}

void Tmaincalc::build_control_panel() {
    GroupBox5 = place(new QGroupBox("Control panel", this), "GroupBox5", 8, 158, 264, 309);
    runbutton = place(new QRadioButton("Run mode (F11)", GroupBox5), "runbutton", 8, 18, 124, 18);
    debugbutton = place(new QRadioButton("Debug mode (F12)", GroupBox5), "debugbutton", 134, 18, 124, 18);

    struct Spec {
        QPushButton** button;
        const char* name;
        const char* caption;
    };
    const Spec specs[] = {
        {&stepbutton, "stepbutton", "Ste&p"},
        {&rundebugbutton, "rundebugbutton", "&Run"},
        {&animatebutton, "animatebutton", "Anima&te"},
        {&breakbutton, "breakbutton", "Brea&k"},
        {&resetbutton, "resetbutton", "R&eset"},
        {&trapbutton, "trapbutton", "Trap &address"},
        {&disatbutton, "disatbutton", "&Disassemble at:"},
        {&dumpatbutton, "dumpatbutton", "D&ump mem at:"},
        {&setmembutton, "setmembutton", "Set &mem"},
        {&searchbutton, "searchbutton", "Searc&h"},
        {&inportbutton, "inportbutton", "&Inport"},
        {&outportbutton, "outportbutton", "&Outport"},
        {&loadbutton, "loadbutton", "&Load"},
        {&savebutton, "savebutton", "&Save"},
        {&Button1, "Button1", "Optio&ns"},
        {&helpbutton, "helpbutton", "Help"},
        {&Button2, "Button2", "&Virtual keypad"},
        {&Button3, "Button3", "Reset key&board"},
        {&exitbutton, "exitbutton", "E&xit"},
    };
    int i = 0;
    for (const Spec& s : specs) {
        auto* b = place(new QPushButton(s.caption, GroupBox5), s.name, i % 2 == 0 ? 8 : 134, 44 + (i / 2) * 26, 122, 23);
        b->setAutoDefault(false);
        *s.button = b;
        ++i;
    }
}

void Tmaincalc::build_registers() {
    GroupBox2 = place(new QGroupBox("Re&gisters", this), "GroupBox2", 548, 8, 150, 268);
    GroupBox2->setToolTip(kRegistersHint);
    // Pairs in two columns of six, single registers in three columns of four.
    for (int k = 0; k < kRegisterCount; ++k) {
        const RegBoxInfo& f = kRegBoxes[size_t(k)];
        RegisterBox* box;
        if (k < 12) {
            box = new RegisterBox(f.caption, f.name, 26, 40, GroupBox2);
            box->move(6 + (k / 6) * 72, 20 + (k % 6) * 20);
        } else {
            const int s = k - 12;
            box = new RegisterBox(f.caption, f.name, 20, 26, GroupBox2);
            box->move(6 + (s % 3) * 47, 146 + (s / 3) * 20);
        }
        box->setToolTip(GroupBox2->toolTip());
        regboxes[size_t(k)] = box->edit();
        box->edit()->on_enter = [this, k] { regboxKeyPress(k); };
        box->edit()->on_exit = [this] { aregboxExit(); };
    }
    flags = new FlagPanel(GroupBox2);
    flags->setObjectName("flags");
    flags->move(7, 236);
    flags->setToolTip("S Z - H IFF1 P N C");
}

void Tmaincalc::build_views() {
    GroupBox1 = place(new QGroupBox("Disassembly", this), "GroupBox1", 280, 8, 262, 268);
    dislist = make_list(GroupBox1, "dislist", 8, 18, 228, 17, 14);
    dislist->setToolTip(kDislistHint);
    UpDown1 = new UpDown(-2, 2, GroupBox1);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setGeometry(238, 18, 16, 242);

    GroupBox3 = place(new QGroupBox("Memory dump", this), "GroupBox3", 280, 282, 418, 134);
    memdumplist = make_list(GroupBox3, "memdumplist", 8, 18, 384, 8, 13);
    ScrollBar1 = place(new QScrollBar(Qt::Vertical, GroupBox3), "ScrollBar1", 394, 18, 16, 108);
    ScrollBar1->setRange(0, kScrollMaxZ80);
    ScrollBar1->setPageStep(8);

    GroupBox4 = place(new QGroupBox("Stack dump", this), "GroupBox4", 280, 420, 418, 47);
    stackdumplist = make_list(GroupBox4, "stackdumplist", 8, 18, 402, 1, 18);

    // Below the client area of both faces: never seen, but it can hold the focus.
    dummyedit = place(new KeySink(this), "dummyedit", 0, kDebugHeight + 10, 24, 20);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1);
    Timer1->setSingleShot(true);
}

}  // namespace zantrel::ui
