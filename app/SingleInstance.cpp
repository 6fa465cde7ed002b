#include "SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace {

// What a waiting request costs: its characters and the list's bookkeeping.
qint64 Cost(const QString& Request) {
    return Request.size() * qint64(sizeof(QChar)) + 64;
}

// The event loop of app.exec() is level 1; a dialog's exec() inside it is level 2. Tests that only
// process events run at level 0.
constexpr int kOuterLoopLevel = 1;
// How often a request waiting for a dialog to close looks again.
constexpr int kNestedRetryMs = 200;
// Qt's own read buffer per connection: we take the bytes out at once, so it stays small.
constexpr qint64 kSocketBuffer = 64 * 1024;

} // namespace

struct TSingleInstance::TReader {
    QLocalSocket* Socket = nullptr;
    QByteArray Buffer;
    bool Done = false;
};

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
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::AcceptPending);
    return FServer->listen(SocketPath);
}

void TSingleInstance::AcceptPending() {
    while (FReading < MaxConnections && FServer->hasPendingConnections()) {
        QLocalSocket* socket = FServer->nextPendingConnection();
        if (!socket) break;
        ++FReading;
        auto reader = std::make_shared<TReader>();
        reader->Socket = socket;
        socket->setReadBufferSize(kSocketBuffer);
        connect(socket, &QLocalSocket::readyRead, this, [this, reader] {
            const QByteArray bytes = reader->Socket->readAll();
            reader->Buffer += bytes;
            FHeld += bytes.size();
            if (reader->Buffer.size() > MaxRequestSize)
                Drop("a request larger than 1 MB");
            else if (FHeld > MaxHeldBytes)
                Drop("too many requests at once");
            else
                return;
            Finish(reader, false);
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, reader] {
            if (reader->Done) return;
            const QByteArray rest = reader->Socket->readAll();
            reader->Buffer += rest;
            FHeld += rest.size();
            Finish(reader, reader->Buffer.size() <= MaxRequestSize);
        });
        QTimer::singleShot(ConnectionTimeoutMs, socket, [this, reader] {
            if (reader->Done) return;
            Drop("a connection that did not finish its request");
            Finish(reader, false);
        });
    }
}

void TSingleInstance::Finish(const std::shared_ptr<TReader>& Reader, bool Deliver) {
    if (Reader->Done) return;
    Reader->Done = true;
    --FReading;
    FHeld -= Reader->Buffer.size();
    const QByteArray request = std::exchange(Reader->Buffer, {});
    QLocalSocket* socket = Reader->Socket;
    socket->disconnect(this);
    if (socket->state() != QLocalSocket::UnconnectedState) socket->abort();
    socket->deleteLater();
    if (Deliver && !request.isEmpty()) Enqueue(QString::fromUtf8(request));
    // A slot came free: the next waiting connection is taken from the event loop.
    QMetaObject::invokeMethod(this, &TSingleInstance::AcceptPending, Qt::QueuedConnection);
}

void TSingleInstance::Enqueue(const QString& Request) {
    if (FQueued.contains(Request)) return;
    if (FHeld + Cost(Request) > MaxHeldBytes) {
        Drop("too many requests at once");
        return;
    }
    FQueue << Request;
    FQueued.insert(Request);
    FHeld += Cost(Request);
    Q_EMIT requestQueued();
    SchedulePump();
}

void TSingleInstance::Drop(const char* Why) {
    // Said once per flood, not once per request: stderr would be flooded too.
    if (FDropping) return;
    FDropping = true;
    std::fprintf(stderr, "entiva: open requests dropped: %s\n", Why);
}

void TSingleInstance::SetReceiver(std::function<void(const QString&)> Receiver) {
    FReceiver = std::move(Receiver);
    SchedulePump();
}

void TSingleInstance::SchedulePump(int DelayMs) {
    if (FPumpScheduled || !FReceiver) return;
    FPumpScheduled = true;
    QTimer::singleShot(DelayMs, this, [this] {
        FPumpScheduled = false;
        Pump();
    });
}

void TSingleInstance::Pump() {
    if (FBusy || FQueue.isEmpty()) return;
    if (QThread::currentThread()->loopLevel() > kOuterLoopLevel) {
        // A dialog is open: its loop must not start another request; look again later.
        SchedulePump(kNestedRetryMs);
        return;
    }
    const QString request = FQueue.takeFirst();
    FQueued.remove(request);
    FHeld -= Cost(request);
    FBusy = true;
    struct TDone {
        TSingleInstance& Self;
        ~TDone() { Self.FBusy = false; }
    } done{*this};
    FReceiver(request);
    if (FQueue.isEmpty())
        FDropping = false;
    else
        SchedulePump();
}
