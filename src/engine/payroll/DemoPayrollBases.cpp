/*
 * Turns the demonstration database into two payroll base files and makes up one more month for
 * them, December, from November's rows and one new employee. readDemo collects the rows as typed
 * records, stage() packs them into tables and writes both files under temporary names, and place()
 * then gives them their final names, so no final name appears before both files are complete.
 * stage() also adds December's service hours to the database, in the transaction it reads in, and
 * refuses a folder that already holds either file before touching any data. write() runs both
 * steps in a row.
 */
#include "engine/payroll/DemoPayrollBases.h"

#include "engine/core/Db.h"
#include "engine/core/KovError.h"
#include "engine/core/WholeFileWriter.h"
#include "engine/payroll/PayrollBaseWriter.h"
#include "engine/payroll/PayrollLayouts.h"
#include "engine/payroll/PayrollRecord.h"
#include "engine/platform/FileReplace.h"
#include "engine/platform/ShutdownSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace {
// The ratio of the two norms turns November hours into December hours, rounded to whole hours: 159
// become 176, and 80 become 88.55, so 89.
constexpr double NovemberNorm = 159;
constexpr double DecemberNorm = 176;
constexpr quint8 WorkedTime = 4; // the only kind of time record the imports take
constexpr quint8 MainJob = 0xCA; // a kind code of "zpls" that gives k = 1
constexpr quint8 OtherJob = 0x01;

const QDate November(2026, 11, 1);

// A text as the payroll system can store it: code page 866 lacks the typographic quotes and dashes of
// the demo's names, so they become their plain forms; the text is cut to the field's width.
QString oemText(const QString& text, int width) {
    // Each character is replaced by exactly one other, so the cut at the end falls where it would
    // in the original text. A name in « » comes out in straight quotes, and a character without a
    // plain form here becomes a question mark.
    QString plain;
    for (const QChar c : text) {
        bool ok = false;
        unicodeToOem(QString(c), &ok);
        if (ok)
            plain += c;
        else if (c == QChar(0x00AB) || c == QChar(0x00BB) || c == QChar(0x201C) || c == QChar(0x201D))
            plain += QLatin1Char('"');
        else if (c == QChar(0x2013) || c == QChar(0x2014))
            plain += QLatin1Char('-');
        else
            plain += QLatin1Char('?');
    }
    return plain.left(width);
}

PackedDate packed(const QDate& date) {
    return PackedDate::pack(date);
}

// The same day one month on, for dates of November moved to December.
QDate toDecember(const QDate& date) {
    // 30 November becomes 30 December. A date before November, such as that of an accrual for an
    // earlier month, stays as it is, and so does an invalid one.
    return date.isValid() && date >= November && date < DemoPayroll::NewMonth ? date.addMonths(1) : date;
}

// Rounds because a plain cast would cut off binary fractions: 0.29 * 100 is slightly below 29 and
// would give 28.
qint32 hundredths(double hours) {
    return static_cast<qint32>(std::llround(hours * 100));
}

// One list per table of the files. stage() puts zpfin and zpkd into the reference file and the
// others into the payroll file.
struct Bases {
    std::vector<KdrkpnRecord> kdrkpn;
    std::vector<ZpfinRecord> zpfin;
    std::vector<ZpkdRecord> zpkd;
    std::vector<ZpzpRecord> zpzp;
    std::vector<ZpzpfiRecord> zpzpfi;
    std::vector<ZpmtRecord> zpmt;
    std::vector<ZpmtpRecord> zpmtp;
    std::vector<ZplsRecord> zpls;
    std::vector<ZplsfiRecord> zplsfi;
};

