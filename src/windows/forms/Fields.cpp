/*
 * Small input widgets for forms, and a helper that sets a caption above a field.
 */
#include "windows/forms/Fields.h"

#include <QIntValidator>
#include <QLabel>
#include <QVBoxLayout>

IntegerField::IntegerField(QWidget* parent) : QLineEdit(parent) {
    setValidator(new QIntValidator(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::optional<int> IntegerField::number() const {
    bool ok = false;
    const int value = text().trimmed().toInt(&ok);
    // The validator lets unfinished text such as a lone minus stand, so the conversion is checked;
    // that text and an empty field give nothing, not 0.
    return ok ? std::optional<int>(value) : std::nullopt;
}

void IntegerField::setNumber(const QVariant& value) {
    setText(value.isNull() ? QString() : QString::number(value.toInt()));
}

MemoField::MemoField(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
}

QVBoxLayout* captioned(const QString& caption, QWidget* field) {
    // The layout has no parent yet: the caller must put it into another layout or a widget, which
    // then owns it.
    auto* box = new QVBoxLayout;
    box->setSpacing(3);
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    box->addWidget(label);
    box->addWidget(field);
    return box;
}
