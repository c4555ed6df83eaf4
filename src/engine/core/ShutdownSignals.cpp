#include "engine/core/ShutdownSignals.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace {
constexpr int Slots = 32;

// A slot is free while its cleanup is null; data is stored before the cleanup, so a handler that sees the
// cleanup sees its data.
struct Slot {
    std::atomic<ShutdownCleanup> cleanup{nullptr};
    std::atomic<void*> data{nullptr};
};
Slot registry[Slots];

std::atomic<int> notifyFd{-1};
std::atomic<int> firstSignal{0};
constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr long GraceMicroseconds = 700'000;

void runAll() {
    for (int i = Slots - 1; i >= 0; --i) {
        // Each cleanup runs once, whoever gets to it first.
        const ShutdownCleanup cleanup = registry[i].cleanup.exchange(nullptr);
        if (cleanup)
            cleanup(registry[i].data.load());
    }
}

[[noreturn]] void endNow(int signal) {
    runAll();
    _exit(shutdownExitStatus(signal));
}

void exitingHandler(int signal) {
    endNow(signal);
}

void notifyingHandler(int signal) {
    int expected = 0;
    if (!firstSignal.compare_exchange_strong(expected, signal))
        endNow(expected); // a second signal: the orderly end is not coming
    const int fd = notifyFd.load();
    const unsigned char number = static_cast<unsigned char>(signal);
    if (fd < 0 || write(fd, &number, 1) != 1)
        endNow(signal);
    // The orderly end must not take longer than a moment.
    itimerval grace{};
    grace.it_value.tv_usec = GraceMicroseconds;
    setitimer(ITIMER_REAL, &grace, nullptr);
}

void graceOverHandler(int) {
    endNow(firstSignal.load());
}

void install(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int s : Signals)
        sigaddset(&action.sa_mask, s); // one handler at a time
    action.sa_flags = SA_RESTART;
    for (int s : Signals)
        sigaction(s, &action, nullptr);
}
} // namespace

void installShutdownSignals() {
    install(exitingHandler);
}

int installNotifyingShutdownSignals() {
    if (notifyFd.load() < 0) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            installShutdownSignals(); // no pipe: end at once rather than not at all
            return -1;
        }
        notifyFd.store(fds[1]);
        struct sigaction alarm {};
        alarm.sa_handler = graceOverHandler;
        sigemptyset(&alarm.sa_mask);
        sigaction(SIGALRM, &alarm, nullptr);
        install(notifyingHandler);
        return fds[0];
    }
    return -1;
}

int onShutdown(ShutdownCleanup cleanup, void* data) {
    if (!cleanup)
        return -1;
    for (int i = 0; i < Slots; ++i) {
        ShutdownCleanup empty = nullptr;
        // Claim the slot with a placeholder first, so that the data is in place before the handler can
        // run the cleanup.
        static const ShutdownCleanup claimed = [](void*) {};
        if (registry[i].cleanup.compare_exchange_strong(empty, claimed)) {
            registry[i].data.store(data);
            registry[i].cleanup.store(cleanup);
            return i;
        }
    }
    return -1;
}

void cancelShutdownCleanup(int token) {
    if (token >= 0 && token < Slots) {
        registry[token].cleanup.store(nullptr);
    }
}

void runShutdownCleanups() {
    runAll();
}
