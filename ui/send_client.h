// `zantrel --send FILE...`: hands variable files to the running program
// through its send socket, starting the program first when none runs, so
// that an assembler's build script can push a freshly built program.
#pragma once
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class QTextStream;

namespace zantrel::ui {

// Exit statuses: the program took the files; it refused them or could not
// be reached; the command line named no files, or a missing file or one of
// another kind.
inline constexpr int kSendDone = 0;
inline constexpr int kSendFailed = 1;
inline constexpr int kSendBadFiles = 2;

struct SendTarget {
    QString socketPath;
    // Starts the program, detached; false when it could not be started.
    std::function<bool()> startProgram;
    // Waits between attempts to reach a program just started.
    std::function<void(std::chrono::milliseconds)> sleep;
    int attempts = 50;
    std::chrono::milliseconds interval{100};
    std::chrono::milliseconds replyTimeout{5000};
};

// Sends `files` (as given on the command line, resolved against the current
// folder), printing the program's reply to `out` and problems to `err`;
// returns one of the exit statuses above.
int send_files(const QStringList& files, const SendTarget& target, QTextStream& out, QTextStream& err);

// The `--send` command line: nothing when argv[1] is not "--send", otherwise
// the exit status after sending to the socket of this user. Call it before
// the application object exists; it makes its own.
std::optional<int> send_command(int argc, char** argv);

}  // namespace zantrel::ui
