#pragma once

#include <QLocale>
#include <QStyledItemDelegate>

// Shows numbers with a fixed count of decimals ("0.00") and dates as dd.MM.yyyy, right-aligned.
class NumberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit NumberDelegate(int decimals, QObject* parent = nullptr);
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    static QString format(const QVariant& value, int decimals);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int decimals_;
};
