#pragma once

#include "engine/calc/CalcTypes.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The journal of calculations (rsjrn) and the result rows kept under each number.
namespace CalcJournal {

// The journal as its window lists it, by number: NPP, FD1, FD2, HOURS, SUMMA, then STATE ("черновик" or
// "утвержден", followed by InputFingerprint::ChangedMark when the inputs changed after the run), RUNUSR,
// RUNTM (who ran it, when), APUSR, APTM (who approved it, when), STS (1: approved).
// HOURS are all the hours the calculation put on its services: the hours loaded on them (rschu) and the
// hours distributed to them (rskpur). SUMMA are its costs on the services: the direct costs (rszatrz) and
// the shares of the common costs (rszatrr). Both are null for a calculation without results. The run
// stores them (recordRun), so that the list reads one row per calculation.
extern const QString ListSql;

// A calculation as the journal names it: its number and period.
struct Entry {
    int npp = 0;
    QDate fd1;
    QDate fd2;
};

// "01.12.2026–31.12.2026"; an end not stored stays empty.
QString periodText(const QDate& fd1, const QDate& fd2);
// "№ 3 за 01.12.2026–31.12.2026"
QString title(const Entry& entry);

// The calculations in the journal, by number.
QList<Entry> entries(const QSqlDatabase& db);

// Whether calculation `npp` is in the journal.
bool contains(const QSqlDatabase& db, int npp);

// The last day of calculation `npp`'s period as stored; invalid when there is no such calculation.
QDate periodEnd(const QSqlDatabase& db, int npp);

// Why a new calculation is refused when the journal holds the largest number there is (2147483647).
inline const QString NoNumberLeft = QStringLiteral(
    "Новый расчет не записан: в журнале уже есть расчет с наибольшим возможным номером "
    "2147483647, следующего номера нет. Удалите его или запустите расчет под свободным номером");

// The number a new calculation is offered: the largest in the journal + 1, 1 for an empty journal, 0 when
// the journal holds the largest number there is (a run of number 0 is then refused with NoNumberLeft).
int nextNumber(const QSqlDatabase& db);

// Deletes calculation `npp` and all its result rows in one transaction; throws DbError, or KovError for an
// approved calculation (nothing is deleted then).
void remove(QSqlDatabase db, int npp);

// Inside a run's transaction. Writes the journal row of the request and returns the number used: an
// existing calculation gets its period updated (its row is written again if it went meanwhile); a new
// one takes the requested number (the next one when it is 0), or the next free one when the journal holds
// it by now. Throws KovError(NoNumberLeft), writing nothing, when that next number would be past
// 2147483647.
int writeRow(const QSqlDatabase& db, const CalcRequest& request);

// Inside a run's transaction, once its results are written: notes who ran calculation `npp` (the user its
// connection declared), when, the fingerprint of the inputs it used and the totals the journal lists.
void recordRun(const QSqlDatabase& db, int npp, const QString& fingerprint);

// Whether any of the six result tables holds rows of `npp`.
bool hasResults(const QSqlDatabase& db, int npp);

// Inside a run's transaction: deletes the result rows of `npp` from the six result tables.
void clearResults(const QSqlDatabase& db, int npp);

} // namespace CalcJournal