// One accrual line as "zpzp" (service 100) or "zpzpfi" (services 1..11, and 101 whose days are the source
// byte).
void addAccrual(Bases& b, const QSqlQuery& q, const QDate& fd, const QDate& fd1) {
    // The column numbers follow the select on zpusl in readDemo and change with it. Columns 1 and
    // 7, the dates, come as parameters instead, so that one row can be added a second time under
    // December.
    const int usl = q.value(2).toInt();
    const auto kp = static_cast<quint16>(q.value(0).toInt());
    const auto kod = static_cast<quint8>(q.value(3).toInt());
    const auto knu = static_cast<quint8>(q.value(4).toInt());
    const auto np = static_cast<quint16>(q.value(5).toInt());
    const auto sob = static_cast<quint8>(q.value(6).toInt());
    const auto kd = static_cast<quint16>(q.value(8).toInt());
    const double summa = q.value(9).toDouble();
    if (usl == 100) {
        b.zpzp.push_back({kp, packed(fd), kod, knu, np, sob, packed(fd1), kd, summa});
        return;
    }
    // Service 3 gives source 3, while service 101 with 12 in days gives source 12.
    const auto source = static_cast<quint8>(usl == 101 ? q.value(10).toInt() : usl);
    b.zpzpfi.push_back({kp, packed(fd), kod, knu, np, sob, packed(fd1), kd, source, summa});
}

// Only reads the database; the rows of employee 145 are written out by hand. They must agree
// across the lists: position 13 in the accrual, zpls and zplsfi, and service 2 in the accrual and
// zplsfi. The number must also be free in otzkpn, or two employees would share it.
Bases readDemo(const QSqlDatabase& db) {
    Bases b;
    QSqlQuery q = runQuery(db, QStringLiteral("select kp,owner,tn,sname,fname from otzkpn order by kp"));
    while (nextRow(q))
        b.kdrkpn.push_back({static_cast<quint16>(q.value(0).toInt()),
                            static_cast<quint16>(q.value(1).toInt()), q.value(2).toInt(),
                            oemText(q.value(3).toString(), 40), oemText(q.value(4).toString(), 160)});
    // The employee hired on 1 December.
    b.kdrkpn.push_back(
        {145, 9, 1110, QStringLiteral("Белова А.Д."), QStringLiteral("Белова Анна Дмитриевна")});

    q = runQuery(db, QStringLiteral("select usl,nm,prb from sprusl where usl<12 order by usl"));
    while (nextRow(q))
        b.zpfin.push_back({static_cast<quint8>(q.value(0).toInt()), oemText(q.value(1).toString(), 29),
                           static_cast<qint8>(q.value(2).toInt())});
    // The initial import adds position 999 itself.
    q = runQuery(db, QStringLiteral("select kd,nm from sprkd where kd<>999 order by kd"));
    while (nextRow(q))
        b.zpkd.push_back({static_cast<quint16>(q.value(0).toInt()), oemText(q.value(1).toString(), 40)});

    // Accruals: the three months as they are, November once more as December.
    q = runQuery(db, QStringLiteral("select kp,fd,usl,kod,knu,np,sob,fd1,kd,summa,days from zpusl "
                                    "order by fd,kp,usl"));
    while (nextRow(q)) {
        const QDate fd = q.value(1).toDate();
        const QDate fd1 = q.value(7).toDate();
        addAccrual(b, q, fd, fd1);
        // The amount is repeated unchanged; only hours are scaled to December's norm.
        if (fd == November)
            addAccrual(b, q, DemoPayroll::NewMonth, toDecember(fd1));
    }
    const QDate december = DemoPayroll::NewMonth;
    b.zpzpfi.push_back({145, packed(december), 1, 0, 0, 0, packed(december), 13, 2, 21000.00});

    // Payroll hours: the total (101) and the second time table (102); December's scaled to its norm.
    q = runQuery(db, QStringLiteral("select kp,fd,usl,hoursd from mtusl where usl in (101,102) and hoursd<>0 "
                                    "order by fd,kp,usl"));
    while (nextRow(q)) {
        const auto kp = static_cast<quint16>(q.value(0).toInt());
        const QDate fd = q.value(1).toDate();
        const int usl = q.value(2).toInt();
        const double hours = q.value(3).toDouble();
        // A row yields one month, or two when it is November's, so December's entries follow their
        // November ones instead of forming a block at the end.
        QList<std::pair<QDate, double>> months{{fd, hours}};
        if (fd == November)
            months.append({december, std::round(hours * DecemberNorm / NovemberNorm)});
        for (const auto& [month, h] : months) {
            // The query lets only 101 and 102 through, so the other branch means 102. The two
            // records begin differently: employee then month in zpmt, month then employee in
            // zpmtp.
            if (usl == 101)
                b.zpmt.push_back({kp, packed(month), WorkedTime, hundredths(h)});
            else
                b.zpmtp.push_back({packed(month), kp, WorkedTime, hundredths(h)});
        }
    }
    b.zpmt.push_back({145, packed(december), WorkedTime, hundredths(DecemberNorm)});

    // Positions of the assignments: per employee and month in "zpls", per service in "zplsfi".
    q = runQuery(db, QStringLiteral("select kp,fd,usl,k,kd from lsusl order by fd,kp,usl"));
    // lsusl has a row per service, but zpls takes one per employee and month. Rows come ordered by
    // service, so the lowest service number supplies the position and the kind: an employee with
    // services 2 and 5 gets one zpls row, from service 2, and two zplsfi rows.
    QSet<QPair<int, QDate>> monthsSeen;
    while (nextRow(q)) {
        const auto kp = static_cast<quint16>(q.value(0).toInt());
        const QDate fd = q.value(1).toDate();
        const int usl = q.value(2).toInt();
        // Only 2 in column k marks the other job; any other value counts as the main one.
        const quint8 kind = q.value(3).toInt() == 2 ? OtherJob : MainJob;
        const auto kd = static_cast<quint16>(q.value(4).toInt());
        QList<QDate> months{fd};
        if (fd == November)
            months.append(december);
        for (const QDate& month : months) {
            if (!monthsSeen.contains({kp, month})) {
                monthsSeen.insert({kp, month});
                b.zpls.push_back({kp, packed(month), kd, kind});
            }
            // Services from 12 up get no zplsfi row, though they can still supply the zpls row
            // above.
            if (usl < 12)
                b.zplsfi.push_back({kp, packed(month), static_cast<quint8>(usl), kd});
        }
    }
    b.zpls.push_back({145, packed(december), 13, MainJob});
    b.zplsfi.push_back({145, packed(december), 2, 13});
    return b;
}

