#pragma once

// The program's own answer to SIGTERM (a desktop session's logout, kill), SIGINT (Ctrl-C) and SIGHUP (a
// closed terminal). Install it at the start of main(), before the first database connection. The Firebird
// client, once loaded, puts its own handlers in front (they shut the embedded engine down under the running
// program, which can then hang in the engine); the connection functions take them back at once
// (reclaimShutdownSignals()).
//
// Cleanups registered with onShutdown() run inside the signal handler, so they must be async-signal-safe:
// unlink(), tcsetattr(), close(), write() on data prepared beforehand; no Qt, no allocation, no locks.
// For example, restoring the terminal's echo:
//     static termios saved; // filled by tcgetattr() before echo is turned off
//     ShutdownCleanupGuard restore([](void* t) { tcsetattr(0, TCSANOW, static_cast<termios*>(t)); }, &saved);
// or removing a half-written file whose name is kept in a QByteArray that outlives the guard:
//     ShutdownCleanupGuard removePart(removeFileCleanup, name.data());

using ShutdownCleanup = void (*)(void* data);

// Command-line programs: on a signal the registered cleanups run (newest first) and the process ends at
// once with status 128 + the signal's number. Its connections go with it: the database (embedded engine
// or server) keeps nothing that was not committed.
void installShutdownSignals();

// Command-line programs whose work is better ended in order than cut short: from the first call on, a
// signal no longer ends the process in the handler. The handler notes it (shutdownSignal()) and wakes a
// watcher thread, which calls `onSignal` there (a plain thread: locks and libraries are allowed; kovctl
// cancels its running database statements) and ends the process as installShutdownSignals() would if it
// is still running a moment later. Meanwhile the program sees the request (shutdownSignal(), a cancelled
// statement), rolls back, detaches and ends with the status it chooses. A second signal ends it at once.
// Later calls change nothing.
void endInOrderOnShutdown(void (*onSignal)(int signal));
// The signal that asked the program to end in order, or 0.
int shutdownSignal();

// Programs with an event loop: blocks the signals and returns a descriptor (signalfd) that becomes
// readable when one arrives; the program watches it to end its event loop in order. Call it first thing
// in main(), before any thread starts (before the application object), so that every thread inherits the
// blocked signals. -1 when no descriptor can be had: the signals then end the process at once as with
// installShutdownSignals().
int installNotifyingShutdownSignals();
// The signal waiting in that descriptor, or 0.
int readShutdownSignal(int fd);
// Ends the process (cleanups, status 128 + signal) if it is still running a moment from now: an orderly
// end after a signal must not hang.
void endAfterGrace(int signal);

// Puts the program's handlers back where a library replaced them; nothing when none were installed. The
// Firebird client installs its own SIGINT and SIGTERM handlers when it is loaded, whatever is installed
// before: the connection functions call this right after, before any database is attached.
void reclaimShutdownSignals();

// Registers a cleanup; returns its token for cancelShutdownCleanup(), or -1 when every place is taken.
int onShutdown(ShutdownCleanup cleanup, void* data);
void cancelShutdownCleanup(int token);
// Runs the registered cleanups now, newest first (an event-loop program ending in order after a signal).
void runShutdownCleanups();
// Runs the registered cleanups and ends the process at once with the status of `signal`, skipping every
// exit handler (they would shut the embedded engine down under open connections).
[[noreturn]] void endAtOnce(int signal);

// A cleanup that removes a file: `encodedName` is its name as QFile::encodeName() gives it, kept alive
// (and unchanged) as long as the cleanup is registered.
void removeFileCleanup(void* encodedName);

// The signal of a closed terminal (SIGHUP): a program that loses its display ends with its status.
int hangUpSignal();
// The signal's short name without "SIG" ("TERM", "INT"), "?" for a number that names none.
const char* signalAbbreviation(int signal);

// The status a program ends with after `signal`.
constexpr int shutdownExitStatus(int signal) {
    return 128 + signal;
}

// Registers a cleanup for as long as it lives.
class ShutdownCleanupGuard {
public:
    ShutdownCleanupGuard(ShutdownCleanup cleanup, void* data) : token_(onShutdown(cleanup, data)) {}
    ~ShutdownCleanupGuard() { cancelShutdownCleanup(token_); }
    ShutdownCleanupGuard(const ShutdownCleanupGuard&) = delete;
    ShutdownCleanupGuard& operator=(const ShutdownCleanupGuard&) = delete;

private:
    int token_;
};
