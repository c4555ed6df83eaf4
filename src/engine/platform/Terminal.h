#pragma once

#include <cstddef>

// The terminal kovctl talks to: whether standard input and error are one, reading a line typed without
// echo, and what is typed beyond it.
namespace Terminal {

bool inputIsTerminal();
bool errorIsTerminal();

// Reads what standard input gives now, at most `size` bytes (a terminal gives a line a read): the number
// of bytes, 0 at the end of input, below 0 on a failure.
long long readInput(char* buffer, std::size_t size);
// Whether more input is waiting right now (a second line pasted at a prompt).
bool inputPending();
// Drops what was typed and not read, so that it never reaches the shell as a command.
void discardPendingInput();

// Turns the terminal's echo off for as long as it lives (a password prompt); nothing when standard input
// is not a terminal. A signal that ends the program meanwhile turns it back on (a shutdown cleanup).
class EchoOff {
public:
    EchoOff();
    ~EchoOff();
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int restoreOnSignal_ = -1;
    bool active_ = false;
};

} // namespace Terminal
