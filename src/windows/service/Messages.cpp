/*
 * Holds the message implementation in use and passes it to the callers of Msg. While none is
 * installed, messages go to stderr and questions get the answer that agrees to nothing, so a run
 * without windows never waits for a user.
 */
#include "windows/service/Messages.h"

#include <cstdio>

namespace {
// Used until a window layer installs its boxes (the command-line tool never does).
class StderrMessages : public TMessages {
    static void print(const char* kind, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", kind, text.toLocal8Bit().constData());
    }

public:
    void error(const QString& text) override { print("error", text); }
    void information(const QString& text) override { print("info", text); }
    void plain(const QString& text) override { print("message", text); }
    bool askYesNo(const QString& text) override {
        print("question (answered No)", text);
        return false;
    }
    Answer askYesNoCancel(const QString& text) override {
        print("question (cancelled)", text);
        return Answer::Cancel;
    }
};

StderrMessages fallback;
TMessages* installed = nullptr;
} // namespace

namespace Msg {
// Passing null brings back the stderr fallback. The result is null when nothing was installed, so
// handing it back later restores that state too.
TMessages* install(TMessages* messages) {
    TMessages* previous = installed;
    installed = messages;
    return previous;
}

TMessages& current() {
    return installed ? *installed : fallback;
}
} // namespace Msg