// The core staff's December hours by service: November's, scaled to December's norm.
void addDecemberServiceHours(const QSqlDatabase& db) {
    // The loop inserts into the table it is reading. The filter on November keeps the new December
    // rows out of the selection, and usl below 100 leaves out the totals 101 and 102, which
    // readDemo scales for the files.
    QSqlQuery q = runQuery(db,
                           QStringLiteral("select kp,usl,hoursd from mtusl where fd=:fd and usl<100 "
                                          "and hoursd>0 order by kp,usl"),
                           {{"fd", November}});
    QSqlQuery insert = prepareQuery(db, QStringLiteral("insert into mtusl (kp,fd,usl,hoursd) "
                                                       "values(:kp,:fd,:usl,:hoursd)"));
    while (nextRow(q)) {
        insert.bindValue(QStringLiteral(":kp"), q.value(0));
        insert.bindValue(QStringLiteral(":fd"), DemoPayroll::NewMonth);
        insert.bindValue(QStringLiteral(":usl"), q.value(1));
        insert.bindValue(QStringLiteral(":hoursd"),
                         std::round(q.value(2).toDouble() * DecemberNorm / NovemberNorm));
        execQuery(insert);
    }
}
} // namespace

namespace DemoPayroll {

// A finished file waiting under a temporary name, which is removed with this object whether or not
// it was placed. The parts are held by unique_ptr, so moving a StagedBases leaves each part, and
// the name its guard points to, where it is.
struct StagedBases::Part {
    QString target;
    QByteArray name; // the part's file; outlives its cleanup guard
    std::optional<ShutdownCleanupGuard> guard;

