/*
 * Moves an operation's position and status, calling the listener synchronously after each change.
 */
#include "engine/io/Progress.h"

void Progress::start(int steps) {
    steps_ = steps;
    position_ = 0;
    status_.clear();
    cancelled_ = false;
    report();
}

void Progress::step() {
    if (position_ < steps_)
        ++position_;
    // Reports even when the position already stood at the last step.
    report();
}

void Progress::finish() {
    position_ = steps_;
    report();
}

void Progress::setStatus(const QString& text) {
    status_ = text;
    report();
}

void Progress::report() const {
    if (listener_)
        listener_(*this);
}
