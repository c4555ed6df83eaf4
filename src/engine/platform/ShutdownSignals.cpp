#include "engine/platform/ShutdownSignals.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <thread>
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

std::atomic<void (*)(int)> installedHandler{nullptr};
constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr auto Grace = std::chrono::milliseconds(700);
// A program ending in order rolls back first: a large import's rollback takes a second or two.
constexpr auto OrderlyGrace = std::chrono::seconds(5);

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

// Ending in order: the signal asked for, and the pipe that wakes the watcher.
std::atomic<int> requested{0};
int wakeWatcher = -1;
void (*orderlyAction)(int) = nullptr;

void orderlyHandler(int signal) {
    int none = 0;
    if (!requested.compare_exchange_strong(none, signal))
        endNow(signal); // asked twice: no more waiting
    const char byte = 1;
    if (write(wakeWatcher, &byte, 1) != 1)
        endNow(signal);
}

void watch(int wakeUp) {
    char byte = 0;
    while (read(wakeUp, &byte, 1) != 1)
        if (errno != EINTR)
            return;
    const int signal = requested.load();
    orderlyAction(signal);
    std::this_thread::sleep_for(OrderlyGrace);
    endNow(signal);
}

void install(void (*handler)(int)) {
    installedHandler.store(handler);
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

void endInOrderOnShutdown(void (*onSignal)(int signal)) {
    if (installedHandler.load() == orderlyHandler)
        return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return; // the signals keep ending the program at once
    orderlyAction = onSignal;
    wakeWatcher = ends[1];
    std::thread(watch, ends[0]).detach();
    install(orderlyHandler);
}

int shutdownSignal() {
    return requested.load();
}

int installNotifyingShutdownSignals() {
    static int fd = -1;
    if (fd >= 0)
        return fd;
    sigset_t set;
    sigemptyset(&set);
    for (int s : Signals)
        sigaddset(&set, s);
    // Blocked before any thread starts, the signals stay blocked in every thread the program's libraries
    // start later, so none of them is interrupted: the signals wait in the descriptor.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    fd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0)
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    // A thread that unblocks them anyway ends the process at once rather than letting a library's handler
    // run; without a descriptor that is the only answer.
    install(exitingHandler);
    return fd;
}

int readShutdownSignal(int fd) {
    signalfd_siginfo info{};
    if (read(fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
        return 0;
    return static_cast<int>(info.ssi_signo);
}

void endAfterGrace(int signal) {
    std::thread([signal] {
        std::this_thread::sleep_for(Grace);
        endNow(signal);
    }).detach();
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

void reclaimShutdownSignals() {
    if (void (*handler)(int) = installedHandler.load())
        install(handler);
}

void runShutdownCleanups() {
    runAll();
}

void endAtOnce(int signal) {
    endNow(signal);
}

void removeFileCleanup(void* encodedName) {
    unlink(static_cast<const char*>(encodedName));
}

int hangUpSignal() {
    return SIGHUP;
}

const char* signalAbbreviation(int signal) {
    const char* name = sigabbrev_np(signal);
    return name ? name : "?";
}
