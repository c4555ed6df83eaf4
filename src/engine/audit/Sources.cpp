#include "engine/audit/Sources.h"

#include "engine/core/Db.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

namespace {
constexpr int CommonService = 100;
constexpr int PayrollTotalService = 101;

struct Period {
    QDate fd1, fd2;
};

Period periodOf(const QSqlDatabase& db, int npp) {
    QSqlQuery q = runQuery(db, QStringLiteral("select fd1, fd2 from rsjrn where npp=:npp"), {{"npp", npp}});
    if (!nextRow(q))
        throw KovError(QStringLiteral("Расчета № %1 нет в журнале расчетов").arg(npp));
    return {q.value(0).toDate(), q.value(1).toDate()};
}

// The cost lines of the period that the run reads (kind of activity 4, a service mapped to a calculation
// service or to the common costs), each with its recorded rows; a line without rows comes once, with its
// own amount. `filter` narrows them to one key.
const QString SourceRowsSql = QStringLiteral(
    "select c.kodzp, z.kosg, z.kodst, z.kodmat, z.fd, z.kodr, s.fname, s.sheet, s.nrow, "
    "coalesce(s.summa, z.summa), coalesce(s.vol, z.vol) "
    "from zatr1c z join spruslc c on c.kodusl = z.usl "
    "left join zatsrc s on s.fd = z.fd and s.kodr = z.kodr and s.usl = z.usl and s.kosg = z.kosg "
    "and s.kvd = z.kvd and s.kodst = z.kodst and s.kodmat = z.kodmat "
    "where z.fd >= :fd1 and z.fd <= :fd2 and z.kvd = 4 and c.kodzp > 0 and c.kodzp <= 100 %1 "
    "order by z.fd, z.kodr, z.usl, s.nrow");
const QString OneKeyFilter =
    QStringLiteral("and c.kodzp = :kodzp and z.kosg = :kosg and z.kodst = :kodst and z.kodmat = :kodmat");

// The key sources are grouped by: the calculation service (100 for the common lines) and the line's key.
using SourceKey = std::tuple<int, int, int, int>;

SourceKey sourceKeyOf(const Sources::CostRowKey& key) {
    const int service = key.kind == Sources::CostKind::Direct ? key.usl : CommonService;
    return {service, key.kosg, key.kodst, key.kodmat};
}

std::map<SourceKey, std::vector<Sources::CostSourceLine>> groupSourceRows(QSqlQuery& q) {
    std::map<SourceKey, std::vector<Sources::CostSourceLine>> grouped;
    while (nextRow(q)) {
        Sources::CostSourceLine line;
        line.month = q.value(4).toDate();
        line.kodr = q.value(5).toInt();
        if (!q.isNull(8)) {
            line.file = q.value(6).toString();
            line.sheet = q.value(7).toString();
            line.row = q.value(8).toInt();
        }
        line.rowKopecks = Sources::kopecksOf(q.value(9).toDouble());
        line.vol = q.value(10).toDouble();
        grouped[{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()}].push_back(
            std::move(line));
    }
    return grouped;
}

// Splits `share` over the rows in proportion to their own amounts: each row gets its proportion rounded
// down, and the kopecks left go one by one to the rows whose proportion lost most, so that the parts add
// up to the share exactly.
void allocateShare(std::vector<Sources::CostSourceLine>& lines, qint64 share) {
    if (lines.empty())
        return;
    const qint64 whole = std::accumulate(lines.begin(), lines.end(), qint64(0),
                                         [](qint64 sum, const auto& l) { return sum + l.rowKopecks; });
    if (whole == 0) {
        for (auto& l : lines)
            l.kopecks = 0;
        lines.front().kopecks = share;
        return;
    }
    const double ratio = double(share) / double(whole);
    std::vector<double> lost(lines.size());
    qint64 given = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const double exact = double(lines[i].rowKopecks) * ratio;
        lines[i].kopecks = qint64(std::floor(exact));
        lost[i] = exact - double(lines[i].kopecks);
        given += lines[i].kopecks;
    }
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lost[a] > lost[b]; });
    for (qint64 left = share - given, i = 0; left != 0; ++i) {
        const qint64 step = left > 0 ? 1 : -1;
        // When fewer kopecks are left than there are rows, the rows that lost most get them; a difference
        // larger than that (rounding of a very long sheet) goes round again.
        Sources::CostSourceLine& line = lines[order[size_t(i) % order.size()]];
        line.kopecks += step;
        left -= step;
    }
}

