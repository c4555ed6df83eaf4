/*
 * Puts itself in place of the current message handler while it lives, recording messages and
 * taking answers from the queue.
 */
#include "ScriptedMessages.h"

ScriptedMessages::ScriptedMessages() : previous_(Msg::install(this)) {}

ScriptedMessages::~ScriptedMessages() {
    // Nested objects must go in reverse order of creation for this to restore the right handler.
    Msg::install(previous_);
}

QStringList ScriptedMessages::texts() const {
    QStringList list;
    for (const Shown& s : shown)
        list << s.text;
    return list;
}

QStringList ScriptedMessages::texts(Kind kind) const {
    QStringList list;
    for (const Shown& s : shown)
        if (s.kind == kind)
            list << s.text;
    return list;
}

bool ScriptedMessages::askYesNo(const QString& text) {
    shown.append({Kind::YesNo, text});
    // A queued Cancel counts as No here.
    return !answers.isEmpty() && answers.dequeue() == Answer::Yes;
}

TMessages::Answer ScriptedMessages::askYesNoCancel(const QString& text) {
    shown.append({Kind::YesNoCancel, text});
    return answers.isEmpty() ? Answer::Cancel : answers.dequeue();
}
