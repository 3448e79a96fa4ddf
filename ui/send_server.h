// The local socket through which `zantrel --send FILE...` hands variable
// files to the running program. Only the same user can reach it: the socket
// lies in the user's runtime folder with user-only access.
//
// The exchange: the client writes absolute paths, one per line in UTF-8, then
// an empty line. Each path must name an existing regular file of one of the
// four variable kinds; anything else is refused, and no other command exists.
// The server replies "ok N" (N files taken) or one "error: ..." line per
// refusal, then closes. A request with any refusal is taken as a whole or not
// at all; a client gone before its empty line has asked for nothing.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace zantrel::ui {

// Limits per connection, so that no client makes the program buffer without
// bound: the bytes of one line (a path) and the paths of one request.
inline constexpr qsizetype kSendMaxLineBytes = 4096;
inline constexpr qsizetype kSendMaxPaths = 64;
// Connections open at once; a further one is told so and closed.
inline constexpr int kSendMaxConnections = 8;

// The socket's path: "zantrel-send" in the user's runtime folder, or empty
// when the system names no such folder.
QString send_socket_path();

// Why `path` cannot be sent, or an empty text when it can: it must be
// absolute, end in .86P .86S .86I or .85S (any letter case), be taken by Load
// as that same kind, and exist as a regular file.
QString send_path_refusal(const QString& path);

class SendServer : public QObject {
    Q_OBJECT
public:
    explicit SendServer(QObject* parent = nullptr);
    ~SendServer() override;

    // Listens at `path`. A socket file left there by a program that crashed
    // is removed first, but only when nobody answers on it. False when
    // another program is listening there, or listening failed (see error()).
    bool start(const QString& path = send_socket_path());
    bool isListening() const;
    QString socketPath() const { return path_; }
    QString error() const { return error_; }

signals:
    // The paths of one accepted request, in the order sent.
    void filesReceived(const QStringList& paths);

private:
    void accept(QLocalSocket* socket);

    QLocalServer* server_;
    QString path_;
    QString error_;
    int open_ = 0;
};

}  // namespace zantrel::ui