Sources::CostSources sourcesOf(const Sources::CostRowKey& key, qint64 kopecks,
                               std::vector<Sources::CostSourceLine> lines) {
    Sources::CostSources result{key, kopecks, std::move(lines)};
    if (key.kind == Sources::CostKind::Distributed && key.usl != CommonService) {
        allocateShare(result.lines, kopecks);
    } else {
        for (auto& l : result.lines)
            l.kopecks = l.rowKopecks;
    }
    return result;
}

const char* tableOf(Sources::CostKind kind) {
    return kind == Sources::CostKind::Direct ? "rszatrz" : "rszatrr";
}

// The cost rows of a calculation with their amounts, in the order of the reports.
std::vector<std::pair<Sources::CostRowKey, qint64>> costRows(const QSqlDatabase& db, int npp,
                                                             Sources::CostKind kind) {
    QSqlQuery q = runQuery(db,
                           QStringLiteral("select usl, kosg, kodst, kodmat, summa from %1 where npp=:npp "
                                          "order by kosg, kodst, kodmat, usl")
                               .arg(QLatin1String(tableOf(kind))),
                           {{"npp", npp}});
    std::vector<std::pair<Sources::CostRowKey, qint64>> rows;
    while (nextRow(q))
        rows.push_back(
            {{kind, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()},
             Sources::kopecksOf(q.value(4).toDouble())});
    return rows;
}

// --- Hours ---

struct LogEntry {
    qint64 id = 0;
    QDateTime time;
    QString user;
    QString kind;
    QString what;
    QString after;
};

QString monthText(const QDate& month) {
    return month.toString(QStringLiteral("MM.yyyy"));
}

