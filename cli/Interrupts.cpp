#include "Interrupts.h"

#include "database/DbSession.h"

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> gSignal{0};

} // namespace

void WatchInterrupts() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Every thread started later inherits the mask, so only the watcher takes these signals.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals] {
        for (;;) {
            int signal = 0;
            if (sigwait(&signals, &signal) != 0) continue;
            if (gSignal.exchange(signal) != 0) _exit(128 + signal);
            TDbSession::InterruptAll();
        }
    }).detach();
}

int InterruptSignal() {
    return gSignal.load();
}
