#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int WakeFds[2] = {-1, -1};

const int kSignals[] = {SIGTERM, SIGINT};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(WakeFds[0], &byte, 1);
    // The next one takes the default action: a program stuck before the event loop still ends.
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
}

sigset_t Watched() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals)
        sigaddset(&set, s);
    return set;
}

} // namespace

void TTerminationSignals::Hold() {
    const sigset_t set = Watched();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TTerminationSignals::TTerminationSignals(std::function<void()> OnSignalHandler)
    : FOnSignal(std::move(OnSignalHandler)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, WakeFds) != 0) return;
    FNotifier = new QSocketNotifier(WakeFds[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(WakeFds[1], &byte, 1);
        // One signal, one close: a second signal has its default action by now.
        FNotifier->setEnabled(false);
        if (FOnSignal) FOnSignal();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
    const sigset_t set = Watched();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TTerminationSignals::~TTerminationSignals() {
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
    delete FNotifier;
    for (int& fd : WakeFds) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}
