#include "SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
// A request larger than this is not an open request.
constexpr qint64 MaxRequestSize = 1 << 20;
} // namespace

TSingleInstance::TSingleInstance(QObject* Parent) : QObject(Parent) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::DefaultSocketPath() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/entiva-6.socket");
}

bool TSingleInstance::SendRequest(const QString& SocketPath, const QString& Request, int TimeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath);
    if (!socket.waitForConnected(TimeoutMs)) return false;
    socket.write(Request.toUtf8());
    if (!socket.waitForBytesWritten(TimeoutMs)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(TimeoutMs);
    return true;
}

bool TSingleInstance::Listen(const QString& SocketPath) {
    {
        QLocalSocket probe;
        probe.connectToServer(SocketPath);
        if (probe.waitForConnected(500)) return false;
    }
    QLocalServer::removeServer(SocketPath);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
    return FServer->listen(SocketPath);
}

void TSingleInstance::Accept() {
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        auto* buffer = new QByteArray;
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > MaxRequestSize) socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() <= MaxRequestSize) Deliver(QString::fromUtf8(*buffer));
            delete buffer;
            socket->deleteLater();
        });
    }
}

void TSingleInstance::Deliver(const QString& Request) {
    if (FReceiver) {
        FReceiver(Request);
        return;
    }
    FQueue << Request;
    Q_EMIT requestQueued();
}

void TSingleInstance::SetReceiver(std::function<void(const QString&)> Receiver) {
    FReceiver = std::move(Receiver);
    const QStringList queued = std::exchange(FQueue, {});
    for (const QString& r : queued)
        FReceiver(r);
}
