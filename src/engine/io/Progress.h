#pragma once

#include "engine/core/KovError.h"
#include "engine/platform/ShutdownSignals.h"

#include <QString>

#include <functional>

// An operation stopped because its caller asked it to. Thrown inside the operation's transaction, so that
// everything it wrote rolls back.
class Cancelled : public KovError {
public:
    Cancelled() : KovError(QStringLiteral("Операция прервана")) {}
};

// Where a long operation stands: a number of steps and the position among them, a status text, and a
// cancellation the caller can ask for (from the listener, or from a button while the listener lets the
// window process its events). The listener hears of every change. The operation checks for cancellation
// between rows and steps, and stops with Cancelled.
class Progress {
public:
    using Listener = std::function<void(const Progress&)>;

    Progress() = default;
    explicit Progress(Listener listener) : listener_(std::move(listener)) {}

    // Position 0 of `steps`, no status text, no cancellation asked.
    void start(int steps);
    // One step on, never past the last.
    void step();
    // At the last step: the operation is over.
    void finish();
    void setStatus(const QString& text);

    int steps() const { return steps_; }
    int position() const { return position_; }
    const QString& status() const { return status_; }

    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    // Throws Cancelled when the caller asked to cancel, or a signal asked the program to end in order.
    void checkCancelled() const {
        if (cancelled_ || shutdownSignal() != 0)
            throw Cancelled();
    }

private:
    void report() const;

    Listener listener_;
    int steps_ = 0;
    int position_ = 0;
    QString status_;
    bool cancelled_ = false;
};
