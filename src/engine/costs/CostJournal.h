#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// The expense lines loaded from the accounting workbooks (zatr1c), as the cost journal lists them.
namespace CostJournal {

// The lines of the months from :fd to :fd2 (both dates included), all source kinds together, with the
// names of their service, article and material: USL, NUSL, KOSG, NST, NTMC, SUMMA, VOL (null where the
// line has no volume: none stored, or 0), KIND (the source kind as the workbook's name begins: "ПР", "ОБ"
// or "НА"); by month, KOSGU code, service.
extern const QString LinesSql;

// The parameters of LinesSql for the period from `from` to `to`. A period with a date missing holds no
// line: it is bound as one that ends before it starts (a null date would reach the database as a zero
// date).
QVariantMap periodParams(const QDate& from, const QDate& to);

// The latest month loaded; an invalid date when nothing is loaded yet. Throws DbError.
QDate latestMonth(const QSqlDatabase& db);

} // namespace CostJournal
