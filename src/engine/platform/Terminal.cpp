#include "engine/platform/Terminal.h"

#include "engine/platform/ShutdownSignals.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace Terminal {

bool inputIsTerminal() {
    return ::isatty(STDIN_FILENO);
}

bool errorIsTerminal() {
    return ::isatty(STDERR_FILENO);
}

long long readInput(char* buffer, std::size_t size) {
    return ::read(STDIN_FILENO, buffer, size);
}

bool inputPending() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

void discardPendingInput() {
    ::tcflush(STDIN_FILENO, TCIFLUSH);
}

namespace {
// The terminal as it was before the echo went off; restored by the guard, and by the shutdown handler
// when a signal ends the program meanwhile.
termios savedTerminal{};

void restoreTerminal(void*) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
}
} // namespace

EchoOff::EchoOff() {
    if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
        return;
    // Registered before the echo goes off, so no moment is left where a signal would keep it off.
    restoreOnSignal_ = onShutdown(restoreTerminal, nullptr);
    termios silent = savedTerminal;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &silent) == 0;
}

EchoOff::~EchoOff() {
    if (active_)
        restoreTerminal(nullptr);
    cancelShutdownCleanup(restoreOnSignal_);
}

} // namespace Terminal
