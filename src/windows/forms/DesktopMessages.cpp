/*
 * Shows messages and questions in modal boxes with Russian titles and buttons. The public
 * functions choose icon, title, text and buttons; one shared helper builds the box, waits for the
 * answer and returns the button, which the asking functions turn into their own result.
 */
#include "windows/forms/DesktopMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The box belongs to the active window, or has no parent when there is none. button() gives null
// for a button not asked for, hence the check before each caption.
QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    // Qt's translation leaves "OK" in Latin letters.
    if (auto* b = box.button(QMessageBox::Ok))
        b->setText(QStringLiteral("ОК"));
    if (auto* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("Да"));
    if (auto* b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("Нет"));
    if (auto* b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Отмена"));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
} // namespace

void DesktopMessages::error(const QString& text) {
    show(QMessageBox::Critical, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
}

void DesktopMessages::information(const QString& text) {
    show(QMessageBox::Information, QStringLiteral("Информация"), text, QMessageBox::Ok);
}

void DesktopMessages::plain(const QString& text) {
    show(QMessageBox::NoIcon, QStringLiteral("KOV"), text, QMessageBox::Ok);
}

// Only Yes gives true; Escape counts as No.
bool DesktopMessages::askYesNo(const QString& text) {
    return show(QMessageBox::Question, QStringLiteral("Подтверждение"), text,
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

TMessages::Answer DesktopMessages::askYesNoCancel(const QString& text) {
    switch (show(QMessageBox::Question, QStringLiteral("Подтверждение"), text,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Closing the box without choosing a button also ends here, as Cancel.
    default:
        return Answer::Cancel;
    }
}
