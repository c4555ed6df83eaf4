#pragma once

#include <QLocale>
#include <QStyledItemDelegate>

// Shows numbers grouped with a fixed count of decimals ("1 234,50") and dates as dd.MM.yyyy, right-aligned.
// In a grid that edits in place, a number cell is typed into a line edit that takes a number of at most
// that many decimals and no sign, the decimal separator typed as a comma or a point ("12,5" as Russian
// users type it, "12.5" from a keypad); the text goes to the model as typed, and the model has the last
// word on what it keeps. A model that keeps such a text has it shown as the number it reads as.
class NumberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit NumberDelegate(int decimals, QObject* parent = nullptr);
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    static QString format(const QVariant& value, int decimals);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Only a text the user changed is handed on: opening and leaving a cell writes nothing.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int decimals_;
};
