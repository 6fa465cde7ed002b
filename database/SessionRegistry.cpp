// Live sessions and their registry (see SessionRegistry.h).
#include "SessionRegistry.h"

#include "DbSession.h"

#include "foundation/Assert.h"
#include "foundation/StrUtils.h"

#include <algorithm>

TLiveSession::TLiveSession(const TConnection& Record, std::unique_ptr<TDbSession> Session)
    : FRecord(Record.Copy()), FSession(std::move(Session)) {
    // Every other member assumes a session is present, so an empty pointer is refused here.
    ENTIVA_ASSERT(FSession);
}

TLiveSession::~TLiveSession() = default;

std::unique_ptr<TLiveSession> TLiveSession::Open(const TConnection& Record, const TOpenOptions& Options) {
    const TConnectParams params = Record.PrepareOpen(Options);
    auto session = std::make_unique<TDbSession>();
    // When this raises, the unique_ptr frees the unopened session and no live session is made.
    session->Open(params);
    return std::make_unique<TLiveSession>(Record, std::move(session));
}

bool TLiveSession::IsOpen() const {
    return FSession->IsOpen();
}

TSessionRegistry::TSessionRegistry() = default;

TSessionRegistry::~TSessionRegistry() {
    CloseAll();
}

TLiveSession& TSessionRegistry::Open(const TConnection& Record, const TOpenOptions& Options) {
    return Add(TLiveSession::Open(Record, Options));
}

TLiveSession& TSessionRegistry::Add(std::unique_ptr<TLiveSession> Session) {
    // A nonzero key means the session already belongs to a registry, so it cannot be added twice.
    ENTIVA_ASSERT(Session && Session->FKey == 0);
    // Pre-incremented, so the first key is 1, and key 0 is never handed out; FLastKey only grows,
    // so a closed session's key never returns.
    Session->FKey = ++FLastKey;
    FSessions.push_back(std::move(Session));
    return *FSessions.back();
}

TLiveSession* TSessionRegistry::Find(int Key) const {
    const auto it = std::find_if(FSessions.begin(), FSessions.end(),
                                 [Key](const auto& Session) { return Session->FKey == Key; });
    // Nothing is stored under key 0 or under a closed key, so both give nullptr.
    return it == FSessions.end() ? nullptr : it->get();
}

// Walks the sessions in the order they were added, which is the order they opened.
std::vector<TLiveSession*> TSessionRegistry::SessionsOf(const QString& Name) const {
    std::vector<TLiveSession*> sessions;
    for (const auto& session : FSessions)
        if (SameText(session->Name(), Name)) sessions.push_back(session.get());
    return sessions;
}

void TSessionRegistry::Close(int Key) {
    const auto it = std::find_if(FSessions.begin(), FSessions.end(),
                                 [Key](const auto& Session) { return Session->FKey == Key; });
    if (it == FSessions.end()) return;
    // Out of the list first: whatever the closing session's end runs finds it gone.
    std::unique_ptr<TLiveSession> closing = std::move(*it);
    // The closing session is destroyed when Close returns, after the erase, so its end runs with
    // the list already updated.
    FSessions.erase(it);
}

void TSessionRegistry::CloseAll() {
    // Re-reads back() on each turn because Close shrinks the vector; sessions end newest first.
    while (!FSessions.empty())
        Close(FSessions.back()->FKey);
}
