/*
 * Points descriptor 2 at a non-blocking pipe, keeping the old one in saved_, until end() restores
 * it and drains the pipe.
 */
#include "engine/platform/StandardErrorCapture.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

StandardErrorCapture::StandardErrorCapture() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(ends[1], STDERR_FILENO) < 0) {
        if (saved_ >= 0)
            ::close(saved_);
        saved_ = -1;
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    ::close(ends[1]);
    printed_ = ends[0];
}

QString StandardErrorCapture::end() {
    if (saved_ >= 0) {
        // Flushed while descriptor 2 is still the pipe, so buffered text is captured too.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    QByteArray text;
    char buffer[1024];
    ssize_t n = 0;
    // Stops at 0 once no write end is open, or at -1 when a child process still holds one.
    while (printed_ >= 0 && (n = ::read(printed_, buffer, sizeof buffer)) > 0)
        text.append(buffer, n);
    if (printed_ >= 0)
        ::close(printed_);
    printed_ = -1;
    return QString::fromLocal8Bit(text);
}
