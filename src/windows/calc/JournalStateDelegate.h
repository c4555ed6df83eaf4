#pragma once

#include <QStyledItemDelegate>

// The journal's column "Состояние" (a draft or approved, marked when the inputs changed after the run).
// The mark means different things: on a draft it is a hint (re-run it to take the changes in), on an
// approved calculation a warning (its figures no longer match the data it was approved on). The hint
// gets an information sign; the warning a warning sign and the text in a warning colour; the tooltip of
// each says what to do.
class JournalStateDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Mark { None, Hint, Warning };

    // `approvedColumn`: the model's column that holds 1 for an approved calculation.
    JournalStateDelegate(int approvedColumn, QObject* parent = nullptr);

    Mark markOf(const QModelIndex& index) const;
    // What the tooltip of a cell says (empty without a mark).
    static QString toolTipOf(Mark mark);
    // The warning colour on a background: darker on a light one, lighter on a dark one.
    static QColor warningColor(const QColor& background);

    // The look of a cell, as it is drawn.
    QStyleOptionViewItem look(const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int approvedColumn_;
};
