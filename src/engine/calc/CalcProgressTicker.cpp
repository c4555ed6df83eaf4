/*
 * Keeps a step count capped at Maximum and a status text, and passes both to the callback after
 * every change.
 */
#include "engine/calc/CalcProgressTicker.h"

void CalcProgressTicker::start() {
    position_ = 0;
    status_.clear();
    report();
}

void CalcProgressTicker::step() {
    if (position_ < Maximum)
        ++position_;
    report();
}

void CalcProgressTicker::setStatus(const QString& text) {
    status_ = text;
    report();
}

void CalcProgressTicker::report() const {
    if (callback_)
        callback_(position_, Maximum, status_);
}
