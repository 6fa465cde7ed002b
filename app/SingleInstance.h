// One running program per user: the first start listens on a local socket in the user's runtime
// folder; a later start hands its open request (OpenRequest.h) to it and exits. Requests that arrive
// before the main window is ready wait in a queue until a receiver is set.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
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
    // Receives every request from now on; those queued so far are handed over at once.
    void SetReceiver(std::function<void(const QString& Request)> Receiver);
    QStringList Queue() const { return FQueue; }

Q_SIGNALS:
    void requestQueued();

private:
    void Accept();
    void Deliver(const QString& Request);

    QLocalServer* FServer = nullptr;
    QStringList FQueue;
    std::function<void(const QString&)> FReceiver;
};
