/*
 * Keeps the volumes, fee and coefficients that each service has in a calculation, and moves them
 * between the nrmvol table, the volumes window and a workbook. Reading goes through one fixed
 * column list and one row converter. Both ways of filling a calculation, copying from an earlier
 * one and importing a workbook, only gather rows and hand them to write(), which does the checking
 * and storing. An absent volume stays distinct from a volume of 0 on the whole path.
 */
#include "engine/norm/NormativeVolumes.h"

#include "engine/audit/CalcApproval.h"

#include "engine/calc/ReportData.h"
#include "engine/core/Db.h"
#include "engine/io/WorkbookReader.h"

#include <QSet>

#include <map>

namespace NormativeVolumes {
namespace {
// The order is a contract: fromRow() reads these columns by position, and the insert in write()
// lists its placeholders in the same order after npp. Adding or moving a column means changing all
// three, and the update statement as well when a column is added.
const QString Columns = QStringLiteral("usl, unm, okei, regnum, volf, volp, fee, kotr, kter");

std::optional<double> optionalNumber(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// The reverse of optionalNumber(): an empty optional becomes a null that still carries the type
// Double, so the bound parameter has a type even without a value.
QVariant nullable(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// Text of spaces only is stored as null, and other text is stored trimmed. On reading, a null
// becomes an empty QString again.
QVariant nullableText(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(trimmed);
}

ServiceVolume fromRow(const QSqlQuery& q) {
    ServiceVolume v;
    v.usl = q.value(0).toInt();
    v.unit = q.value(1).toString();
    v.okei = q.value(2).toString();
    v.registry = q.value(3).toString();
    v.actual = optionalNumber(q.value(4));
    v.planned = optionalNumber(q.value(5));
    v.fee = q.value(6).toDouble();
    v.kSector = q.value(7).toDouble();
    v.kTerritory = q.value(8).toDouble();
    return v;
}

// Throws at the first broken rule, with the service number in front of the message. It touches no
// data, so write() can run it over the whole batch before the first statement that changes a row.
void checkRow(const ServiceVolume& v, const QSet<int>& services) {
    const QString where = QStringLiteral("Услуга %1: ").arg(v.usl);
    if (!services.contains(v.usl))
        throw KovError(where + QStringLiteral("нет такой услуги расчета"));
    // An absent volume passes. For a given one, the negated comparison refuses NaN as well as
    // negative numbers, and the checks below are written the same way for that reason.
    if (v.actual && !(*v.actual >= 0))
        throw KovError(where + QStringLiteral("фактический объем не может быть меньше 0"));
    if (v.planned && !(*v.planned >= 0))
        throw KovError(where + QStringLiteral("плановый объем не может быть меньше 0"));
    if (!(v.fee >= 0))
        throw KovError(where + QStringLiteral("плата за единицу не может быть меньше 0"));
    // Zero is refused here although it is allowed for volumes and the fee: a neutral coefficient
    // is 1, not 0.
    if (!(v.kSector > 0) || !(v.kTerritory > 0))
        throw KovError(where + QStringLiteral("корректирующие коэффициенты должны быть больше 0"));
    // Lengths are measured after trimming because nullableText() trims before storing: a code of
    // 10 characters with a space after it still fits.
    if (v.unit.trimmed().size() > 100 || v.okei.trimmed().size() > 10 || v.registry.trimmed().size() > 30)
        throw KovError(where + QStringLiteral("слишком длинный текст (единица до 100 знаков, код ОКЕИ до 10, "
                                              "реестровый номер до 30)"));
}

void requireCalculation(const QSqlDatabase& db, int npp) {
    if (!scalar(db, QStringLiteral("select npp from rsjrn where npp=:npp"), {{"npp", npp}}).isValid())
        throw CalculationMissing(npp);
}

// Tells an empty cell from a typed 0, so that readWorkbook() can put its own default in place of
// the empty one only. Text that is not empty goes to number(), which does the refusing.
std::optional<double> optionalCell(const SheetValues& sheet, int row, int column) {
    if (sheet.text(row, column).isEmpty())
        return std::nullopt;
    return sheet.number(row, column);
}
} // namespace

std::vector<ServiceVolume> read(const QSqlDatabase& db, int npp) {
    QSqlQuery q = runQuery(
        db, QStringLiteral("select %1 from nrmvol where npp=:npp order by usl").arg(Columns), {{"npp", npp}});
    std::vector<ServiceVolume> rows;
    while (nextRow(q))
        rows.push_back(fromRow(q));
    return rows;
}

std::optional<ServiceVolume> find(const QSqlDatabase& db, int npp, int usl) {
    QSqlQuery q =
        runQuery(db, QStringLiteral("select %1 from nrmvol where npp=:npp and usl=:usl").arg(Columns),
                 {{"npp", npp}, {"usl", usl}});
    if (nextRow(q))
        return fromRow(q);
    return std::nullopt;
}

// Driven by the list of services, not by the stored rows: a service without a row still gets a
// line, while a stored row whose service is no longer in spruslz gets none.
std::vector<VolumeLine> lines(const QSqlDatabase& db, int npp) {
    // One transaction spans both queries, the stored volumes and the service list.
    TransactionScope tx(db);
    std::map<int, ServiceVolume> stored;
    for (const ServiceVolume& v : read(db, npp))
        stored[v.usl] = v;
    std::vector<VolumeLine> result;
    QSqlQuery q = runQuery(db, QStringLiteral("select usl, nmkl, kodkl from spruslz order by usl"));
    while (nextRow(q)) {
        VolumeLine line;
        line.volume.usl = q.value(0).toInt();
        line.name = q.value(1).toString().trimmed();
        line.classifierCode = q.value(2).toString().trimmed();
        const auto found = stored.find(line.volume.usl);
        if (found != stored.end()) {
            // Replaces the whole volume, the service number included; that is harmless because the
            // map is keyed by the same number.
            line.volume = found->second;
            line.stored = true;
        }
        result.push_back(line);
    }
    tx.commit();
    return result;
}

void write(const QSqlDatabase& db, int npp, const std::vector<ServiceVolume>& rows) {
    TransactionScope tx(db);
    requireCalculation(db, npp);
    // Runs before the rows are looked at, so a calculation that may not be changed is refused even
    // when the list of rows is empty.
    CalcApproval::ensureDraft(db, npp);
    // The known services are fetched once into a set, so checking a batch costs one query and not
    // one for each row.
    QSet<int> services;
    QSqlQuery known = runQuery(db, QStringLiteral("select usl from spruslz"));
    while (nextRow(known))
        services.insert(known.value(0).toInt());
    for (const ServiceVolume& v : rows)
        checkRow(v, services);

    QSqlQuery update =
        prepareQuery(db, QStringLiteral("update nrmvol set unm=:unm, okei=:okei, regnum=:regnum, "
                                        "volf=:volf, volp=:volp, fee=:fee, kotr=:kotr, kter=:kter "
                                        "where npp=:npp and usl=:usl"));
    QSqlQuery insert =
        prepareQuery(db, QStringLiteral("insert into nrmvol (npp, %1) values (:npp, :usl, :unm, "
                                        ":okei, :regnum, :volf, :volp, :fee, :kotr, :kter)")
                             .arg(Columns));
    for (const ServiceVolume& v : rows) {
        // Both statements use the same placeholder names, so one loop binds them alike. The insert
        // is bound even when the update turns out to be enough, and each row overwrites the values
        // bound for the row before.
        for (QSqlQuery* q : {&update, &insert}) {
            q->bindValue(QStringLiteral(":npp"), npp);
            q->bindValue(QStringLiteral(":usl"), v.usl);
            q->bindValue(QStringLiteral(":unm"), nullableText(v.unit));
            q->bindValue(QStringLiteral(":okei"), nullableText(v.okei));
            q->bindValue(QStringLiteral(":regnum"), nullableText(v.registry));
            q->bindValue(QStringLiteral(":volf"), nullable(v.actual));
            q->bindValue(QStringLiteral(":volp"), nullable(v.planned));
            q->bindValue(QStringLiteral(":fee"), v.fee);
            q->bindValue(QStringLiteral(":kotr"), v.kSector);
            q->bindValue(QStringLiteral(":kter"), v.kTerritory);
        }
        execQuery(update);
        // No row touched means the service has none yet in this calculation, so it is inserted. If
        // a service comes twice in the list, the second pass updates what the first one inserted,
        // and the later values stay.
        if (update.numRowsAffected() == 0)
            execQuery(insert);
    }
    tx.commit();
}

// Fills gaps only and does not overwrite what the calculation already has. If services 1 and 2 are
// stored for calculation 7 and calculation 5 holds 1, 2 and 3, only service 3 is copied and 5 is
// returned. The result is the source's number, not a count, and it is returned even when nothing
// needed copying.
int copyFromPrevious(const QSqlDatabase& db, int npp) {
    TransactionScope tx(db);
    requireCalculation(db, npp);
    const QVariant previous =
        scalar(db, QStringLiteral("select max(npp) from nrmvol where npp<:npp"), {{"npp", npp}});
    // max() over no rows still yields one row holding null, so this is the usual sign that there
    // is no earlier calculation. The return comes before write(), so the draft check is not made
    // in this case.
    if (previous.isNull() || !previous.isValid()) {
        tx.commit();
        return 0;
    }
    QSet<int> present;
    for (const ServiceVolume& v : read(db, npp))
        present.insert(v.usl);
    // Services dropped from spruslz since the earlier calculation are filtered out here; passed
    // on, a single one would make checkRow() refuse the whole copy.
    QSet<int> services;
    QSqlQuery known = runQuery(db, QStringLiteral("select usl from spruslz"));
    while (nextRow(known))
        services.insert(known.value(0).toInt());
    std::vector<ServiceVolume> copied;
    for (const ServiceVolume& v : read(db, previous.toInt()))
        if (!present.contains(v.usl) && services.contains(v.usl))
            copied.push_back(v);
    write(db, npp, copied);
    tx.commit();
    return previous.toInt();
}

// The order must match the column numbers in readWorkbook(): the third heading, for example,
// belongs to column 3, the registry number.
QStringList workbookHeadings() {
    return {QStringLiteral("Код услуги"),
            QStringLiteral("Наименование услуги"),
            QStringLiteral("Реестровый номер"),
            QStringLiteral("Единица измерения"),
            QStringLiteral("Код ОКЕИ"),
            QStringLiteral("Объем фактический"),
            QStringLiteral("Объем плановый"),
            QStringLiteral("Плата за единицу"),
            QStringLiteral("Kотр"),
            QStringLiteral("Kтер")};
}

// Needs no database: it checks only the shape of the sheet and repeated services. Whether a
// service exists and its values are in range is left to checkRow().
std::vector<ServiceVolume> readWorkbook(const QString& path) {
    const WorkbookReader reader(path);
    const SheetValues sheet = reader.sheet(0);
    std::vector<ServiceVolume> rows;
    QSet<int> seen;
    for (int row = 2; row <= sheet.lastRow(); ++row) {
        if (sheet.text(row, 1).isEmpty())
            continue;
        ServiceVolume v;
        v.usl = sheet.wholeNumber(row, 1);
        // A repeated service is refused here because write() would accept it and silently keep the
        // later row.
        if (seen.contains(v.usl))
            throw KovError(
                QStringLiteral("%1: услуга %2 указана дважды (строка %3)").arg(path).arg(v.usl).arg(row));
        seen.insert(v.usl);
        v.registry = sheet.text(row, 3);
        v.unit = sheet.text(row, 4);
        v.okei = sheet.text(row, 5);
        v.actual = optionalCell(sheet, row, 6);
        v.planned = optionalCell(sheet, row, 7);
        v.fee = optionalCell(sheet, row, 8).value_or(0);
        // Only an empty cell becomes 1. A typed 0 stays 0 and is refused later by checkRow().
        v.kSector = optionalCell(sheet, row, 9).value_or(1);
        v.kTerritory = optionalCell(sheet, row, 10).value_or(1);
        rows.push_back(v);
    }
    return rows;
}

int importWorkbook(const QSqlDatabase& db, int npp, const QString& path) {
    // The workbook is read completely before the database is touched, so an unreadable cell stops
    // the import with no transaction opened.
    const std::vector<ServiceVolume> rows = readWorkbook(path);
    write(db, npp, rows);
    return int(rows.size());
}

} // namespace NormativeVolumes
