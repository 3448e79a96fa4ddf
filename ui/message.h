// Message boxes with one OK button and no owner window. The sink can be
// replaced (tests collect the messages instead of blocking on a box).
#pragma once
#include <QString>
#include <functional>

namespace zantrel::ui {

using MessageSink = std::function<void(const QString& title, const QString& text)>;

void show_message(const QString& title, const QString& text);
// Replaces the sink; an empty one restores the message box. Returns the old one.
MessageSink set_message_sink(MessageSink sink);

}  // namespace zantrel::ui