QString whenText(const LogEntry& e) {
    return e.time.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

// The payroll imports that wrote `month`: of that month alone, or a first import over a range holding it.
bool importCovers(const LogEntry& e, const QDate& month) {
    if (e.what == QStringLiteral("зарплата за месяц ") + monthText(month))
        return true;
    static const QRegularExpression range(QStringLiteral("^зарплата, первоначальный импорт "
                                                         "(\\d{2})\\.(\\d{4})\\D(\\d{2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = range.match(e.what);
    if (!m.hasMatch())
        return false;
    const QDate from(m.captured(2).toInt(), m.captured(1).toInt(), 1);
    const QDate to(m.captured(4).toInt(), m.captured(3).toInt(), 1);
    return month >= from && month <= to;
}

bool isFirstImport(const LogEntry& e) {
    return e.what.startsWith(QStringLiteral("зарплата, первоначальный импорт"));
}

// What wrote an hours row. The monthly import rewrites the payroll's total (101) and writes the hours to
// distribute (100) only where the month has none, so a user's entry stays until a first import, which
// replaces every row.
QString originOf(const std::vector<LogEntry>& log, int kp, const QDate& month, int usl) {
    const QString rowName =
        QStringLiteral("сотрудник %1, месяц %2, услуга %3").arg(kp).arg(monthText(month)).arg(usl);
    const LogEntry* entered = nullptr;
    const LogEntry* imported = nullptr;
    const LogEntry* firstImport = nullptr;
    for (const LogEntry& e : log) {
        if (e.kind == QStringLiteral("часы")) {
            if (e.what == rowName)
                entered = e.after.isEmpty() ? nullptr : &e;
        } else if (importCovers(e, month)) {
            imported = &e;
            if (isFirstImport(e))
                firstImport = &e;
        }
    }
    const bool userKept =
        entered && usl != PayrollTotalService && (!firstImport || entered->id > firstImport->id);
    if (userKept)
        return QStringLiteral("введено пользователем %1 %2").arg(entered->user, whenText(*entered));
    if (imported)
        return QStringLiteral("загрузка зарплаты за %1 (%2, %3)")
            .arg(monthText(month), imported->user, whenText(*imported));
    return Sources::NotRecorded;
}
} // namespace

namespace Sources {

qint64 kopecksOf(double amount) {
    return qint64(std::llround(amount * 100));
}

QString CostSourceLine::where() const {
    if (!recorded())
        return NotRecorded;
    return QStringLiteral("%1, лист %2, строка %3").arg(file, sheet).arg(row);
}

qint64 CostSources::linesKopecks() const {
    return std::accumulate(lines.begin(), lines.end(), qint64(0),
                           [](qint64 sum, const CostSourceLine& l) { return sum + l.kopecks; });
}

CostSources ofCost(const QSqlDatabase& db, int npp, const CostRowKey& key) {
    TransactionScope tx(db);
    const Period period = periodOf(db, npp);
    const QVariant amount = scalar(
        db,
        QStringLiteral("select summa from %1 where npp=:npp and usl=:usl and "
                       "kosg=:kosg and kodst=:kodst and kodmat=:kodmat")
            .arg(QLatin1String(tableOf(key.kind))),
        {{"npp", npp}, {"usl", key.usl}, {"kosg", key.kosg}, {"kodst", key.kodst}, {"kodmat", key.kodmat}});
    const auto [service, kosg, kodst, kodmat] = sourceKeyOf(key);
    QSqlQuery q = runQuery(db, SourceRowsSql.arg(OneKeyFilter),
                           {{"fd1", period.fd1},
                            {"fd2", period.fd2},
                            {"kodzp", service},
                            {"kosg", kosg},
                            {"kodst", kodst},
                            {"kodmat", kodmat}});
    auto grouped = groupSourceRows(q);
    tx.commit();
    return sourcesOf(key, kopecksOf(amount.toDouble()), std::move(grouped[sourceKeyOf(key)]));
}

std::vector<CostSources> ofAllCosts(const QSqlDatabase& db, int npp) {
    TransactionScope tx(db);
    const Period period = periodOf(db, npp);
    QSqlQuery q = runQuery(db, SourceRowsSql.arg(QString()), {{"fd1", period.fd1}, {"fd2", period.fd2}});
    const auto grouped = groupSourceRows(q);
    std::vector<CostSources> result;
    for (const CostKind kind : {CostKind::Direct, CostKind::Distributed})
        for (const auto& [key, kopecks] : costRows(db, npp, kind)) {
            const auto found = grouped.find(sourceKeyOf(key));
            result.push_back(sourcesOf(
                key, kopecks, found == grouped.end() ? std::vector<CostSourceLine>{} : found->second));
        }
    tx.commit();
    return result;
}

qint64 HoursSources::accrualsKopecks() const {
    return std::accumulate(accruals.begin(), accruals.end(), qint64(0),
                           [](qint64 sum, const AccrualRow& a) { return sum + a.kopecks; });
}

HoursSources ofHours(const QSqlDatabase& db, int npp, int kp) {
    TransactionScope tx(db);
    const Period period = periodOf(db, npp);
    HoursSources result;
    result.kp = kp;
    result.employee =
        scalar(db, QStringLiteral("select sname from otzkpn where kp=:kp"), {{"kp", kp}}).toString();
    std::vector<LogEntry> log;
    QSqlQuery l = runQuery(
        db, QStringLiteral("select id, tm, usr, kind, what, aft from kov_hours_log(:kp, :fd1, :fd2)"),
        {{"kp", kp}, {"fd1", period.fd1}, {"fd2", period.fd2}});
    while (nextRow(l))
        log.push_back({l.value(0).toLongLong(), l.value(1).toDateTime(), l.value(2).toString(),
                       l.value(3).toString(), l.value(4).toString(), l.value(5).toString()});
    // Oldest first: the later of two entries of a row is what stands.
    std::sort(log.begin(), log.end(), [](const LogEntry& a, const LogEntry& b) { return a.id < b.id; });
    // "fd+0": the months are read through the employee's key. Offered the index over every employee's
    // months as well, the database would read most of it for a year's period (tens of ms, not one).
    QSqlQuery q = runQuery(db,
                           QStringLiteral("select fd, usl, hoursd from mtusl where kp=:kp and fd+0>=:fd1 and "
                                          "fd+0<=:fd2 order by fd, usl"),
                           {{"kp", kp}, {"fd1", period.fd1}, {"fd2", period.fd2}});
    while (nextRow(q)) {
        const QDate month = q.value(0).toDate();
        const int usl = q.value(1).toInt();
        result.rows.push_back({month, usl, q.value(2).toDouble(), originOf(log, kp, month, usl)});
    }
    QSqlQuery a =
        runQuery(db,
                 QStringLiteral("select fd, usl, kod, summa, srcf, srcr from zpusl where kp=:kp and "
                                "fd+0>=:fd1 and fd+0<=:fd2 order by fd, usl, kod, srcf, srcr"),
                 {{"kp", kp}, {"fd1", period.fd1}, {"fd2", period.fd2}});
    while (nextRow(a))
        result.accruals.push_back({a.value(0).toDate(), a.value(1).toInt(), a.value(2).toInt(),
                                   kopecksOf(a.value(3).toDouble()), a.value(4).toString(),
                                   a.value(5).toInt()});
    tx.commit();
    return result;
}

} // namespace Sources
