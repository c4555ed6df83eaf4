/*
 * Marks journal cells whose text carries the changed-data mark, adding an icon and a tooltip. The
 * decision is made in one place, markOf, from the cell's text and the approval column of the same
 * row; painting and tooltips both ask it, so they agree. Nothing is cached, so a change in the
 * model shows at the next paint or hover.
 */
#include "windows/calc/JournalStateDelegate.h"

#include "engine/audit/InputFingerprint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

JournalStateDelegate::JournalStateDelegate(int approvedColumn, QObject* parent)
    : QStyledItemDelegate(parent), approvedColumn_(approvedColumn) {}

// The text decides whether there is a mark, the approval value how serious it is: exactly 1 gives
// a warning, while 0, an empty value or a missing column gives the milder hint.
JournalStateDelegate::Mark JournalStateDelegate::markOf(const QModelIndex& index) const {
    if (!index.data(Qt::DisplayRole).toString().contains(InputFingerprint::ChangedMark))
        return Mark::None;
    const bool approved = index.sibling(index.row(), approvedColumn_).data(Qt::EditRole).toInt() == 1;
    return approved ? Mark::Warning : Mark::Hint;
}

QString JournalStateDelegate::toolTipOf(Mark mark) {
    switch (mark) {
    case Mark::Hint:
        return QStringLiteral("Часы, состав услуг, затраты или сопоставления периода изменены после расчета. "
                              "Пересчитайте расчет (Редактировать — «Формирование долей»), чтобы результаты "
                              "учли изменения.");
    case Mark::Warning:
        return QStringLiteral(
            "Внимание: исходные данные утвержденного расчета изменены после его расчета, и "
            "его суммы не соответствуют данным в базе. Проверьте изменения в журнале "
            "изменений. Если они ошибочны, верните прежние данные; если верны, администратор "
            "снимает утверждение, расчет пересчитывают и утверждают снова.");
    case Mark::None:
        break;
    }
    return QString();
}

// Picks a red readable on the given background: white has lightness 255 and gets the dark red, a
// grey of 45 gets the light one.
QColor JournalStateDelegate::warningColor(const QColor& background) {
    return background.lightness() < 128 ? QColor(255, 130, 110) : QColor(178, 34, 34);
}

// Gives the resulting style without painting. No widget is set here, so the icon comes from the
// application's style.
QStyleOptionViewItem JournalStateDelegate::look(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initStyleOption(&option, index);
    return option;
}

// The base call goes first because it fills text, font and icon from the model and would overwrite
// the changes made below.
void JournalStateDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const Mark mark = markOf(index);
    if (mark == Mark::None)
        return;
    const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
    // Styles reserve room for the icon and draw it only when this feature is set.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = style->standardIcon(mark == Mark::Warning ? QStyle::SP_MessageBoxWarning
                                                             : QStyle::SP_MessageBoxInformation);
    option->decorationSize = QSize(16, 16);
    if (mark == Mark::Warning) {
        option->palette.setColor(QPalette::Text, warningColor(option->palette.color(QPalette::Base)));
        option->font.setBold(true);
    }
}

bool JournalStateDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip) {
        // An unmarked cell gives an empty text and falls through to the base class, which keeps
        // the model's own tooltip working.
        if (const QString text = toolTipOf(markOf(index)); !text.isEmpty()) {
            QToolTip::showText(event->globalPos(), text, view, view->visualRect(index));
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
