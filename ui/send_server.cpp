#include "ui/send_server.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <memory>

#include "files/records.h"
#include "files/var_kinds.h"

namespace zantrel::ui {

namespace {

struct SuffixKind {
    const char* suffix;
    FileKind kind;
};
constexpr SuffixKind kSendKinds[] = {
    {"86p", FileKind::P86}, {"86s", FileKind::S86}, {"86i", FileKind::I86}, {"85s", FileKind::S85}};

// One connection's request, read line by line.
struct Request {
    QStringList paths;
    QStringList refusals;
    bool done = false;
};

void reply_and_close(QLocalSocket* socket, Request& req, const QStringList& lines) {
    req.done = true;
    for (const QString& line : lines) socket->write((line + '\n').toUtf8());
    socket->disconnectFromServer();  // after the reply is written
}

}  // namespace

QString send_socket_path() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QString() : QDir(dir).filePath("zantrel-send");
}

QString send_path_refusal(const QString& path) {
    if (path.isEmpty()) return "empty path";
    if (path.contains(QChar(0))) return "the path holds a NUL character";
    if (!QDir::isAbsolutePath(path)) return path + ": not an absolute path";
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const SuffixKind* match = nullptr;
    for (const SuffixKind& k : kSendKinds)
        if (suffix == k.suffix) match = &k;
    if (!match) return path + ": not a variable file; only .86P, .86S, .86I and .85S files can be sent";
    // Load tells the kind by the first extension text anywhere in the path.
    if (load_kind(std::filesystem::path(path.toStdString())) != match->kind)
        return path + ": a folder name in the path holds another file extension, which Load would take "
                      "instead; move the file to another folder";
    if (!info.exists()) return path + ": no such file";
    if (!info.isFile()) return path + ": not a regular file";
    return {};
}

SendServer::SendServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) accept(s);
    });
}

SendServer::~SendServer() = default;

bool SendServer::isListening() const { return server_->isListening(); }

bool SendServer::start(const QString& path) {
    path_ = path;
    error_.clear();
    if (path.isEmpty()) {
        error_ = "the system names no runtime folder for the send socket";
        return false;
    }
    // Listening with access options puts the new socket in place of any file
    // of that name, so a live one is looked for first.
    if (QFileInfo::exists(path)) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) {
            probe.abort();
            error_ = path + ": another ZANTREL is already listening there";
            return false;
        }
        // Nobody answers: a socket file left by a program that ended badly.
        QLocalServer::removeServer(path);
    }
    if (server_->listen(path)) return true;
    error_ = path + ": " + server_->errorString();
    return false;
}

void SendServer::accept(QLocalSocket* socket) {
    socket->setParent(this);
    // Qt stops reading from the system once this much waits unread.
    socket->setReadBufferSize(kSendMaxLineBytes + 1);
    auto req = std::make_shared<Request>();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    ++open_;
    connect(socket, &QObject::destroyed, this, [this] { --open_; });
    if (open_ > kSendMaxConnections) {
        reply_and_close(socket, *req, {"error: too many clients at once; try again"});
        return;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, req] {
        while (!req->done) {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kSendMaxLineBytes)
                    reply_and_close(socket, *req, {QString("error: a line is longer than %1 bytes").arg(kSendMaxLineBytes)});
                return;
            }
            QByteArray line = socket->readLine(kSendMaxLineBytes + 2);
            if (!line.endsWith('\n')) {
                reply_and_close(socket, *req, {QString("error: a line is longer than %1 bytes").arg(kSendMaxLineBytes)});
                return;
            }
            line.chop(1);
            if (line.endsWith('\r')) line.chop(1);
            if (line.isEmpty()) {  // the end of the request
                if (!req->refusals.isEmpty()) {
                    QStringList lines;
                    for (const QString& r : req->refusals) lines << "error: " + r;
                    reply_and_close(socket, *req, lines);
                } else if (req->paths.isEmpty()) {
                    reply_and_close(socket, *req, {"error: no files given"});
                } else {
                    const QStringList paths = req->paths;
                    reply_and_close(socket, *req, {QString("ok %1").arg(paths.size())});
                    emit filesReceived(paths);
                }
                return;
            }
            if (req->paths.size() + req->refusals.size() >= kSendMaxPaths) {
                reply_and_close(socket, *req, {QString("error: more than %1 files in one request").arg(kSendMaxPaths)});
                return;
            }
            const QString path = QString::fromUtf8(line);
            const QString why = send_path_refusal(path);
            if (why.isEmpty())
                req->paths << path;
            else
                req->refusals << why;
        }
    });
    if (socket->bytesAvailable() > 0) emit socket->readyRead();
}

}  // namespace zantrel::ui
