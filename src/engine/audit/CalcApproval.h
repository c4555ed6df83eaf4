#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// A calculation is a draft or approved. An approved one is evidence: it can be neither run again, nor
// deleted, nor given other volumes until an administrator withdraws the approval, with a reason the change
// log keeps. Approving and withdrawing go through the administrator's account (the database refuses them
// to the work account); the checks below run inside the transactions of the operations they guard.
namespace CalcApproval {

struct State {
    bool exists = false;
    bool approved = false;
    QString approvedBy;
    QDateTime approvedAt;
    QDate fd1, fd2;
};
State of(const QSqlDatabase& db, int npp);

// "Расчет № N утвержден DD.MM.YYYY пользователем NAME: снимите утверждение, чтобы изменить его"
QString refusal(int npp, const State& state);
// Throws KovError(refusal) when calculation `npp` is approved.
void ensureDraft(const QSqlDatabase& db, int npp);

// Approves a draft as `user`; false when it was approved already. KovError for a calculation that is not
// in the journal.
bool approve(QSqlDatabase db, int npp, const QString& user);
// Makes an approved calculation a draft again; false when it was a draft. KovError without a reason.
bool withdraw(QSqlDatabase db, int npp, const QString& reason);

} // namespace CalcApproval
