#include "ui/exit_on_signal.h"

#include <QCommandLineParser>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "files/resume_files.h"

namespace zantrel::ui {

namespace {

// The signal handler may only write to a descriptor; the event loop reads
// the other end and closes the window.
int signal_pipe[2] = {-1, -1};

extern "C" void on_exit_signal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[0], &byte, 1);
}

}  // namespace

ExitOnSignal::ExitOnSignal(QCommandLineParser& parser)
    : saveState_("save-state-on-exit",
                 "For scripts: when the program ends (also by SIGTERM or SIGINT, which close the "
                 "window), save the machine's state as the .STA file <file>.",
                 "file") {
    parser.addOption(saveState_);
}

void ExitOnSignal::watch(const QCommandLineParser& parser, QWidget& window) {
    saveStatePath_ = parser.value(saveState_);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0) {
        std::perror("zantrel: cannot watch for SIGTERM and SIGINT");
        return;
    }
    auto* notifier = new QSocketNotifier(signal_pipe[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [w = QPointer<QWidget>(&window)] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signal_pipe[1], &byte, 1);
        if (w) w->close();
    });
    struct sigaction sa {};
    sa.sa_handler = on_exit_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool ExitOnSignal::finish(const Machine& m) const {
    if (saveStatePath_.isEmpty()) return true;
    if (const std::optional<std::string> error = save_state_file(m, saveStatePath_.toStdString())) {
        std::fprintf(stderr, "zantrel: %s\n", error->c_str());
        return false;
    }
    return true;
}

}  // namespace zantrel::ui
