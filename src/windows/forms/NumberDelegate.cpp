/*
 * Carries values from the model to the screen and typed text back. Display and editing both read a
 * value through numberOf(), so a cell whose model holds the text "12,5" behaves like one holding
 * the number. createEditor() picks the editor by the type of the value, and the two data methods
 * recognise that choice by whether the editor is a QLineEdit; other editors are left to the base
 * class.
 */
#include "windows/forms/NumberDelegate.h"

#include "engine/io/NumberText.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <optional>

NumberDelegate::NumberDelegate(int decimals, QObject* parent)
    : QStyledItemDelegate(parent), decimals_(decimals) {}

namespace {
// A number, or a text that reads as one with either decimal separator and blanks anywhere ("1 234,5").
std::optional<double> numberOf(const QVariant& value) {
    bool ok = false;
    double number = value.toDouble(&ok);
    if (!ok && value.metaType().id() == QMetaType::QString) {
        QString text = value.toString();
        text.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
        number = text.toDouble(&ok);
    }
    return ok ? std::optional<double>(number) : std::nullopt;
}
} // namespace

QString NumberDelegate::format(const QVariant& value, int decimals) {
    // A null value may still have a numeric type and would convert to 0, so it is caught first: an
    // empty cell must not show a zero.
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    const std::optional<double> number = numberOf(value);
    if (!number)
        return value.toString();
    return groupedNumber(*number, decimals);
}

QString NumberDelegate::displayText(const QVariant& value, const QLocale&) const {
    return format(value, decimals_);
}

void NumberDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base call, which fills the same field from the model's alignment role and
    // would otherwise overwrite it.
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

QWidget* NumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    if (index.data(Qt::EditRole).metaType().id() == QMetaType::QDate)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editor->setFrame(false);
    // The typing filter; the model validates what arrives.
    QString pattern = QStringLiteral("\\d{0,9}");
    // With two decimals the filter takes "12,5", ",5" and an empty text, but not "12,555" or "-1".
    // With none, no separator can be typed at all.
    if (decimals_ > 0)
        pattern += QStringLiteral("([.,]\\d{0,%1})?").arg(decimals_);
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
    return editor;
}

void NumberDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QVariant value = index.data(Qt::EditRole);
    const std::optional<double> number = value.isNull() ? std::nullopt : numberOf(value);
    QLocale locale;
    // The editor's filter allows no blanks or other group separators, so 1234.5 must be put in as
    // "1234,5", not in the grouped form the cell displays.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The shortest form: 12,5 rather than 12,50, and an empty cell stays empty.
    line->setText(number ? locale.toString(*number, 'f', QLocale::FloatingPointShortest) : QString());
    line->setModified(false);
}

void NumberDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (line->isModified())
        model->setData(index, line->text(), Qt::EditRole);
}