    // The temporary name is the target's plus the process id and ".part", so two running programs
    // do not share one. It lies in the target's folder because a hard link cannot cross file
    // systems.
    Part(const QString& finalPath, const QByteArray& bytes)
        : target(finalPath), name(QFile::encodeName(finalPath) + '.' +
                                  QByteArray::number(QCoreApplication::applicationPid()) + ".part") {
        // Registered before the first byte is written, so that a shutdown during the writing also
        // finds the name to remove.
        guard.emplace(removeFileCleanup, name.data());
        WholeFileWriter::write(QFile::decodeName(name), bytes);
    }
    ~Part() {
        // The guard holds a bare pointer into name, so it is released while name still exists.
        // After a successful place() the removal takes away only the second name, and the data
        // stays under the target.
        guard.reset();
        QFile::remove(QFile::decodeName(name));
    }
};

// Defined here and not in the class because unique_ptr needs the complete Part to destroy it.
StagedBases::StagedBases() = default;
StagedBases::StagedBases(StagedBases&&) noexcept = default;
StagedBases& StagedBases::operator=(StagedBases&&) noexcept = default;
StagedBases::~StagedBases() = default;

namespace {
[[noreturn]] void throwExists(const QString& file) {
    throw KovError(QStringLiteral("Файл %1 уже существует: демонстрационные базы зарплаты не записываются "
                                  "поверх него")
                       .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
}
} // namespace

// Must follow a successful stage(). After success the list is empty, so a second call does
// nothing; after a failure the parts stay until the object is destroyed.
void StagedBases::place() {
    QStringList placed;
    for (const std::unique_ptr<Part>& part : parts_) {
        // A hard link never replaces what is there; the part's own name then goes.
        const FileReplace::Result linked =
            FileReplace::linkToFreeName(QFile::decodeName(part->name), part->target);
        if (!linked.placed()) {
            // Both files or neither: the one already placed is this run's own.
            for (const QString& name : placed)
                QFile::remove(name);
            if (linked.outcome == FileReplace::Outcome::TargetTaken)
                throwExists(part->target);
            throw KovError(QStringLiteral("Не удалось записать файл %1: %2")
                               .arg(QDir::toNativeSeparators(part->target), linked.reason));
        }
        placed << part->target;
    }
    parts_.clear(); // removes the parts' names
}

void refuseExisting(const QString& folder) {
    const QDir dir(folder);
    // exists() follows links and reports false for a link whose target is gone, so the link itself
    // is tested as well. This is the early check; the hard link in place() still refuses a file
    // that appears later.
    for (const QString& name : {PayrollFile, ReferenceFile})
        if (QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink())
            throwExists(dir.filePath(name));
}

// The order matters: a refusal comes before the transaction, and the files are written before the
// commit, so a failed write never reaches the commit. If the commit itself throws, the destruction
// of staged removes both temporary files. On return the December hours are already committed,
// while the files still wait for place().
StagedBases stage(const QSqlDatabase& db, const QString& folder) {
    refuseExisting(folder);
    TransactionScope transaction(db);
    const Bases b = readDemo(db);
    const std::vector<SpuuRecord> spuu{{SpuuRecord::ActualityKey, packed(Actuality)}};
    const std::vector<PayrollTableData> payroll{
        payrollTable(spuu),   payrollTable(b.kdrkpn), payrollTable(b.zpzp), payrollTable(b.zpzpfi),
        payrollTable(b.zpmt), payrollTable(b.zpmtp),  payrollTable(b.zpls), payrollTable(b.zplsfi)};
    const std::vector<PayrollTableData> reference{payrollTable(b.zpfin), payrollTable(b.zpkd)};
    addDecemberServiceHours(db);
    const QDir dir(folder);
    StagedBases staged;
    staged.parts_.push_back(
        std::make_unique<StagedBases::Part>(dir.filePath(PayrollFile), PayrollBaseWriter::toBytes(payroll)));
    staged.parts_.push_back(std::make_unique<StagedBases::Part>(dir.filePath(ReferenceFile),
                                                                PayrollBaseWriter::toBytes(reference)));
    transaction.commit();
    return staged;
}

void write(const QSqlDatabase& db, const QString& folder) {
    stage(db, folder).place();
}

QString folderFor(const ConnectionConfig& config) {
    // An empty server means that the database is a local file, and the bases go beside it:
    // /data/demo.db gives /data. Otherwise the path belongs to the server, so the program's own
    // folder is used.
    if (config.server.isEmpty())
        return QFileInfo(config.database).absolutePath();
    return QCoreApplication::applicationDirPath();
}

} // namespace DemoPayroll
