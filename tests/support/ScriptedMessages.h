#pragma once

#include "windows/service/Messages.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Records every message a window shows and answers its questions from a queue (No / Cancel when the
// queue is empty). Installed for the lifetime of the object.
class ScriptedMessages : public TMessages {
public:
    enum class Kind { Error, Information, Plain, YesNo, YesNoCancel };
    struct Shown {
        Kind kind;
        QString text;
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    QList<Shown> shown;
    QQueue<Answer> answers;

    QStringList texts() const;
    QStringList texts(Kind kind) const;
    void clear() { shown.clear(); }

    void error(const QString& text) override { shown.append({Kind::Error, text}); }
    void information(const QString& text) override { shown.append({Kind::Information, text}); }
    void plain(const QString& text) override { shown.append({Kind::Plain, text}); }
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;

private:
    TMessages* previous_;
};
