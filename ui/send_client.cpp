#include "ui/send_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTextStream>
#include <cstring>
#include <thread>

#include "ui/send_server.h"

namespace zantrel::ui {

namespace {

bool connect_once(QLocalSocket& socket, const QString& path) {
    socket.connectToServer(path);
    if (socket.waitForConnected(1000)) return true;
    socket.abort();
    return false;
}

}  // namespace

int send_files(const QStringList& files, const SendTarget& target, QTextStream& out, QTextStream& err) {
    if (files.isEmpty()) {
        err << "zantrel: --send needs one or more .86P, .86S, .86I or .85S files\n";
        return kSendBadFiles;
    }
    if (files.size() > kSendMaxPaths) {
        err << "zantrel: at most " << kSendMaxPaths << " files can be sent at once\n";
        return kSendBadFiles;
    }
    QStringList paths;
    for (const QString& f : files) {
        const QString abs = QFileInfo(f).absoluteFilePath();
        const QString why = send_path_refusal(abs);
        if (!why.isEmpty()) {
            err << "zantrel: " << why << '\n';
            return kSendBadFiles;
        }
        if (abs.contains('\n') || abs.contains('\r') || abs.toUtf8().size() > kSendMaxLineBytes) {
            err << "zantrel: " << abs << ": this path cannot be sent; rename or move the file\n";
            return kSendBadFiles;
        }
        paths << abs;
    }
    if (target.socketPath.isEmpty()) {
        err << "zantrel: the system names no runtime folder, so no running ZANTREL can be reached\n";
        return kSendFailed;
    }

    QLocalSocket socket;
    if (!connect_once(socket, target.socketPath)) {
        if (!target.startProgram || !target.startProgram()) {
            err << "zantrel: no ZANTREL is running and it could not be started\n";
            return kSendFailed;
        }
        bool up = false;
        for (int i = 0; i < target.attempts && !up; ++i) {
            target.sleep(target.interval);
            up = connect_once(socket, target.socketPath);
        }
        if (!up) {
            err << "zantrel: ZANTREL was started but did not open " << target.socketPath
                << "; see whether it shows a message\n";
            return kSendFailed;
        }
    }

    QByteArray request;
    for (const QString& p : paths) request += p.toUtf8() + '\n';
    request += '\n';
    socket.write(request);
    socket.flush();

    QStringList reply;
    QByteArray pending;
    while (socket.state() == QLocalSocket::ConnectedState || socket.bytesAvailable() > 0) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(target.replyTimeout.count()))) break;
        pending += socket.readAll();
    }
    pending += socket.readAll();
    for (const QByteArray& line : pending.split('\n'))
        if (!line.isEmpty()) reply << QString::fromUtf8(line);
    if (reply.isEmpty()) {
        err << "zantrel: ZANTREL gave no answer; see whether it shows a message\n";
        return kSendFailed;
    }
    const bool ok = reply.size() == 1 && reply.front().startsWith("ok ");
    for (const QString& line : reply) (ok ? out : err) << line << '\n';
    return ok ? kSendDone : kSendFailed;
}

std::optional<int> send_command(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--send") != 0) return std::nullopt;
    QCoreApplication app(argc, argv);
    QStringList files;
    for (int i = 2; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
    SendTarget target;
    target.socketPath = send_socket_path();
    target.startProgram = [] {
        return QProcess::startDetached(QCoreApplication::applicationFilePath(), {}, QDir::currentPath());
    };
    target.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    QTextStream out(stdout), err(stderr);
    return send_files(files, target, out, err);
}

}  // namespace zantrel::ui
