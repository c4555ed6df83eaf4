#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include <optional>

class QLabel;
class QVBoxLayout;

// A whole-number field: digits (and a leading minus) only, right-aligned, no up/down buttons.
class IntegerField : public QLineEdit {
    Q_OBJECT
public:
    explicit IntegerField(QWidget* parent = nullptr);
    // Empty when nothing is typed.
    std::optional<int> number() const;
    void setNumber(const QVariant& value);
};

// A multi-line text field in which Tab moves on to the next field.
class MemoField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoField(QWidget* parent = nullptr);
};

// A field with its caption above it, as one block for a layout.
QVBoxLayout* captioned(const QString& caption, QWidget* field);
