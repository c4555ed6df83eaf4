#include "windows/forms/NumberDelegate.h"

#include <QDate>

NumberDelegate::NumberDelegate(int decimals, QObject* parent) : QStyledItemDelegate(parent), decimals_(decimals) {}

QString NumberDelegate::format(const QVariant& value, int decimals) {
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(number, 'f', decimals);
}

QString NumberDelegate::displayText(const QVariant& value, const QLocale&) const { return format(value, decimals_); }

void NumberDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}
