#pragma once

#include "engine/calc/CalcTypes.h"

// The run's progress bar: position 0 at the start, one step at each point the run marks, and the status
// text shown beside it. Every change is passed to the callback (which may be empty).
class CalcProgressTicker {
public:
    static constexpr int Maximum = 20;

    explicit CalcProgressTicker(CalcProgress callback) : callback_(std::move(callback)) {}

    void start();
    void step();
    void setStatus(const QString& text);
    int position() const { return position_; }

private:
    void report() const;

    CalcProgress callback_;
    int position_ = 0;
    QString status_;
};
