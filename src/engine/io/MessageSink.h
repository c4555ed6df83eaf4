#pragma once

#include <QString>
#include <QStringList>

// How engine operations report what the user must see without stopping the operation: a single row that
// failed and was skipped, or a diagnostic shown when the operation ends. Engine code never shows anything.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void rowFailed(const QString& text) = 0;
    virtual void diagnostic(const QString& text) { rowFailed(text); }
};

// Collects the texts, for the command-line tool and for tests.
class CollectingSink : public MessageSink {
public:
    QStringList failures;
    QStringList diagnostics;
    void rowFailed(const QString& text) override { failures << text; }
    void diagnostic(const QString& text) override { diagnostics << text; }
};
