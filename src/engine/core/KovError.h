#pragma once

#include <QString>

#include <stdexcept>

// A failure of the engine, carrying the text the user is shown unchanged (for database failures the
// database's own message).
class KovError : public std::runtime_error {
public:
    explicit KovError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};
