// One running program per user: the first start listens on a local socket in the user's runtime
// folder; a later start hands its open request (OpenRequest.h) to it and exits. Requests wait in a
// queue and go to the receiver one at a time, never while it is still handling one and never inside a
// nested event loop (a dialog's), so that a flood of requests cannot pile up frames on the stack.
// The connections read at once and the bytes held for them are capped, so a flood cannot take the
// program's memory either.
#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // Connections read at the same time; later ones wait in the server's backlog.
    static constexpr int MaxConnections = 8;
    // A request larger than this is not an open request: its connection is dropped.
    static constexpr qint64 MaxRequestSize = qint64(1) << 20;
    // Bytes held for open connections and waiting requests together; beyond it requests are dropped.
    static constexpr qint64 MaxHeldBytes = qint64(8) << 20;
    // A connection that has not finished its request by then is dropped.
    static constexpr int ConnectionTimeoutMs = 5000;

    explicit TSingleInstance(QObject* Parent = nullptr);
    ~TSingleInstance() override;

    // The socket in the user's runtime folder (XDG_RUNTIME_DIR, else a private folder that Qt makes
    // in the temporary folder), never a fixed path another user could take first.
    static QString DefaultSocketPath();
    // Hands Request to a program listening on SocketPath; false when none answers.
    static bool SendRequest(const QString& SocketPath, const QString& Request, int TimeoutMs = 3000);

    // Listens on SocketPath (a stale socket of a crashed run is replaced); false when another
    // program answers there or listening failed.
    bool Listen(const QString& SocketPath);
    // Receives every request from now on, those queued so far first, each from the event loop.
    void SetReceiver(std::function<void(const QString& Request)> Receiver);
    QStringList Queue() const { return FQueue; }
    // What the connections and the queue hold now, in bytes (for the limits above).
    qint64 HeldBytes() const { return FHeld; }

Q_SIGNALS:
    void requestQueued();

private:
    struct TReader;
    void AcceptPending();
    void Finish(const std::shared_ptr<TReader>& Reader, bool Deliver);
    void Enqueue(const QString& Request);
    void Drop(const char* Why);
    void SchedulePump(int DelayMs = 0);
    void Pump();

    QLocalServer* FServer = nullptr;
    QStringList FQueue;
    QSet<QString> FQueued; // the same request twice in the queue would only do the same again
    std::function<void(const QString&)> FReceiver;
    int FReading = 0;
    qint64 FHeld = 0;
    bool FBusy = false;
    bool FPumpScheduled = false;
    bool FDropping = false; // a drop was reported; the next report waits until the queue is empty
};
