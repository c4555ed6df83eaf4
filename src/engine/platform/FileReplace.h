#pragma once

#include <QString>

// Putting a finished file in its place in one step, the way the system does it: a file built under a
// temporary name beside its target takes the target's name whole or not at all.
namespace FileReplace {

enum class Outcome { Placed, TargetTaken, Failed };

struct Result {
    Outcome outcome = Outcome::Placed;
    QString reason; // the system's words when it failed
    bool placed() const { return outcome == Outcome::Placed; }
};

// Renames `from` to `to` only while nothing is at `to`, in one step: a file that appeared there
// meanwhile is never replaced (TargetTaken). `from` stays where it was unless it was placed.
Result moveToFreeName(const QString& from, const QString& to);
// Renames `from` to `to` in one step, replacing what is at `to`.
Result moveOver(const QString& from, const QString& to);
// Gives the file `existing` a second name `to` (a hard link) only while nothing is at `to`; `existing`
// keeps its own name.
Result linkToFreeName(const QString& existing, const QString& to);

} // namespace FileReplace
