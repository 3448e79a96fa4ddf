// SIGTERM and SIGINT (a desktop logout, Ctrl+C in the terminal) end the
// program as closing its window does, so that the calculator is kept for the
// next start. The handler only writes a byte to a pipe; the event loop reads
// it and calls `quit` outside the signal.
#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace zantrel::ui {

class QuitSignals : public QObject {
public:
    // One at a time: the handlers are installed here and restored on destruction.
    explicit QuitSignals(std::function<void()> quit, QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zantrel::ui
