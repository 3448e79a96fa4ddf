#include "ui/message.h"

#include <QMessageBox>

namespace zantrel::ui {

namespace {

MessageSink& sink() {
    static MessageSink s;
    return s;
}

}  // namespace

void show_message(const QString& title, const QString& text) {
    if (sink()) {
        sink()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.exec();
}

MessageSink set_message_sink(MessageSink s) {
    MessageSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace zantrel::ui
