// The cost and hours reports of a calculation, read back from the written workbooks.
//
// The small calculation's two workbooks are compared cell by cell (values and formats) with the
// reference tables tests/data/reports/small-costs.txt and small-hours.txt. After a deliberate change of
// the layout, regenerate them and review the difference before committing:
//
//   KOV_UPDATE_REPORT_REFERENCES=1 ctest --test-dir BUILD -R test_reports
//
// (see tests/data/reports/README.md for the format of the tables).
#include "WorkbookSnapshot.h"
#include "support/FullDisk.h"
#include "support/KovctlProcess.h"
#include "support/TestDatabase.h"

#include "engine/calc/CostReport.h"
#include "engine/calc/HoursReport.h"
#include "engine/calc/ReportFile.h"
#include "engine/core/Db.h"
#include "engine/core/ProgramVersion.h"
#include "engine/core/SchemaVersion.h"

#include "engine/calc/ReportData.h"
#include "engine/io/Progress.h"
#include "engine/io/WorkbookModel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The second account of the tests that run as two accounts (nobody).
constexpr uid_t OtherAccount = 65534;
// Arguments that make this program, run as the second account, do one thing and end.
constexpr const char* ChildWritesReport = "--child-writes-report";
// Takes the path of the file to open as the next argument. The child ends with 0 if it could open
// the file and with 3 if it could not, so the parent learns the answer from the exit code.
constexpr const char* ChildReadsFile = "--child-reads-file";
// A mask, not an expected value. Tests AND it with a file's permissions and compare the result
// with the empty set, so the owner's own bits play no part and a single bit for group or others
// fails the check.
const QFile::Permissions AnyoneElse = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Sets an environment variable for as long as it lives.
class EnvironmentOverride {
public:
    // Members are initialized in the order they are declared, before the body runs, so had_ and
    // saved_ hold the state from before qputenv. Moving the save into the body after qputenv would
    // store the new value and restore nothing.
    EnvironmentOverride(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
        qputenv(name, QFile::encodeName(value));
    }
    // An unset variable and one set to an empty string both read as an empty array from qgetenv.
    // had_ tells them apart, so a variable that was not there is removed again instead of being
    // left behind empty.
    ~EnvironmentOverride() {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    // The pointer is kept as given and used again by the destructor, so the name must outlive the
    // object. The callers here pass string literals.
    const char* name_;
    bool had_;
    QByteArray saved_;
};

// Points into the source tree, not the build folder: an update run therefore rewrites the tables
// under version control, where the change can be compared.
const QString SourceReferences = QStringLiteral(KOV_SOURCE_DIR "/tests/data/reports/");
// The default period end of writeReport and the month of the small calculation's position rows.
// The two must stay the same month, or the position column of the hours report comes out empty.
const QDate March2019(2019, 3, 1);

// Result rows of calculations, written directly as a calculation run leaves them.
class ResultRows {
public:
    // QSqlDatabase is a handle to a named connection, so the copy kept here writes through the
    // caller's connection, and a transaction the caller has open on it covers these rows too.
    explicit ResultRows(QSqlDatabase db) : db_(std::move(db)) {}

    // Services become the columns of the reports, in the order of their codes and not of these
    // calls. Results on a code that was not entered here have no column of their own.
    void service(int usl, const QString& name) {
        run("insert into spruslz (usl, nmkl) values (:a, :b)", {{"a", usl}, {"b", name}});
    }
    // An article is found by the pair kosg and kodst together. A direct line whose pair is missing
    // still gets its row in the report, but without code, name or amounts (see
    // directLineWithoutArticle).
    void article(int kosg, int kodst, const QString& name) {
        run("insert into sprst (kosg, kodst, nm1) values (:a, :b, :c)",
            {{"a", kosg}, {"b", kodst}, {"c", name}});
    }
    // A common cost line (usl 100) and its shares per service.
    void common(int npp, int kosg, int kodst, int kodmat, double amount,
                const QList<QPair<int, double>>& shares) {
        // The line's own amount is stored under usl 100 and the shares beside it under their
        // service codes. Nothing checks that they add up: common(1, 223, 2, 0, 250.55, {{1,
        // 125.28}, {3, 125.27}}) simply writes three rows of rszatrr. Tests use that freedom to
        // write shares of services the list does not hold.
        costRow("rszatrr", npp, 100, kosg, kodst, kodmat, amount);
        for (const auto& [usl, share] : shares)
            costRow("rszatrr", npp, usl, kosg, kodst, kodmat, share);
    }
    // Unlike a common line, a direct line has no usl 100 row. That is why the column with the
    // line's own amount shows 0 on the direct sheet while the column before it shows the sum.
    void direct(int npp, int kosg, int kodst, int kodmat, const QList<QPair<int, double>>& amounts) {
        for (const auto& [usl, amount] : amounts)
            costRow("rszatrz", npp, usl, kosg, kodst, kodmat, amount);
    }
    // kp is the key that hours and positions refer to, while tn is the personnel number printed in
    // column B. The two differ in the tests so that a mix-up would show.
    void employee(int kp, int tn, const QString& name) {
        run("insert into otzkpn (kp, owner, tn, sname) values (:a, 1, :b, :c)",
            {{"a", kp}, {"b", tn}, {"c", name}});
    }
    void positionName(int kd, const QString& name) {
        run("insert into sprkd (kd, nm) values (:a, :b)", {{"a", kd}, {"b", name}});
    }
    // A service composition row of the month; kd null as the composition window adds them.
    void position(int kp, QDate month, int usl, const QVariant& kd) {
        // The position code comes as a QVariant so that a caller can pass a null, which an int
        // could not express.
        run("insert into lsusl (kp, fd, usl, k, kd) values (:a, :b, :c, 1, :d)",
            {{"a", kp}, {"b", month}, {"c", usl}, {"d", kd}});
    }
    // Hours to distribute go under usl 100, the distributed ones under their services. The report
    // compares both sides and colours the total when they differ, so `unassigned` has to equal the
    // sum of `hours` for an uncoloured row.
    void nonCore(int npp, int kp, double unassigned, const QList<QPair<int, double>>& hours) {
        hoursRow("rskpur", npp, kp, 100, unassigned);
        for (const auto& [usl, h] : hours)
            hoursRow("rskpur", npp, kp, usl, h);
    }
    // Core employees get no usl 100 row. With nothing to compare against, the core sheet shows the
    // sum of the services in both closing columns and is not coloured.
    void core(int npp, int kp, const QList<QPair<int, double>>& hours) {
        for (const auto& [usl, h] : hours)
            hoursRow("rskpuz", npp, kp, usl, h);
    }
    void organization(int korg, const QString& name) {
        run("insert into sprorg (korg, nm) values (:a, :b)", {{"a", korg}, {"b", name}});
    }
    // The journal row may already be there, added without a period by the first result row of this
    // number. "Update or insert ... matching" then fills in its dates, where a plain insert would
    // leave two rows or fail on the key.
    void journal(int npp, QDate fd1, QDate fd2) {
        run("update or insert into rsjrn (npp, fd1, fd2) values (:a, :b, :c) matching (npp)",
            {{"a", npp}, {"b", fd1}, {"c", fd2}});
    }

private:
    // The statement text goes through fromLatin1, so it has to be plain ASCII or Latin-1. Cyrillic
    // names reach the database through the bound values.
    void run(const char* sql, std::initializer_list<Binding> values) {
        runQuery(db_, QString::fromLatin1(sql), values);
    }
    // A calculation's results are reported only for a number of the journal: every number written here
    // gets its journal row (without a period) unless it has one.
    void inJournal(int npp) {
        // Spares one statement for each further result row of the same number. The set belongs to
        // this object: a second ResultRows on the same database starts empty and sends the
        // statement again, which does no harm because it matches the existing row and leaves its
        // dates alone.
        if (journaled_.contains(npp))
            return;
        journaled_.insert(npp);
        run("update or insert into rsjrn (npp) values (:a) matching (npp)", {{"a", npp}});
    }
    // A table name cannot be a bound parameter, so it is put into the text, while the values are
    // bound. The table names come from the literals in this class.
    void costRow(const char* table, int npp, int usl, int kosg, int kodst, int kodmat, double summa) {
        inJournal(npp);
        runQuery(db_,
                 QStringLiteral("insert into %1 (npp, usl, kosg, kodst, kodmat, summa, vol) "
                                "values (:n, :u, :k, :s, :m, :v, 0)")
                     .arg(QLatin1String(table)),
                 {{"n", npp}, {"u", usl}, {"k", kosg}, {"s", kodst}, {"m", kodmat}, {"v", summa}});
    }
    // One row per employee and service in either hours table, with dol fixed at 0. As with costs,
    // the journal row comes first, or a report of this number would be refused.
    void hoursRow(const char* table, int npp, int kp, int usl, double hours) {
        inJournal(npp);
        runQuery(db_,
                 QStringLiteral("insert into %1 (npp, kp, usl, dol, hours) values (:n, :k, :u, 0, :h)")
                     .arg(QLatin1String(table)),
                 {{"n", npp}, {"k", kp}, {"u", usl}, {"h", hours}});
    }

    QSqlDatabase db_;
    // Numbers this object has already entered in the journal.
    QSet<int> journaled_;
};

// The small calculation number 1 (January to March 2019) the reference tables show: three services,
// two common lines (one without a share for service 2), three direct lines (one with a material), two
// non-core employees (the second one's hours do not add up), two core employees (one without a position).
void smallDirectCosts(ResultRows& rows, int npp) {
    // The number is a parameter because withoutCommonCosts writes the same lines under a number of
    // its own. Per service they give 50.5 for 1, 12.75 + 99.9 = 112.65 for 2 and 20 for 3,
    // together 183.15; several tests expect exactly these sums. The first and third lines share an
    // article and differ in kodmat, so they must stay separate rows.
    rows.direct(npp, 226, 5, 0, {{1, 50.5}, {3, 20.0}});
    rows.direct(npp, 213, 1, 0, {{2, 12.75}});
    rows.direct(npp, 226, 5, 17, {{2, 99.9}});
}

// The institution of the page headers: the organization with the lowest code.
const QString Institution = QStringLiteral("МБУК «Дом культуры» & филиал");

// A change of any figure or name here also changes small-costs.txt and small-hours.txt, and the
// row numbers and sums written out in the layout, format and summary tests.
void smallCalculation(ResultRows& rows) {
    // The organization with the higher code is entered first, so a report that took the first row
    // it met instead of the lowest code would print the wrong name.
    rows.organization(2, QStringLiteral("Филиал"));
    rows.organization(1, Institution);
    rows.service(1, QStringLiteral("Организация и проведение культурно-массовых мероприятий"));
    rows.service(2, QStringLiteral("Показ кинофильмов"));
    rows.service(3, QStringLiteral("Работа клубных формирований"));
    rows.article(211, 1, QStringLiteral("Заработная плата"));
    rows.article(213, 1, QStringLiteral("Начисления на выплаты по оплате труда"));
    rows.article(223, 2, QStringLiteral("Коммунальные услуги"));
    rows.article(226, 5, QStringLiteral("Прочие работы, услуги"));
    // 125.28 + 125.27 = 250.55, an amount that does not halve evenly in kopecks. Service 2 has no
    // row at all, which must show the same way as nothing spent.
    rows.common(1, 223, 2, 0, 250.55, {{1, 125.28}, {3, 125.27}});
    // 333.33 + 333.33 + 333.34 = 1000.00: the kopeck left over by the division sits on the last
    // service, so the line total still equals the line's own amount.
    rows.common(1, 211, 1, 0, 1000.0, {{1, 333.33}, {2, 333.33}, {3, 333.34}});
    smallDirectCosts(rows, 1);

    rows.positionName(5, QStringLiteral("Бухгалтер"));
    rows.positionName(6, QStringLiteral("Звукооператор"));
    rows.positionName(7, QStringLiteral("Руководитель кружка"));
    // Keys, personnel numbers and names rise together here, but the hours below are written in
    // another order, so the sheets have to sort by name to match the reference.
    rows.employee(10, 101, QStringLiteral("Алексеева А.А."));
    rows.employee(11, 102, QStringLiteral("Борисов Б.Б."));
    rows.employee(12, 103, QStringLiteral("Васильева В.В."));
    rows.employee(13, 104, QStringLiteral("Григорьев Г.Г."));
    rows.position(10, March2019, 1, 5);
    rows.position(11, March2019, 1, 6);
    rows.position(12, March2019, 3, 7);
    rows.position(13, QDate(2019, 2, 1), 2, 7); // an earlier month only
    // 50 + 49.99 = 99.99 against 100 to distribute, so the total of this employee is coloured. By
    // name he comes second, in row 4 of the sheet, which is the row the layout test looks at.
    rows.nonCore(1, 11, 100, {{1, 50}, {3, 49.99}});
    // 80 + 48 + 32 = 160, equal to the hours to distribute: the counterpart in row 3 that must
    // stay without colour.
    rows.nonCore(1, 10, 160, {{1, 80}, {2, 48}, {3, 32}});
    rows.core(1, 12, {{1, 120}, {3, 40.5}});
    rows.core(1, 13, {{2, 16}});
    // The result rows above have already created the journal row without dates; this call adds the
    // period that the page headers print.
    rows.journal(1, QDate(2019, 1, 1), March2019);
}

// A generated calculation number 7 of a large institution's shape, made from a fixed seed so that its
// reports never change unless the reports do: 29 services (one, 30, with no results), about 300 common and
// 200 direct cost lines on some 60 articles (a few lines on articles missing from sprst), shares and
// amounts in kopecks so that their sums carry the float noise a real calculation has, rows of service
// codes outside the list, 150 non-core and 100 core employees with repeated names, a few core employees
// missing from otzkpn, and positions in the month of the period end.
constexpr int LargeNpp = 7;
// Both the position rows and the journal use this date, and largeCalculationKeepsEveryValue passes
// it to the report. It has to be one and the same month for the positions to be found.
const QDate LargePeriodEnd(2019, 3, 1);

// A small linear congruential generator written out here, so that the sequence depends on the seed
// and this arithmetic and not on a library. The large reference tables rest on it: a changed
// constant, or one draw more or less in largeCalculation, shifts the values drawn after it.
class Seeded {
public:
    explicit Seeded(quint32 seed) : state_(seed) {}
    quint32 next(quint32 bound) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, which serves as the generator's
        // modulus. With a signed type the overflow would be undefined.
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped. The result lies below `bound` and, with 24 bits left, below 16777216. `bound`
        // must not be 0.
        return (state_ >> 8) % bound;
    }
    // A whole number of kopecks is drawn and then divided: a draw of 12345 gives 123.45. Most such
    // values have no exact binary form, which is what gives the sums their float noise.
    double kopecks(quint32 maxRoubles) { return double(next(maxRoubles * 100)) / 100.0; }
    double hours() { return double(next(4000)) / 4.0 + double(next(100)) / 100.0; }

private:
    quint32 state_;
};

void largeCalculation(ResultRows& rows) {
    // The seed is as much a part of the reference tables as the values are. Another seed means
    // regenerating both large tables.
    Seeded rnd(20190301u);
    for (int usl = 1; usl <= 30; ++usl)
        rows.service(usl, QStringLiteral("Услуга номер %1 с длинным наименованием").arg(usl));
    // 11 codes with 6 articles each make 66 articles.
    const int kosgs[] = {211, 212, 213, 221, 222, 223, 225, 226, 290, 310, 340};
    QList<QPair<int, int>> articles;
    for (int kosg : kosgs)
        for (int kodst = 1; kodst <= 6; ++kodst) {
            // The list is indexed by random draws below, so its order decides which article a line
            // gets. Reordering the codes changes the generated data.
            articles << qMakePair(kosg, kodst);
            rows.article(kosg, kodst, QStringLiteral("Статья %1.%2").arg(kosg).arg(kodst));
        }
    // Lines on articles missing from sprst.
    const QList<QPair<int, int>> missing{{226, 40}, {340, 41}, {211, 42}};

    // Gives `count` different line keys. It draws from a generator of its own seeded with `salt`,
    // so the keys do not disturb the sequence of `rnd`, and the common and the direct lines get
    // different sets from the same code.
    auto lineKeys = [&](int count, quint32 salt) {
        QSet<QString> seen;
        QList<std::tuple<int, int, int>> keys;
        Seeded local(salt);
        // Ends because there are many more keys than are asked for: 66 listed and 3 missing
        // articles with 15 materials each make 1035, against 300 at most. A count near that limit
        // would make the loop draw repeats for a long time.
        while (keys.size() < count) {
            // About one line in forty gets an article that sprst does not hold.
            const bool noArticle = local.next(40) == 0;
            const auto article = noArticle ? missing[int(local.next(quint32(missing.size())))]
                                           : articles[int(local.next(quint32(articles.size())))];
            // Gives 15 possible codes: 0, 1, 2, 1000, 1001, 1002 and so on up to 4002. Code 0 is a
            // line without a material.
            const int kodmat = int(local.next(5)) * 1000 + int(local.next(3));
            // Article and material joined into one text for the set. The slashes keep different
            // triples apart, which plain digits run together would not.
            const QString key = QStringLiteral("%1/%2/%3").arg(article.first).arg(article.second).arg(kodmat);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            keys << std::make_tuple(article.first, article.second, kodmat);
        }
        return keys;
    };

    for (const auto& [kosg, kodst, kodmat] : lineKeys(300, 11u)) {
        QList<QPair<int, double>> shares;
        double amount = 0;
        // Each of the services 1 to 29 gets a share with two chances in three, so a line has about
        // 19 shares and some gaps.
        for (int usl = 1; usl <= 29; ++usl)
            if (rnd.next(3) != 0) {
                const double share = rnd.kopecks(90000);
                shares << qMakePair(usl, share);
                // The amount is summed from the shares instead of being drawn, so the line's own
                // amount and its shares agree up to the noise of floating point.
                amount += share;
            }
        // Added after the summing, so the line's amount does not contain it. The report has to
        // leave this share out of the line total and still show the amount unchanged.
        if (rnd.next(10) == 0)
            shares << qMakePair(0, rnd.kopecks(500)); // a service outside the list
        rows.common(LargeNpp, kosg, kodst, kodmat, amount, shares);
    }
    for (const auto& [kosg, kodst, kodmat] : lineKeys(200, 23u)) {
        QList<QPair<int, double>> amounts;
        // One to three services per line, as drawn; repeats dropped below can make it fewer.
        const int services = 1 + int(rnd.next(3));
        QSet<int> used;
        for (int k = 0; k < services; ++k) {
            // One draw in twelve gives service 0, which is not in the list. A direct line can
            // consist of nothing else and then shows zeros.
            const int usl = rnd.next(12) == 0 ? 0 : 1 + int(rnd.next(29));
            // A service drawn twice for one line is skipped, so no two rows share the same line
            // and service. No amount is drawn for the repeat either.
            if (!used.contains(usl)) {
                used.insert(usl);
                amounts << qMakePair(usl, rnd.kopecks(250000));
            }
        }
        rows.direct(LargeNpp, kosg, kodst, kodmat, amounts);
    }

    // The list is not in alphabetical order. "Ё" has the code U+0401, before "А" at U+0410, so a
    // sort by code point and one by the alphabet put "Ёлкин" in different places.
    const QStringList surnames{
        QStringLiteral("Иванова"),  QStringLiteral("Петров"),   QStringLiteral("Сидорова"),
        QStringLiteral("Кузнецов"), QStringLiteral("Смирнова"), QStringLiteral("Попов"),
        QStringLiteral("Волкова"),  QStringLiteral("Зайцев"),   QStringLiteral("Орлова"),
        QStringLiteral("Ёлкин"),    QStringLiteral("Аксенова"), QStringLiteral("Юдин")};
    // Names exist for the codes 1 to 12, while the employees below draw codes from 1 to 13. Code
    // 13 thus stands for a position missing from sprkd.
    for (int kd = 1; kd <= 12; ++kd)
        rows.positionName(kd, QStringLiteral("Должность %1").arg(kd));
    for (int i = 0; i < 250; ++i) {
        // 7 and 250 have no common factor, so i * 7 % 250 takes each value from 0 to 249 once: 0
        // gives 5000, 1 gives 5007, 36 gives 5002. The keys are unique, and yet neither the
        // personnel numbers nor the order of entry follow them.
        const int kp = 5000 + i * 7 % 250;
        // Every fifth name repeats another employee's, so that equal names sort by their keys.
        const QString name = QStringLiteral("%1 %2.%3.")
                                 .arg(surnames[int(rnd.next(quint32(surnames.size())))])
                                 .arg(QChar(0x0410 + int(rnd.next(i % 5 == 0 ? 1 : 28))))
                                 .arg(QChar(0x0410 + int(rnd.next(i % 5 == 0 ? 1 : 28))));
        // True for all but i = 240, 243, 246 and 249. These four are core employees whose hours
        // are stored though otzkpn does not know them.
        const bool inStaffList = !(i >= 240 && i % 3 == 0);
        if (inStaffList)
            rows.employee(kp, 100 + i, name);
        // About one employee in four gets no position row and so has an empty position on the
        // sheet.
        if (rnd.next(4) != 0)
            rows.position(kp, LargePeriodEnd, 1 + int(rnd.next(5)), 1 + int(rnd.next(13)));
        // The first 150 are non-core employees, the remaining 100 are core ones.
        if (i < 150) {
            QList<QPair<int, double>> hours;
            double unassigned = 0;
            for (int usl = 1; usl <= 29; ++usl)
                if (rnd.next(5) == 0) {
                    const double h = rnd.hours();
                    hours << qMakePair(usl, h);
                    unassigned += h;
                }
            // Makes the hours to distribute larger than their sum for about one employee in eight,
            // so that coloured totals occur in the large report too.
            if (rnd.next(8) == 0)
                unassigned += 1.5; // hours that did not all find a service
            // These 8 hours are on a service outside the list and are not added to `unassigned`:
            // the comparison of the totals must not count them.
            if (rnd.next(10) == 0)
                hours << qMakePair(0, 8.0);
            rows.nonCore(LargeNpp, kp, unassigned, hours);
        } else {
            QList<QPair<int, double>> hours;
            for (int usl = 1; usl <= 29; ++usl)
                if (rnd.next(6) == 0)
                    hours << qMakePair(usl, rnd.hours());
            // An employee who drew no hours would not appear in the result table at all; the row
            // on service 0 makes sure that each of the 100 has one. The second draw does not
            // happen when the list is empty, so swapping the two conditions would change the data
            // that follows.
            if (hours.isEmpty() || rnd.next(10) == 0)
                hours << qMakePair(0, 4.0);
            rows.core(LargeNpp, kp, hours);
        }
    }
    rows.journal(LargeNpp, QDate(2019, 1, 1), LargePeriodEnd);
}

// The values blocks of a snapshot: what every cell holds, without the layout and the formats.
QString valuesOnly(const QString& snapshot) {
    // Works line by line on the snapshot's blocks, each of which opens with a line in square
    // brackets. Filtering a text twice gives the same as filtering it once, so it can also be
    // applied to a reference that already holds values alone.
    QStringList kept;
    bool inValues = false;
    for (const QString& line : snapshot.split(QLatin1Char('\n'))) {
        // The heading of a values block switches the flag on before the line is tested below, so
        // the heading itself is kept and differences can be traced to their sheet. A heading of
        // another kind switches it off.
        if (line.startsWith(QLatin1Char('[')))
            inValues = line.endsWith(QLatin1String("] values"));
        if (inValues && !line.isEmpty())
            kept << line;
    }
    // Blank lines are dropped and one line break ends the text, so two snapshots do not differ by
    // their spacing alone.
    return kept.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void writeReport(const QString& kind, const QSqlDatabase& db, int npp, const QString& path,
                 QDate periodEnd = March2019) {
    // The cost report takes no period end, so `periodEnd` is ignored there. A kind other than
    // "costs" is taken as hours.
    if (kind == QLatin1String("costs"))
        writeCostReport(db, npp, path);
    else
        writeHoursReport(db, npp, periodEnd, path);
}

// The failure a report's writing threw, if it threw one.
template <class Failure> std::optional<Failure> failureOf(const std::function<void()>& write) {
    // Catches the named type and what derives from it; another exception passes through and fails
    // the test. The failure is returned as a copy, so it can be examined after the throw is over.
    // An empty result means that `write` ran to its end.
    try {
        write();
    } catch (const Failure& e) {
        return e;
    }
    return std::nullopt;
}

// The QVERIFY2 in here returns from this helper and not from the test that called it. The test is
// marked as failed but goes on with its next statement.
void compareWithReference(const QString& path, const QString& referenceName, bool values = false) {
    const QString actual = values ? valuesOnly(workbookSnapshot(path)) : workbookSnapshot(path);
    const QString referencePath = SourceReferences + referenceName;
    // In an update run the table is written from the current output and nothing is compared, so
    // such a run says nothing about the correctness of the report.
    if (qEnvironmentVariableIsSet("KOV_UPDATE_REPORT_REFERENCES")) {
        QFile out(referencePath);
        QVERIFY2(out.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(referencePath));
        out.write(actual.toUtf8());
        qInfo("reference written: %s", qPrintable(referencePath));
        return;
    }
    QFile in(referencePath);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(referencePath + QStringLiteral(" is missing")));
    const QString expected = QString::fromUtf8(in.readAll());
    // The small references hold layout and formats as well, so with `values` set the expected text
    // is filtered the same way as the actual one.
    const QStringList differences = snapshotDifferences(values ? valuesOnly(expected) : expected, actual);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

// The cells of one row from `firstColumn` on, as numbers.
QList<double> numbers(const SheetValues& sheet, int row, int firstColumn, int count) {
    QList<double> out;
    for (int c = firstColumn; c < firstColumn + count; ++c)
        out << sheet.value(row, c).toDouble();
    return out;
}

// Row numbers holding "Итого" in column A.
QList<int> totalsRows(const SheetValues& sheet) {
    // Looks at column A alone, so the column heading "Итого" in the header row does not count. The
    // caller compares the whole list, which also catches a second totals row.
    QList<int> rows;
    for (int r = 1; r <= sheet.lastRow(); ++r)
        if (sheet.value(r, 1) == QVariant(QStringLiteral("Итого")))
            rows << r;
    return rows;
}
} // namespace

// Qt Test calls the private slots in the order of declaration, initTestCase before them and
// cleanupTestCase after them. The small workbooks are written once at the start and then read by
// many tests. A test that needs only new results adds a calculation to the shared database; one
// that needs its own list of services, revoked rights or a second process creates a TestDatabase.
class TestReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // A slot whose name ends in _data fills a table, and the slot of the same name without the
    // ending runs once per row. QFETCH finds a column by its name, so the name and the type must
    // agree in both.
    void smallCalculationMatchesReference_data();
    void smallCalculationMatchesReference();
    void largeCalculationKeepsEveryValue_data();
    void largeCalculationKeepsEveryValue();
    void layoutOfTheSheets_data();
    void layoutOfTheSheets();
    void withoutCommonCosts();
    void serviceNotInTheList();
    void directLineWithoutArticle();
    void manyServices_data();
    void manyServices();
    void numberNeverRun();
    void calculationMissingIsRefused_data();
    void calculationMissingIsRefused();
    void reportReadsOneSnapshot_data();
    void reportReadsOneSnapshot();
    void numberFormatsAndPage_data();
    void numberFormatsAndPage();
    void colouredTotal_data();
    void colouredTotal();
    void costSummaryAddsDirectAndCommon();
    void everySheetPrintsWithItsPage_data();
    void everySheetPrintsWithItsPage();
    void longTextsAreNotCut();
    void longInstitutionNameIsShortened();
    void positionInThePeriodEndMonth_data();
    void positionInThePeriodEndMonth();
    void employeesWithTheSameName();
    void failureKeepsWhatWasBuilt_data();
    void failureKeepsWhatWasBuilt();
    void fileThatCannotBeWritten();
    void newReportFileNames();
    void privateReportWrittenAndClosedToOthers_data();
    void privateReportWrittenAndClosedToOthers();
    void secondAccountBuildsItsOwnReports();
    void oldReportsRemoved();
    void targetThatIsNoFileIsRefused_data();
    void targetThatIsNoFileIsRefused();
    void fileTakesTheUsersUmask_data();
    void fileTakesTheUsersUmask();
    void kovctlReportOnAFullDiskIsOneLine();
    void kovctlWritesTheReports_data();
    void kovctlWritesTheReports();
    void kovctlCalcWarnsOfWholeMonths_data();
    void kovctlCalcWarnsOfWholeMonths();
    void partFileRemovedWhenKovctlIsTerminated();
    void kovctlRefusesBadArguments_data();
    void kovctlRefusesBadArguments();

private:
    // Everything written through this lands in the temporary folder, which goes away together with
    // the test object.
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Written by initTestCase and read by later tests. A test that writes a report itself must use
    // another name.
    QString smallWorkbook(const QString& kind) const {
        return path(QStringLiteral("small-%1.xlsx").arg(kind));
    }

    // Also stands in for the user's cache folder in some tests, so that nothing is written to the
    // real one.
    QTemporaryDir dir_;
    // One database for the tests that only add calculations of their own numbers: the small calculation
    // (number 1) with its services, and the positions of employees 30 and 31 (calculation 2).
    std::unique_ptr<TestDatabase> shared_;
    // A handle on the shared database's connection. It has to be let go before shared_ is
    // destroyed (see cleanupTestCase).
    QSqlDatabase sharedDb_;
    // The next free calculation number. Starting at 100 keeps it clear of the fixed numbers 1, 2
    // and 99; a test takes one with nextNpp_++ so that its rows do not mix with another's.
    int nextNpp_ = 100;
};

void TestReports::initTestCase() {
    shared_ = std::make_unique<TestDatabase>();
    sharedDb_ = shared_->user(QStringLiteral("shared"));
    ResultRows rows(sharedDb_);
    smallCalculation(rows);
    // Later tests read these two files, so a failure belongs here: when initTestCase fails, Qt
    // Test does not run the others.
    for (const QString& kind : {QStringLiteral("costs"), QStringLiteral("hours")}) {
        writeReport(kind, sharedDb_, 1, smallWorkbook(kind));
        QVERIFY(QFile::exists(smallWorkbook(kind)));
    }

    // Positions over several months, for the non-core employee 30 and the core employee 31.
    for (const int kp : {30, 31}) {
        rows.employee(kp, kp, QStringLiteral("Сотрудник %1").arg(kp));
        // A different outcome for each month: code 5 in February, 6 in March, no code in April and
        // a code without a name in May. A report that picked the wrong month would show a
        // different text.
        rows.position(kp, QDate(2019, 2, 1), 1, 5);
        rows.position(kp, QDate(2019, 3, 1), 1, 6);
        // A null that still carries the type int, which is what a column left empty looks like
        // when it is bound.
        rows.position(kp, QDate(2019, 4, 1), 1, QVariant(QMetaType::fromType<int>()));
        rows.position(kp, QDate(2019, 5, 1), 1, 999);
    }
    // One non-core and one core employee, so that each sheet of calculation 2 has a single line,
    // in row 3.
    rows.nonCore(2, 30, 8, {{1, 8}});
    rows.core(2, 31, {{1, 8}});
}

void TestReports::cleanupTestCase() {
    // Replaces the handle with an empty one first. Otherwise this member would still refer to the
    // connection while the database under it is being taken down.
    sharedDb_ = QSqlDatabase();
    shared_.reset();
}

// The column "kind" with a row for each report: costs and hours.
static void addBothReportKinds() {
    // The kind serves as more than a label: it becomes part of the file and reference names, as in
    // small-costs.txt, and the word after "report" on the command line of kovctl.
    QTest::addColumn<QString>("kind");
    QTest::newRow("costs") << "costs";
    QTest::newRow("hours") << "hours";
}

void TestReports::smallCalculationMatchesReference_data() {
    addBothReportKinds();
}

void TestReports::smallCalculationMatchesReference() {
    QFETCH(QString, kind);
    compareWithReference(smallWorkbook(kind), QStringLiteral("small-%1.txt").arg(kind));
}

void TestReports::largeCalculationKeepsEveryValue_data() {
    addBothReportKinds();
}

// Every value of both reports of a calculation with hundreds of lines, against the reference taken
// before the reports were rewritten to read each result table once.
void TestReports::largeCalculationKeepsEveryValue() {
    QFETCH(QString, kind);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user(QStringLiteral("large"));
    {
        // Thousands of rows go in as one transaction. It is committed before the report starts,
        // since the scope ends with this block.
        TransactionScope tx(db);
        ResultRows rows(db);
        largeCalculation(rows);
        tx.commit();
    }
    const QString file = path(QStringLiteral("large-%1.xlsx").arg(kind));
    writeReport(kind, db, LargeNpp, file, LargePeriodEnd);
    WorkbookReader reader(file);
    // Guards against a nearly empty workbook, above all when the references are being rewritten
    // and nothing is compared. On the hours sheet the 150 non-core employees fill rows 3 to 152,
    // which puts the totals in row 154.
    QVERIFY(reader.sheet(0).lastRow() > 150);
    // Values alone: the layout is covered by the small calculation, and formats for this many
    // cells would make the table hard to compare.
    compareWithReference(file, QStringLiteral("large-%1.txt").arg(kind), true);
}

void TestReports::layoutOfTheSheets_data() {
    // The formats the layout gives, on the small calculation (3 services; totals in row 7 of "Расчет",
    // row 8 of "Распределенные" and row 6 of both hours sheets).
    QTest::addColumn<QString>("kind");
    // Sheets are counted from 0, rows and columns from 1.
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("format");
    // The format code is compared as one whole text, so the order of its parts and the single
    // spaces between them matter. Parts are joined in front of or behind the box as each row needs
    // it.
    const QString box = QStringLiteral("LTBR");
    QTest::newRow("costs: title merged, bold, centred, boxed") << "costs" << 0 << 1 << 1 << "b hc " + box;
    QTest::newRow("costs: heading wrapped and centred") << "costs" << 0 << 3 << 3 << "hc vc w " + box;
    QTest::newRow("costs: budget code caption centred") << "costs" << 0 << 3 << 1 << "b hc vc " + box;
    QTest::newRow("costs: article caption centred") << "costs" << 0 << 3 << 2 << "hc vc " + box;
    // Column O is 15. The format of the header row runs past the last table column, so this cell
    // has a format without a box, and the next row of data checks that column P has none.
    QTest::newRow("costs: header formats reach O") << "costs" << 0 << 3 << 15 << "hc vc w";
    QTest::newRow("costs: ...and stop there") << "costs" << 0 << 3 << 16 << "";
    QTest::newRow("costs: article name plain, boxed") << "costs" << 0 << 4 << 2 << box;
    QTest::newRow("costs: column A bold and centred") << "costs" << 0 << 5 << 1 << "b hc " + box;
    QTest::newRow("costs: totals row boxed to M") << "costs" << 0 << 7 << 13 << box;
    QTest::newRow("costs: nothing below the totals") << "costs" << 0 << 8 << 1 << "";
    QTest::newRow("costs: direct sheet alike") << "costs" << 1 << 8 << 1 << "b hc " + box;
    QTest::newRow("hours: title row") << "hours" << 0 << 1 << 1 << "b s16 hl vc";
    QTest::newRow("hours: title row format without a value") << "hours" << 0 << 1 << 5 << "b s16 hl vc";
    QTest::newRow("hours: header wrapped, centred, boxed") << "hours" << 0 << 2 << 1 << "hc vc w " + box;
    QTest::newRow("hours: header boxed to O") << "hours" << 0 << 2 << 15 << "hc vc w " + box;
    QTest::newRow("hours: names plain, boxed") << "hours" << 0 << 3 << 1 << box;
    QTest::newRow("hours: total that adds up") << "hours" << 0 << 3 << 7 << box;
    // Row 4 is the employee with 99.99 of 100 hours; row 3 above it adds up and has the same box
    // without a fill.
    QTest::newRow("hours: total that does not") << "hours" << 0 << 4 << 7 << box + " f:00FFFF";
    QTest::newRow("hours: totals row boxed to O") << "hours" << 0 << 6 << 15 << box;
    QTest::newRow("hours: core sheet, title row") << "hours" << 1 << 1 << 1 << "b s16 hl vc";
    QTest::newRow("hours: core sheet, totals") << "hours" << 1 << 6 << 7 << box;
    // Two rows below the totals in row 6. The line exists because a total on this sheet is
    // coloured; on the core sheet the same cell is empty.
    QTest::newRow("hours: the colour explained under the totals")
        << "hours" << 0 << 8 << 1 << "w " + box + " f:00FFFF";
    QTest::newRow("hours: nothing under the core sheet's totals") << "hours" << 1 << 8 << 1 << "";
}

void TestReports::layoutOfTheSheets() {
    QFETCH(QString, kind);
    QFETCH(int, sheet);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, format);
    WorkbookProbe probe(smallWorkbook(kind));
    QCOMPARE(probe.style(sheet, row, column).code(), format);

    const bool costs = kind == QLatin1String("costs");
    // The whole map is compared, so a column that gets a width it should not have fails the test
    // just as a missing one does. For costs this is 10 for A, 40 for B and 15 for C to M.
    std::map<int, double> widths{{1, costs ? 10.0 : 40.0}};
    for (int c = 2; c <= (costs ? 13 : 15); ++c)
        widths[c] = (costs && c == 2) ? 40 : 15;
    // "Должность" as wide as the longest position on the sheet: "Руководитель кружка" on the core sheet.
    if (!costs && sheet == 1)
        widths[3] = 21;
    QCOMPARE(probe.columnWidths(sheet), widths);
    // Again the complete set: a row that keeps the default height must not appear in the map at
    // all.
    std::map<int, double> heights =
        costs ? std::map<int, double>{{3, 80}} : std::map<int, double>{{1, 60}, {2, 80}};
    if (!costs && sheet == 0)
        heights[8] = 44; // the three lines explaining the colour
    QCOMPARE(probe.rowHeights(sheet), heights);
    QCOMPARE(probe.merges(sheet), costs ? QStringList{QStringLiteral("A1:B1")} : QStringList());
}

void TestReports::withoutCommonCosts() {
    // No common lines are written under this number, but the services and articles of the shared
    // database apply, so the sheets have the usual three service columns.
    const int npp = nextNpp_++;
    ResultRows rows(sharedDb_);
    smallDirectCosts(rows, npp);
    const QString file = path(QStringLiteral("nocommon.xlsx"));
    writeCostReport(sharedDb_, npp, file);
    WorkbookReader reader(file);
    const SheetValues common = reader.sheet(QStringLiteral("Расчет"));
    QCOMPARE(common.value(3, 1).toString(), QStringLiteral("КОСГУ"));
    QCOMPARE(common.value(4, 1), QVariant()); // the blank row
    // The heading is in row 3 and there are no lines, so the blank row 4 is followed at once by
    // the totals in row 5.
    QCOMPARE(totalsRows(common), QList<int>{5});
    QCOMPARE(numbers(common, 5, 3, 5), QList<double>({0, 0, 0, 0, 0}));
    QCOMPARE(common.lastRow(), 5);
    QCOMPARE(common.value(1, 1).toString(), QStringLiteral("Расчет затрат по услугам"));
    // The direct costs are there all the same.
    const SheetValues direct = reader.sheet(QStringLiteral("Распределенные"));
    // Three lines in rows 4 to 6, a blank row and the totals in row 8.
    QCOMPARE(totalsRows(direct), QList<int>{8});
    // 12.75 + 99.9 = 112.65 for service 2, and 50.5 + 112.65 + 20 = 183.15 for the line total. The
    // last figure is 0 because direct lines have no amount under usl 100.
    QCOMPARE(numbers(direct, 8, 3, 5), QList<double>({50.5, 112.65, 20, 183.15, 0}));
}

void TestReports::serviceNotInTheList() {
    // The shared database lists service 3 and has other results; here the list must hold the codes
    // 1 and 2 and nothing else.
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    ResultRows rows(db);
    rows.service(1, QStringLiteral("Первая"));
    rows.service(2, QStringLiteral("Вторая"));
    rows.article(211, 1, QStringLiteral("Заработная плата"));
    rows.article(226, 5, QStringLiteral("Прочие работы, услуги"));
    // The line's own amount is 15, of which 10 are on the listed service 1 and 5 on service 7,
    // which is not in the list.
    rows.common(1, 211, 1, 0, 15, {{1, 10}, {7, 5}});
    rows.direct(1, 226, 5, 0, {{7, 40}});
    rows.employee(10, 1, QStringLiteral("Неосновной"));
    rows.employee(11, 2, QStringLiteral("Основной"));
    rows.nonCore(1, 10, 20, {{0, 8}, {1, 12}});
    rows.core(1, 11, {{0, 8}, {2, 4}});

    const QString costs = path(QStringLiteral("notinlist-costs.xlsx"));
    writeCostReport(db, 1, costs);
    WorkbookReader costReader(costs);
    const SheetValues common = costReader.sheet(0);
    // C, D the services, E the line total, F the common line's own amount.
    QCOMPARE(numbers(common, 4, 3, 4), QList<double>({10, 0, 10, 15}));
    QCOMPARE(numbers(common, 6, 3, 4), QList<double>({10, 0, 10, 15}));
    QCOMPARE(common.value(4, 7), QVariant());
    const SheetValues direct = costReader.sheet(1);
    QCOMPARE(direct.value(4, 1).toString(), QStringLiteral("226"));
    // The line's 40 are all on service 7, so the line itself appears but with zeros.
    QCOMPARE(numbers(direct, 4, 3, 4), QList<double>({0, 0, 0, 0}));
    QCOMPARE(numbers(direct, 6, 3, 4), QList<double>({0, 0, 0, 0}));
    // The summary counts the code the list does not hold, so that its totals are the calculation's.
    const SheetValues summary = costReader.sheet(QStringLiteral("Итоги по услугам"));
    QCOMPARE(summary.text(4, 2), QStringLiteral("Первая"));
    // Read from column C as direct, common and total: service 1 has no direct costs and 10 common
    // ones.
    QCOMPARE(numbers(summary, 4, 3, 3), QList<double>({0, 10, 10}));
    QCOMPARE(numbers(summary, 5, 3, 3), QList<double>({0, 0, 0}));
    QCOMPARE(summary.text(6, 1), QStringLiteral("7"));
    QCOMPARE(summary.text(6, 2), QStringLiteral("(нет в списке услуг)"));
    // 40 direct and 5 common on code 7, which the two sheets of lines could not show.
    QCOMPARE(numbers(summary, 6, 3, 3), QList<double>({40, 5, 45}));
    QCOMPARE(totalsRows(summary), QList<int>{8});
    // 40 direct and 10 + 5 common make 55, the full sum of the stored rows, where the two sheets
    // of lines show 10 and 0.
    QCOMPARE(numbers(summary, 8, 3, 3), QList<double>({40, 15, 55}));

    const QString hours = path(QStringLiteral("notinlist-hours.xlsx"));
    writeHoursReport(db, 1, March2019, hours);
    WorkbookProbe probe(hours);
    // D, E the services, F "Итого", G "Отработано".
    QCOMPARE(numbers(probe.sheet(0), 3, 4, 4), QList<double>({12, 0, 12, 20}));
    QVERIFY(probe.style(0, 3, 6).code().contains(QLatin1String("f:00FFFF")));
    QCOMPARE(numbers(probe.sheet(0), 5, 4, 4), QList<double>({12, 0, 12, 20}));
    // The core employee has 8 hours on service 0 and 4 on service 2. There is no stored total
    // here, so both closing columns show the 4 hours that have a column.
    QCOMPARE(numbers(probe.sheet(1), 3, 4, 4), QList<double>({0, 4, 4, 4}));
    QCOMPARE(numbers(probe.sheet(1), 5, 4, 4), QList<double>({0, 4, 4, 4}));
}

void TestReports::directLineWithoutArticle() {
    const int npp = nextNpp_++;
    ResultRows rows(sharedDb_);
    // Article 226/5 comes from the small calculation. Both lines have the same kosg, so what sets
    // them apart is whether the pair is in sprst.
    rows.direct(npp, 226, 5, 0, {{1, 30}});
    rows.direct(npp, 226, 9, 0, {{1, 70}}); // article 9 is not in sprst
    const QString file = path(QStringLiteral("noarticle.xlsx"));
    writeCostReport(sharedDb_, npp, file);
    const SheetValues direct = WorkbookReader(file).sheet(1);
    // The line without an article comes first (no code sorts first) and shows zeros.
    QCOMPARE(direct.value(4, 1), QVariant());
    QCOMPARE(direct.value(4, 2), QVariant());
    QCOMPARE(numbers(direct, 4, 3, 5), QList<double>({0, 0, 0, 0, 0}));
    QCOMPARE(direct.value(5, 1).toString(), QStringLiteral("226"));
    QCOMPARE(numbers(direct, 5, 3, 5), QList<double>({30, 0, 0, 30, 0}));
    QCOMPARE(totalsRows(direct), QList<int>{7});
    // The 70 of the line without an article are missing from the totals too, which keeps the
    // totals equal to the sum of the lines above them.
    QCOMPARE(numbers(direct, 7, 3, 5), QList<double>({30, 0, 0, 30, 0}));
}

void TestReports::manyServices_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("10 services") << 10;
    QTest::newRow("11 services") << 11;
    QTest::newRow("29 services") << 29;
    QTest::newRow("120 services, more than the old tables held") << 120;
}

void TestReports::manyServices() {
    QFETCH(int, count);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    ResultRows rows(db);
    // Codes 1, 2, ... skipping 100 (the common line's code), entered from the last so that the columns
    // must come in code order. Results exist for codes below 100 only (the run computes no others).
    auto code = [](int k) { return k < 100 ? k : k + 1; };
    // The code lambda steps over 100: the 99th service has code 99, the 100th has 101 and the
    // 120th has 121.
    for (int k = count; k >= 1; --k)
        rows.service(code(k), QStringLiteral("Услуга %1").arg(k));
    QList<QPair<int, double>> shares;
    QList<double> expected;
    double sum = 0;
    for (int k = 1; k <= count; ++k) {
        const bool computed = code(k) < 100;
        if (computed)
            shares << qMakePair(code(k), double(k));
        expected << (computed ? k : 0);
        // With 120 services the computed ones are 1 to 99, so the sum is 99 * 100 / 2 = 4950, and
        // the 21 columns after them are expected to hold 0.
        sum += computed ? k : 0;
    }
    // The last service that has results: 10, 11 and 29 for the shorter lists, 99 for 120. The
    // direct line and the core hours are put there to test a column far to the right.
    const int lastComputed = std::min(count, 99);
    rows.article(211, 1, QStringLiteral("Заработная плата"));
    rows.common(1, 211, 1, 0, sum, shares);
    rows.direct(1, 211, 1, 0, {{code(lastComputed), 5}});
    rows.employee(10, 1, QStringLiteral("Неосновной"));
    rows.employee(11, 2, QStringLiteral("Основной"));
    // The common line's amount and the hours to distribute both equal the sum of the shares, so
    // the two closing columns must agree in both reports and the same checks fit both.
    rows.nonCore(1, 10, sum, shares);
    rows.core(1, 11, {{code(lastComputed), 7}});

    const QString costs = path(QStringLiteral("many-costs.xlsx"));
    const QString hours = path(QStringLiteral("many-hours.xlsx"));
    writeCostReport(db, 1, costs);
    writeHoursReport(db, 1, March2019, hours);

    for (const bool isCosts : {true, false}) {
        WorkbookProbe probe(isCosts ? costs : hours);
        const SheetValues& sheet = probe.sheet(0);
        // The costs sheet has two columns before the services and the hours sheet three, and its
        // header row is one lower. The positions below are derived from these two numbers.
        const int first = isCosts ? 3 : 4; // first service column
        const int header = isCosts ? 3 : 2;
        const int line = header + 1;
        const int totals = line + 2;
        // The layout formats to M (O); a longer list to its last column, so that no heading is cut.
        const int lastFormatted = std::max(isCosts ? 13 : 15, first + count + 1);
        // After the services come "Итого" in column first + count and the line's own figure one
        // further. For 10 services on the costs sheet these are columns 13 and 14, so the formats
        // must reach 14 instead of the layout's 13; on the hours sheet they are 14 and 15, and 15
        // stands.
        for (int k = 1; k <= count; ++k)
            QCOMPARE(sheet.value(header, first + k - 1).toString(),
                     QStringLiteral("%1  / Услуга %2").arg(code(k)).arg(k));
        QCOMPARE(sheet.value(header, first + count).toString(), QStringLiteral("Итого"));
        QCOMPARE(numbers(sheet, line, first, count), expected);
        QCOMPARE(numbers(sheet, line, first + count, 2), QList<double>({sum, sum}));
        QCOMPARE(numbers(sheet, totals, first, count), expected);
        QCOMPARE(numbers(sheet, totals, first + count, 2), QList<double>({sum, sum}));
        // The heading of the last column must wrap as well, even when the list pushes it beyond
        // the columns the layout was made for.
        QCOMPARE(probe.style(0, header, first + count + 1).code().contains(QLatin1Char('w')), true);
        QCOMPARE(probe.style(0, totals, lastFormatted).code(), QStringLiteral("LTBR"));
        // One column further there must be no format and, below, no width: the layout grows to the
        // last column used and stops there.
        QCOMPARE(probe.style(0, totals, lastFormatted + 1).code(), QString());
        QVERIFY(probe.columnWidths(0).count(lastFormatted));
        QVERIFY(!probe.columnWidths(0).count(lastFormatted + 1));
        // The second sheet's only line lands in its service's column.
        QCOMPARE(probe.sheet(1).value(line, first + lastComputed - 1).toDouble(), isCosts ? 5.0 : 7.0);
        QCOMPARE(probe.sheet(1).value(line, first + count).toDouble(), isCosts ? 5.0 : 7.0);
    }
}

void TestReports::numberNeverRun() {
    const QSqlDatabase& db = sharedDb_; // its services, and no result of number 99
    // Without this journal row the number would be refused, as calculationMissingIsRefused shows.
    // With it, a calculation without results gives a report with empty tables.
    ResultRows(sharedDb_).journal(99, QDate(2019, 1, 1), March2019);
    for (const QString& kind : {QStringLiteral("costs"), QStringLiteral("hours")}) {
        const QString file = path(QStringLiteral("never-%1.xlsx").arg(kind));
        writeReport(kind, db, 99, file);
        WorkbookReader reader(file);
        const bool costs = kind == QLatin1String("costs");
        QCOMPARE(reader.sheetNames(),
                 costs ? QStringList({QStringLiteral("Расчет"), QStringLiteral("Распределенные"),
                                      QStringLiteral("Итоги по услугам")})
                       : QStringList({QStringLiteral("Неосновные"), QStringLiteral("Основные")}));
        // The two sheets of lines share this shape. The summary of the costs report lists the
        // services in rows and is left out.
        for (int s = 0; s < 2; ++s) {
            const SheetValues sheet = reader.sheet(s);
            const int header = costs ? 3 : 2;
            // Three services from column 3 or 4 on put "Итого" in column 6 of the costs and in
            // column 7 of the hours.
            QCOMPARE(sheet.value(header, costs ? 6 : 7).toString(), QStringLiteral("Итого"));
            QCOMPARE(totalsRows(sheet), QList<int>{header + 2});
            QCOMPARE(numbers(sheet, header + 2, costs ? 3 : 4, 5), QList<double>({0, 0, 0, 0, 0}));
            QCOMPARE(sheet.lastRow(), header + 2);
        }
    }
}

void TestReports::calculationMissingIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("npp");
    // 999 lies far beyond the numbers handed out by nextNpp_, so no other test adds it to the
    // journal.
    QTest::newRow("costs of 999") << "costs" << 999;
    QTest::newRow("hours of 999") << "hours" << 999;
    QTest::newRow("costs of -1") << "costs" << -1;
    QTest::newRow("hours of -1") << "hours" << -1;
}

// A number the journal does not hold is refused with the window's text, and nothing is written, by the
// engine and by kovctl alike.
void TestReports::calculationMissingIsRefused() {
    QFETCH(QString, kind);
    QFETCH(int, npp);
    const QString file = path(QStringLiteral("missing-%1.xlsx").arg(kind));
    // The engine is tested first, on the shared database. This part is therefore checked even
    // where the kovctl part below is skipped.
    const std::optional<CalculationMissing> refused =
        failureOf<CalculationMissing>([&] { writeReport(kind, sharedDb_, npp, file); });
    QVERIFY(refused);
    QCOMPARE(refused->text(), missingCalculationText(npp));
    QVERIFY(!QFile::exists(file));

    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    {
        // The handle lives inside the braces alone. It has to be gone before the connection is
        // closed by its name, and the connection before kovctl starts.
        ResultRows rows(tdb.user(QStringLiteral("fill")));
        smallCalculation(rows);
    }
    closeConnection(QStringLiteral("fill"));
    const KovctlResult r =
        runKovctl(tdb.config().database, {"report", kind, "--npp", QString::number(npp), "--out", file});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(missingCalculationText(npp)), qPrintable(r.err));
    QVERIFY(!QFile::exists(file));
}

void TestReports::reportReadsOneSnapshot_data() {
    addBothReportKinds();
}

// The same calculation re-run by another connection while the report reads: the report shows the results
// as they were when it began, whole, never a mix of both.
void TestReports::reportReadsOneSnapshot() {
    QFETCH(QString, kind);
    TestDatabase tdb;
    QSqlDatabase db = tdb.user(QStringLiteral("report"));
    {
        ResultRows rows(db);
        smallCalculation(rows);
    }
    // A second connection with transactions of its own, standing for another user who runs the
    // calculation again.
    QSqlDatabase other = tdb.user(QStringLiteral("rerun"));
    bool rerun = false;
    // The report calls this while it is being written, which makes the moment of the other run
    // exact and needs no second thread. Position 1 is the first step after the start.
    Progress progress([&](const Progress& p) {
        // Once the report has begun, before it reads the lines: a new run replaces every result.
        if (rerun || p.position() != 1)
            return;
        // Set before the work, so that the replacement happens once; a second pass would double
        // the figures again.
        rerun = true;
        TransactionScope tx(other);
        // The cost tables hold their figure in summa, the hours tables in hours; the prefix of the
        // name decides which column is doubled.
        for (const char* table : {"rszatrr", "rszatrz", "rskpur", "rskpuz"}) {
            const QString name = QString::fromLatin1(table);
            const QString column =
                name.startsWith(QLatin1String("rsz")) ? QStringLiteral("summa") : QStringLiteral("hours");
            runQuery(other, QStringLiteral("update %1 set %2=%2*2 where npp=1").arg(name, column));
        }
        // Besides the doubled figures one line disappears from each report, so a mix of old and
        // new would also show in the number of rows.
        runQuery(other, QStringLiteral("delete from rszatrr where npp=1 and kosg=223"));
        runQuery(other, QStringLiteral("delete from rskpuz where npp=1 and kp=13"));
        // The commit matters: uncommitted changes would be hidden from the report in any case, and
        // the test would prove nothing.
        tx.commit();
    });
    const QString file = path(QStringLiteral("snapshot-%1.xlsx").arg(kind));
    if (kind == QLatin1String("costs"))
        writeCostReport(db, 1, file, progress);
    else
        writeHoursReport(db, 1, March2019, file, progress);
    // If the callback had not come at position 1, the comparison below would pass without any
    // change having been made.
    QVERIFY(rerun);
    compareWithReference(file, QStringLiteral("small-%1.txt").arg(kind), true);
    // The re-run did happen: a report begun now shows it.
    const QString after = path(QStringLiteral("after-%1.xlsx").arg(kind));
    writeReport(kind, db, 1, after);
    // The opposite check: the two workbooks must differ, since otherwise the first result could
    // just mean that the updates had no effect.
    QVERIFY(!snapshotDifferences(valuesOnly(workbookSnapshot(file)), valuesOnly(workbookSnapshot(after)))
                 .isEmpty());
}

void TestReports::numberFormatsAndPage_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("format");
    const QString money = QStringLiteral("#,##0.00"); // shown as "# ##0,00" where Russian is the language
    const QString hours = QStringLiteral("#,##0.00");
    const QString general = QStringLiteral("General");
    QTest::newRow("costs: a share") << "costs" << 0 << 4 << 3 << money;
    QTest::newRow("costs: a line's total") << "costs" << 0 << 4 << 6 << money;
    QTest::newRow("costs: a line's own amount") << "costs" << 0 << 5 << 7 << money;
    QTest::newRow("costs: the totals") << "costs" << 0 << 7 << 7 << money;
    QTest::newRow("costs: a direct amount") << "costs" << 1 << 4 << 4 << money;
    // Budget codes and personnel numbers are stored as text, so a number format on them would be a
    // sign that they had been written as numbers.
    QTest::newRow("costs: the budget code is text") << "costs" << 0 << 4 << 1 << general;
    QTest::newRow("costs: the headings") << "costs" << 0 << 3 << 3 << general;
    QTest::newRow("hours: distributed hours") << "hours" << 0 << 3 << 4 << hours;
    QTest::newRow("hours: unassigned hours") << "hours" << 0 << 4 << 8 << hours;
    QTest::newRow("hours: the totals") << "hours" << 0 << 6 << 7 << hours;
    QTest::newRow("hours: core sheet") << "hours" << 1 << 3 << 4 << hours;
    QTest::newRow("hours: personnel number is text") << "hours" << 0 << 3 << 2 << general;
}

// Money and hours get their number formats while the cells keep the stored numbers; every sheet prints
// landscape with all its columns on one page across.
void TestReports::numberFormatsAndPage() {
    QFETCH(QString, kind);
    QFETCH(int, sheet);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, format);
    WorkbookProbe probe(smallWorkbook(kind));
    QCOMPARE(probe.style(sheet, row, column).numberFormat, format);
    // A cell with a money or hours format must still hold a number. Text made to look like "1
    // 000,00" could not be summed in a spreadsheet.
    if (format != QLatin1String("General"))
        QCOMPARE(probe.sheet(sheet).value(row, column).typeId(), QMetaType::Double);

    // The parts inside the workbook are numbered from 1, the sheets here from 0.
    const QByteArray xml = probe.reader().part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1));
    QVERIFY2(xml.contains("orientation=\"landscape\""), xml.left(2000).constData());
    QVERIFY(xml.contains("<pageSetUpPr fitToPage=\"1\"/>"));
    QVERIFY(xml.contains("fitToWidth=\"1\"") || !xml.contains("fitToWidth=")); // 1 is the default
    // 0 leaves the number of pages downwards open. The default is 1, which would squeeze a long
    // table onto one page, so the attribute has to be written out.
    QVERIFY(xml.contains("fitToHeight=\"0\""));
}

void TestReports::colouredTotal_data() {
    QTest::addColumn<double>("unassigned");
    QTest::addColumn<QList<double>>("hours"); // on services 1, 2, 3
    QTest::addColumn<bool>("coloured");
    QTest::newRow("adds up") << 160.0 << QList<double>{80, 48, 32} << false;
    // 50 + 49.99 = 99.99 against 100: the smallest difference that counts.
    QTest::newRow("short by a hundredth") << 100.0 << QList<double>{50, 0, 49.99} << true;
    QTest::newRow("more than to distribute") << 10.0 << QList<double>{6, 6, 0} << true;
    // This row and the next mark the limit. Both sides are compared in hundredths: 100.004 becomes
    // 100.00 and equals the total, while 100.005 becomes 100.01 and does not.
    QTest::newRow("differs below a hundredth") << 100.004 << QList<double>{50, 50, 0} << false;
    QTest::newRow("a half rounds apart") << 100.005 << QList<double>{50, 50, 0} << true;
    // 0.1 + 0.2 gives 0.30000000000000004 in binary floating point, so a plain comparison with 0.3
    // would colour a correct row.
    QTest::newRow("sums of shares with float noise") << 0.3 << QList<double>{0.1, 0.2, 0} << false;
    // The employee has nothing but the row of hours to distribute, so a total of 0 stands against
    // 8.
    QTest::newRow("no service at all") << 8.0 << QList<double>{} << true;
    QTest::newRow("nothing to distribute") << 0.0 << QList<double>{} << false;
}

void TestReports::colouredTotal() {
    QFETCH(double, unassigned);
    QFETCH(QList<double>, hours);
    QFETCH(bool, coloured);
    // A calculation of its own in the shared database, with its three services.
    const int npp = nextNpp_++;
    // A key per calculation that stays clear of the small keys used by the other tests, since the
    // employee is added to the shared otzkpn again for each data row.
    const int kp = 1000 + npp;
    ResultRows rows(sharedDb_);
    // Index 0 is service 1. A zero gets no row, so {50, 0, 49.99} is stored as service 1 with 50
    // and service 3 with 49.99.
    QList<QPair<int, double>> distributed;
    for (int k = 0; k < hours.size(); ++k)
        if (hours[k] != 0)
            distributed << qMakePair(k + 1, hours[k]);
    rows.employee(kp, 1, QStringLiteral("Сотрудник"));
    rows.nonCore(npp, kp, unassigned, distributed);
    // The same hours for the core sheet, to show that it stays without colour whatever they are.
    rows.core(npp, kp, distributed);
    const QString file = path(QStringLiteral("colour.xlsx"));
    writeHoursReport(sharedDb_, npp, March2019, file);

    WorkbookProbe probe(file);
    // Row 3 is the first line and column 7 is "Итого", after three name columns and three
    // services.
    QCOMPARE(probe.style(0, 3, 7).fill, coloured ? QStringLiteral("00FFFF") : QString());
    // Only that cell: not its neighbours, not the totals, never on the core sheet.
    QCOMPARE(probe.style(0, 3, 8).fill, QString());
    QCOMPARE(probe.style(0, 5, 7).fill, QString());
    QCOMPARE(probe.style(1, 3, 7).fill, QString());
    // Under the totals (row 5) a line says what the colour means, in that colour, only when it is used.
    QCOMPARE(probe.sheet(0).text(7, 1).contains(QStringLiteral("«Итого», не равное «Отработано»")), coloured);
    QCOMPARE(probe.style(0, 7, 1).fill, coloured ? QStringLiteral("00FFFF") : QString());
    // One employee puts the totals in row 5, and the explanation follows two rows below, in row 7.
    // Without a coloured total the sheet ends with row 5.
    QCOMPARE(probe.sheet(0).lastRow(), coloured ? 7 : 5);
    QCOMPARE(probe.sheet(1).value(7, 1), QVariant());
}

// Per service of the small calculation: direct + common = total, each as the result tables hold it, and
// the same figures as the "Итого" rows of the two sheets of lines.
void TestReports::costSummaryAddsDirectAndCommon() {
    WorkbookReader reader(smallWorkbook(QStringLiteral("costs")));
    const SheetValues summary = reader.sheet(QStringLiteral("Итоги по услугам"));
    QCOMPARE(summary.text(3, 3), QStringLiteral("Прямые затраты"));
    QCOMPARE(summary.text(3, 4), QStringLiteral("Общие затраты"));
    QCOMPARE(summary.text(3, 5), QStringLiteral("Всего затрат (прямые + общие)"));
    // Reads the expected figure straight from the result table, independently of the report's own
    // queries. sum() over no rows is null, which coalesce turns into 0.
    const auto stored = [this](const char* table, int usl) {
        return scalar(sharedDb_,
                      QStringLiteral("select coalesce(sum(summa), 0) from %1 where npp=1 and usl=:u")
                          .arg(QLatin1String(table)),
                      {{"u", usl}})
            .toDouble();
    };
    const SheetValues common = reader.sheet(QStringLiteral("Расчет"));
    const SheetValues direct = reader.sheet(QStringLiteral("Распределенные"));
    double allDirect = 0, allCommon = 0;
    for (int usl = 1; usl <= 3; ++usl) {
        // The summary lists the services from row 4 on. The sheets of lines have them as columns
        // from C on, hence 2 + usl below, with the totals in row 8 of the direct and row 7 of the
        // common sheet.
        const int row = 3 + usl;
        QCOMPARE(summary.text(row, 1), QString::number(usl));
        const double d = stored("rszatrz", usl);
        const double c = stored("rszatrr", usl);
        QCOMPARE(summary.number(row, 3), d);
        QCOMPARE(summary.number(row, 4), c);
        // QCOMPARE compares doubles with a small relative tolerance, so sums that were added up in
        // a different order still count as equal.
        QCOMPARE(summary.number(row, 5), d + c);
        QCOMPARE(summary.number(row, 3), direct.number(8, 2 + usl));
        QCOMPARE(summary.number(row, 4), common.number(7, 2 + usl));
        allDirect += d;
        allCommon += c;
    }
    QCOMPARE(totalsRows(summary), QList<int>{8});
    QCOMPARE(summary.number(8, 3), allDirect);
    QCOMPARE(summary.number(8, 4), allCommon);
    QCOMPARE(summary.number(8, 5), 1433.7); // 183.15 direct + 1250.55 common
}

void TestReports::everySheetPrintsWithItsPage_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QString>("headings"); // the rows printed again on every page
    // The row with the column headings: row 3 under the title of the costs sheets, row 2 of the
    // hours sheets.
    QTest::newRow("costs") << "costs"
                           << QStringList{"Расчет", "Распределенные", "Итоги по услугам", "Источники"}
                           << "$3:$3";
    QTest::newRow("hours") << "hours" << QStringList{"Неосновные", "Основные"} << "$2:$2";
}

// Every sheet of a report prints landscape, one page across, with the institution and the calculation in
// the page header, the date built and the pages in the footer (the page's own, so no cell moves) and the
// table's headings again at the top of every page.
void TestReports::everySheetPrintsWithItsPage() {
    QFETCH(QString, kind);
    QFETCH(QStringList, sheets);
    QFETCH(QString, headings);
    const QString file = path(QStringLiteral("page-%1.xlsx").arg(kind));
    // The date is taken before and after the writing, because a run across midnight may print
    // either of the two.
    const QDate before = QDate::currentDate();
    // The sources are asked for here to get the fourth sheet, "Источники", which the cost report
    // does not have by default.
    if (kind == QLatin1String("costs"))
        writeCostReport(sharedDb_, 1, file, CostReportSources::With);
    else
        writeHoursReport(sharedDb_, 1, March2019, file);
    const QDate after = QDate::currentDate();

    WorkbookProbe probe(file);
    QCOMPARE(probe.reader().sheetNames(), sheets);
    for (int s = 0; s < sheets.size(); ++s) {
        const ProbedPage page = probe.page(s);
        // In page headers "&" starts a code: &L and &R open the left and the right section. The
        // "&" of the institution's name is therefore expected doubled.
        QCOMPARE(page.header,
                 QStringLiteral("&LМБУК «Дом культуры» && филиал&RРасчет № 1 за 01.01.2019 – 01.03.2019"));
        // The program's and the database's versions in the middle: what made the figures.
        const QString footer =
            QStringLiteral("&LСформировано %1&CKOV %2, версия базы данных %3&RСтраница &P из &N");
        // The first arg call replaces %1 and %2 together and leaves %3, which the second call
        // fills with the database version. &P and &N in the same text are page header codes and
        // are not touched.
        const auto builtOn = [&](QDate day) {
            return footer.arg(day.toString(QStringLiteral("dd.MM.yyyy")), ProgramVersion::text())
                .arg(SchemaVersion::programVersion());
        };
        QVERIFY2(page.footer == builtOn(before) || page.footer == builtOn(after), qPrintable(page.footer));
        QVERIFY(page.landscape);
        QVERIFY(page.fitToPage);
        QCOMPARE(page.fitToWidth, 1);
        QCOMPARE(page.fitToHeight, 0);
        QCOMPARE(page.repeatedRows, headings);
    }
}

// Long names are shown whole: a service heading taller than the layout's header row gets a taller row, a
// word wider than the service column a wider column, a long article or position a wider column up to a
// limit and, beyond it, wrapped lines in a taller row. Short ones keep the layout's sizes.
void TestReports::longTextsAreNotCut() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    ResultRows rows(db);
    // Long but made of ordinary words, so it can wrap inside a column of the usual width and needs
    // height instead of width.
    const QString longName = QStringLiteral("Организация деятельности клубных формирований и формирований "
                                            "самодеятельного народного творчества на базе учреждения");
    rows.service(1, longName);
    // "библиографическое," is a single word of 18 characters. Wrapping cannot help it, so this
    // heading tests the widening of the column.
    rows.service(2, QStringLiteral("Библиотечное, библиографическое обслуживание"));
    rows.service(3, QStringLiteral("Кино"));
    const QString longArticle =
        QStringLiteral("Увеличение стоимости прочих материальных запасов однократного "
                       "применения для нужд учреждения");
    rows.article(340, 2, longArticle);
    rows.article(211, 1, QStringLiteral("Заработная плата"));
    // A share on each service, with article 340 as the long one; article 211 sorts before it and
    // so lands in row 4.
    rows.common(1, 340, 2, 0, 30, {{1, 10}, {2, 10}, {3, 10}});
    rows.common(1, 211, 1, 0, 3, {{1, 1}, {2, 1}, {3, 1}});
    rows.positionName(1, QStringLiteral("Заведующий хозяйством"));
    rows.positionName(2,
                      QStringLiteral("Рабочий по комплексному обслуживанию и ремонту зданий и сооружений"));
    rows.employee(10, 1, QStringLiteral("Первый"));
    rows.employee(11, 2, QStringLiteral("Второй"));
    rows.position(10, March2019, 1, 1);
    rows.position(11, March2019, 1, 2);
    rows.core(1, 10, {{1, 8}});
    rows.core(1, 11, {{1, 8}});

    const QString costs = path(QStringLiteral("long-costs.xlsx"));
    writeCostReport(db, 1, costs);
    WorkbookProbe cost(costs);
    QVERIFY2(cost.rowHeights(0).at(3) > 80, qPrintable(QString::number(cost.rowHeights(0).at(3))));
    // Column 4 is service 2 with the long word and column 5 is service 3, "Кино", whose column
    // must keep the layout's 15.
    const std::map<int, double> costWidths = cost.columnWidths(0);
    QCOMPARE(costWidths.at(5), 15.0);                        // "Кино"
    QVERIFY(costWidths.at(4) > 15 && costWidths.at(4) < 25); // "библиографическое,"
    QCOMPARE(costWidths.at(2), 60.0);                        // the widest "Статья" the sheet allows
    QCOMPARE(cost.sheet(0).text(5, 2), longArticle); // after 211 "Заработная плата", which keeps one line
    // At the limit of 60 the text still does not fit on one line, so the cell must wrap and its
    // row must be taller.
    QVERIFY(cost.style(0, 5, 2).wrap);
    QVERIFY(cost.rowHeights(0).count(5) && cost.rowHeights(0).at(5) > 15);
    // Row 4 with the short article must have no height of its own, so the taller row is set per
    // line and not for the whole table.
    QVERIFY(!cost.rowHeights(0).count(4));

    const QString hours = path(QStringLiteral("long-hours.xlsx"));
    writeHoursReport(db, 1, March2019, hours);
    WorkbookProbe hour(hours);
    // "Второй" (the long position) before "Первый".
    QCOMPARE(hour.sheet(1).text(4, 3), QStringLiteral("Заведующий хозяйством"));
    QCOMPARE(hour.columnWidths(1).at(3), 35.0); // "Должность", as wide as the sheet allows
    QVERIFY(hour.rowHeights(1).at(2) > 80);
    // Row 3 is "Второй" with the long position: 35 is not wide enough for it, so it wraps. Row 4
    // below keeps the default height.
    QVERIFY(hour.style(1, 3, 3).wrap);
    QVERIFY(hour.rowHeights(1).count(3) && hour.rowHeights(1).at(3) > 15);
    QVERIFY(!hour.rowHeights(1).count(4));
}

// A page header holds at most 255 characters: a long name with many "&" (each written twice) is
// shortened, and the report is written all the same.
void TestReports::longInstitutionNameIsShortened() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    ResultRows rows(db);
    // 150 "&" double to 300 characters, and with 150 "Я" the name alone would take 450, well over
    // the limit.
    const QString name = QString(150, QLatin1Char('&')) + QString(150, QChar(0x042F));
    rows.organization(1, name);
    rows.journal(1, QDate(2019, 1, 1), March2019);
    const QString file = path(QStringLiteral("long-name.xlsx"));
    writeCostReport(db, 1, file);
    const QString header = WorkbookProbe(file).page(0).header;
    QVERIFY2(header.size() <= 255, qPrintable(QString::number(header.size())));
    // The first signs are still in pairs after the shortening; a lone "&" would be read as the
    // start of a code.
    QVERIFY(header.startsWith(QStringLiteral("&L&&&&&&")));
    // The name gives way, while the calculation number and the period on the right are kept whole.
    QVERIFY(header.endsWith(QStringLiteral("&RРасчет № 1 за 01.01.2019 – 01.03.2019")));
}

void TestReports::positionInThePeriodEndMonth_data() {
    QTest::addColumn<QDate>("periodEnd");
    QTest::addColumn<QString>("position");
    QTest::newRow("first day of the month") << QDate(2019, 3, 1) << "Звукооператор";
    // The rows are stored under the first of each month, so a period end on the 31st must still
    // find the row of 1 March.
    QTest::newRow("last day of the month") << QDate(2019, 3, 31) << "Звукооператор";
    QTest::newRow("an earlier month") << QDate(2019, 2, 15) << "Бухгалтер";
    QTest::newRow("a month with a row without position") << QDate(2019, 4, 1) << "";
    // The May row has code 999. The employee's line must stay, with an empty position, and not
    // drop out because no name matches.
    QTest::newRow("a position missing from sprkd") << QDate(2019, 5, 1) << "";
    QTest::newRow("a month without rows") << QDate(2019, 6, 1) << "";
    // An invalid date, as a calculation without a period in the journal has.
    QTest::newRow("no period end") << QDate() << "";
}

void TestReports::positionInThePeriodEndMonth() {
    QFETCH(QDate, periodEnd);
    QFETCH(QString, position);
    // Calculation 2 of the shared database (see initTestCase).
    const QString file = path(QStringLiteral("position.xlsx"));
    writeHoursReport(sharedDb_, 2, periodEnd, file);
    WorkbookReader reader(file);
    // Row 3 is the single employee of each sheet: 30 on the first, 31 on the second.
    QCOMPARE(reader.sheet(0).value(3, 3).toString(), position);
    QCOMPARE(reader.sheet(1).value(3, 3).toString(), position);
}

void TestReports::employeesWithTheSameName() {
    const int npp = nextNpp_++;
    ResultRows rows(sharedDb_);
    rows.employee(21, 7, QStringLiteral("Иванов И.И."));
    rows.employee(20, 3, QStringLiteral("Иванов И.И."));
    rows.employee(22, 9, QStringLiteral("Абрамов А.А."));
    // The hours equal the key, 20, 21 and 22, so each line can be traced to its employee. They are
    // entered out of order on purpose: the name, not the entry, decides the row.
    for (const int kp : {21, 20, 22}) {
        rows.nonCore(npp, kp, kp, {{1, kp}});
        rows.core(npp, kp, {{1, kp}});
    }
    const QString file = path(QStringLiteral("names.xlsx"));
    writeHoursReport(sharedDb_, npp, March2019, file);
    WorkbookReader reader(file);
    for (int s = 0; s < 2; ++s) {
        const SheetValues sheet = reader.sheet(s);
        QCOMPARE(sheet.value(3, 1).toString(), QStringLiteral("Абрамов А.А."));
        QCOMPARE(sheet.value(4, 1).toString(), QStringLiteral("Иванов И.И."));
        QCOMPARE(sheet.value(5, 1).toString(), QStringLiteral("Иванов И.И."));
        // Personnel numbers are text.
        QCOMPARE(sheet.value(3, 2), QVariant(QStringLiteral("9")));
        // Which of the two "Иванов И.И." comes first is not laid down here, so their numbers are
        // compared as a set and their hours as a sum, 20 + 21 = 41. Lines merged by name would
        // fail both.
        QCOMPARE(QSet<QString>({sheet.value(4, 2).toString(), sheet.value(5, 2).toString()}),
                 QSet<QString>({QStringLiteral("3"), QStringLiteral("7")}));
        QCOMPARE(sheet.value(4, 4).toDouble() + sheet.value(5, 4).toDouble(), 41.0);
        QCOMPARE(totalsRows(sheet), QList<int>{7});
    }
}

void TestReports::failureKeepsWhatWasBuilt_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table"); // the second sheet's table, made unreadable
    // In capitals because the name is also looked for in the database's error text, and Firebird
    // keeps unquoted names in capitals.
    QTest::newRow("costs") << "costs"
                           << "RSZATRZ";
    QTest::newRow("hours") << "hours"
                           << "RSKPUZ";
}

void TestReports::failureKeepsWhatWasBuilt() {
    QFETCH(QString, kind);
    QFETCH(QString, table);
    TestDatabase tdb;
    {
        ResultRows rows(tdb.user(QStringLiteral("fill")));
        smallCalculation(rows);
    }
    // Needs the administrator's connection, since the rights belong to the account the report runs
    // under. That account connects afterwards, so the report begins with the right already gone.
    execOrFail(tdb.admin(), QStringLiteral("revoke select on %1 from USR_KOV").arg(table));
    QSqlDatabase db = tdb.user(QStringLiteral("after_revoke"));

    const QString file = path(QStringLiteral("partial.xlsx"));
    const std::optional<ReportError> failure =
        failureOf<ReportError>([&] { writeReport(kind, db, 1, file); });
    QVERIFY(failure);
    // The failure says that a workbook was saved even so; the checks below open it.
    QVERIFY(failure->partWritten());
    QVERIFY2(failure->text().contains(table), qPrintable(failure->text())); // the database's own text

    WorkbookReader reader(file);
    // Two sheets in both reports: the cost summary, which would come third, is not begun after the
    // failure.
    QCOMPARE(reader.sheetNames().size(), 2);
    const SheetValues first = reader.sheet(0);
    const SheetValues second = reader.sheet(1);
    const int header = kind == QLatin1String("costs") ? 3 : 2;
    // The first sheet is whole, with its title; the second has its header and nothing more.
    QVERIFY(first.value(1, 1).isValid());
    QCOMPARE(totalsRows(first).size(), 1);
    QCOMPARE(second.value(header, 1).toString(),
             kind == QLatin1String("costs") ? QStringLiteral("КОСГУ") : QStringLiteral("ФИО"));
    // The heading row is there but the title is not, which tells an unfinished sheet from a
    // finished one with an empty table.
    QCOMPARE(second.value(1, 1), QVariant());
    QCOMPARE(second.lastRow(), header);
}

void TestReports::fileThatCannotBeWritten() {
    // Folders that do not exist are not created on the way. The failure must name the full path in
    // the form the system shows, since that is what the user can act on.
    const QString file = path(QStringLiteral("no/such/folder/costs.xlsx"));
    const std::optional<ReportError> failure =
        failureOf<ReportError>([&] { writeCostReport(sharedDb_, 1, file); });
    QVERIFY(failure);
    QVERIFY(!failure->partWritten());
    QVERIFY2(failure->text().contains(QDir::toNativeSeparators(file)), qPrintable(failure->text()));
    QVERIFY(!QFile::exists(file));
}

void TestReports::newReportFileNames() {
    // Moves the user's cache folder into the temporary one for this test, so the names, the rights
    // and the cleaning do not touch real reports.
    const EnvironmentOverride cache("XDG_CACHE_HOME", dir_.filePath(QStringLiteral("cache")));
    const QString base = QStringLiteral("Затраты по услугам 7");
    const QString first = newReportFilePath(base);
    const QString folder = dir_.filePath(QStringLiteral("cache/kov/reports"));
    QCOMPARE(QFileInfo(first).absolutePath(), folder);
    QVERIFY2(QFileInfo(first).fileName().startsWith(base + QLatin1Char(' ')), qPrintable(first));
    QVERIFY(first.endsWith(QLatin1String(".xlsx")));
    // The call makes the folder but not the file: it hands out a name that is free at that moment.
    QVERIFY(!QFile::exists(first));
    QCOMPARE(QFileInfo(folder).permissions() & AnyoneElse, QFile::Permissions());
    // A report written in the same second does not take the first one's file.
    QFile taken(first);
    // An empty file is enough to take the name, so the second call has to find another one.
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QString second = newReportFilePath(base);
    QVERIFY(second != first);
    QVERIFY(!QFile::exists(second));
    // A folder left open to others (made by an older version, or by hand) is closed again.
    QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7755)));
    // The returned name is not needed; the call is made for its effect on the folder. In Qt's
    // hexadecimal flags 0x7755 corresponds to mode 755, so group and others could read the folder
    // until now.
    newReportFilePath(base);
    QCOMPARE(QFileInfo(folder).permissions() & AnyoneElse, QFile::Permissions());
}

void TestReports::privateReportWrittenAndClosedToOthers_data() {
    addBothReportKinds();
}

// The calculation window's way: a new name in the private folder, written for the owner alone.
void TestReports::privateReportWrittenAndClosedToOthers() {
    QFETCH(QString, kind);
    // A cache folder apart from the one in newReportFileNames, so that this test creates its
    // folder afresh.
    const EnvironmentOverride cache("XDG_CACHE_HOME", dir_.filePath(QStringLiteral("cache-private")));
    const QString file = newReportFilePath(kind);
    Progress progress;
    if (kind == QLatin1String("costs"))
        writeCostReport(sharedDb_, 1, file, progress, FileAccess::OwnerOnly);
    else
        writeHoursReport(sharedDb_, 1, March2019, file, progress, FileAccess::OwnerOnly);
    // The file and its folder are checked separately: a closed file in an open folder would still
    // show its name to others.
    QCOMPARE(QFileInfo(file).permissions() & AnyoneElse, QFile::Permissions());
    QCOMPARE(QFileInfo(QFileInfo(file).absolutePath()).permissions() & AnyoneElse, QFile::Permissions());
    // The full comparison with formats: writing for the owner alone must change the rights of the
    // file and nothing in it.
    compareWithReference(file, QStringLiteral("small-%1.txt").arg(kind));
}

// Two accounts of one workstation build reports one after the other; neither reads the other's.
void TestReports::secondAccountBuildsItsOwnReports() {
    if (::geteuid() != 0)
        QSKIP("needs root to run the second account");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv is not installed");
    // A tree the second account can walk: a shared temporary folder as /tmp is, and a home of its own.
    QTemporaryDir base(QDir::tempPath() + QStringLiteral("/kov-accounts-XXXXXX"));
    QVERIFY(base.isValid());
    // QTemporaryDir creates its folder for the owner alone. Without this the second account could
    // not reach its own home below it, and the test would pass or fail for the wrong reason.
    QVERIFY(QFile::setPermissions(base.path(), QFile::Permissions(0x7755)));
    const QString sharedTmp = base.filePath(QStringLiteral("tmp"));
    const QString home = base.filePath(QStringLiteral("home-other"));
    QVERIFY(QDir().mkpath(sharedTmp) && QDir().mkpath(home));
    // Qt's permission flags have no sticky bit, hence the system call. As in /tmp, both accounts
    // may create files here, and neither may remove the other's.
    QCOMPARE(::chmod(QFile::encodeName(sharedTmp).constData(), 01777), 0);
    // The home was made by root; the child has to own it to create its cache folder inside.
    QCOMPARE(::chown(QFile::encodeName(home).constData(), OtherAccount, OtherAccount), 0);

    // The first account's report.
    QString firstReport;
    {
        // Both overrides end with this block, so the environment is back to normal when runAsOther
        // copies it for the child.
        const EnvironmentOverride tmp("TMPDIR", sharedTmp);
        const EnvironmentOverride cache("XDG_CACHE_HOME", base.filePath(QStringLiteral("first-cache")));
        firstReport = newReportFilePath(QStringLiteral("Затраты по услугам 1"));
        Progress progress;
        writeCostReport(sharedDb_, 1, firstReport, progress, FileAccess::OwnerOnly);
    }

    auto runAsOther = [&](const QStringList& args) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("TMPDIR"), sharedTmp);
        // Without this variable the cache folder is derived from HOME, which is the second
        // account's own folder. An inherited value could lead it elsewhere.
        env.remove(QStringLiteral("XDG_CACHE_HOME"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(sharedTmp);
        // Starts this same test program under the other user and group, with the supplementary
        // groups dropped so that none of root's groups opens the file. The second account must be
        // able to reach and run the program in the build folder.
        child.start(setpriv,
                    QStringList{QStringLiteral("--reuid=%1").arg(OtherAccount),
                                QStringLiteral("--regid=%1").arg(OtherAccount),
                                QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath()} +
                        args);
        child.waitForFinished(60000);
        // Both streams are joined so that a failure message is not lost. For a successful write
        // the child must print the path and nothing else, because the caller takes the trimmed
        // output as the path.
        return std::make_pair(child.exitCode(), QString::fromUtf8(child.readAllStandardOutput() +
                                                                  child.readAllStandardError()));
    };
    const auto [written, writeOutput] = runAsOther({QString::fromLatin1(ChildWritesReport)});
    QVERIFY2(written == 0, qPrintable(writeOutput));
    const QString secondReport = writeOutput.trimmed();
    QVERIFY2(QFileInfo(secondReport).absolutePath().startsWith(home), qPrintable(secondReport));
    QVERIFY(QFileInfo(secondReport).isFile());
    // The run before has shown that the child starts and works under this account, so a non-zero
    // code here points to the file that could not be opened.
    const auto [read, readOutput] = runAsOther({QString::fromLatin1(ChildReadsFile), firstReport});
    QVERIFY2(read != 0, qPrintable(QStringLiteral("the second account read ") + firstReport));
}

void TestReports::oldReportsRemoved() {
    QTemporaryDir folder;
    auto file = [&folder](const QString& name, int daysOld) {
        const QString path = folder.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write("x");
        // The buffer has to be written out before the time is set: a write left for the destructor
        // would set the modification time back to now.
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addDays(-daysOld), QFileDevice::FileModificationTime);
    };
    // One day over the limit here and one day under it for recent.xlsx, so the test does not
    // depend on the hour it runs at.
    file(QStringLiteral("old.xlsx"), ReportKeepDays + 1);
    // What an interrupted writing leaves behind counts as a report as well and is included in the
    // 2 files removed.
    file(QStringLiteral("old.xlsx.abc.part"), ReportKeepDays + 2);
    file(QStringLiteral("recent.xlsx"), ReportKeepDays - 1);
    file(QStringLiteral("old notes.txt"), ReportKeepDays + 5); // not a report: left alone
    QCOMPARE(removeOldReports(folder.path()), 2);
    QStringList left = QDir(folder.path()).entryList(QDir::Files);
    // Sorted here, so the comparison does not depend on the order the folder is listed in.
    left.sort();
    QCOMPARE(left, QStringList({QStringLiteral("old notes.txt"), QStringLiteral("recent.xlsx")}));
}

void TestReports::targetThatIsNoFileIsRefused_data() {
    QTest::addColumn<QString>("kind"); // what stands at the path
    QTest::addColumn<QString>("message");
    QTest::newRow("folder") << "folder"
                            << "папка";
    QTest::newRow("symbolic link to a file") << "link"
                                             << "символическая ссылка";
    QTest::newRow("dangling symbolic link") << "dangling"
                                            << "символическая ссылка";
    QTest::newRow("named pipe") << "fifo"
                                << "не обычный файл";
    // For this row the kind is the path itself; the test uses it as the target instead of creating
    // something in its folder.
    QTest::newRow("device /dev/full") << "/dev/full"
                                      << "не обычный файл";
}

void TestReports::targetThatIsNoFileIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    // The link leads here. If the report were written through the link, this file would lose its
    // content.
    const QString keep = folder.filePath(QStringLiteral("keep.txt"));
    QFile keepFile(keep);
    QVERIFY(keepFile.open(QIODevice::WriteOnly));
    keepFile.write("the user's own file");
    keepFile.close();

    QString target = folder.filePath(QStringLiteral("target.xlsx"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(target));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(keep, target));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("nothing")), target));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    else
        target = kind;
    const QFileInfo before(target);

    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    {
        ResultRows rows(tdb.user(QStringLiteral("fill")));
        smallCalculation(rows);
    }
    closeConnection(QStringLiteral("fill"));
    const KovctlResult r =
        runKovctl(tdb.config().database, {"report", "costs", "--npp", "1", "--out", target});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // What was there is still there, as it was; no part file is left beside it.
    const QFileInfo after(target);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.isFile(), before.isFile());
    // The link still being there is not enough: the file behind it is read again to show that
    // nothing went through.
    if (kind == QLatin1String("link")) {
        QVERIFY(keepFile.open(QIODevice::ReadOnly));
        QCOMPARE(keepFile.readAll(), QByteArray("the user's own file"));
    }
    // Hidden files are listed too, so a part file whose name begins with a dot would also be
    // found. The device lies outside this folder, so there is nothing to look for beside it.
    if (kind != QLatin1String("/dev/full"))
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
                 QStringList());
}

void TestReports::fileTakesTheUsersUmask_data() {
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    // The expected mode is 0666 without the bits of the umask: 0666 and 022 give 0644, 0666 and
    // 027 give 0640. This is what a file made by an ordinary program gets, in contrast to
    // FileAccess::OwnerOnly.
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("027") << 027 << 0640;
    QTest::newRow("077") << 077 << 0600;
    QTest::newRow("002") << 002 << 0664;
}

void TestReports::fileTakesTheUsersUmask() {
    QFETCH(int, umask);
    QFETCH(int, mode);
    // The value is printed in octal with three digits, so 022, which is 18 in decimal, gives
    // "umask-022.xlsx", and each data row gets a file of its own.
    const QString file = path(QStringLiteral("umask-%1.xlsx").arg(umask, 3, 8, QLatin1Char('0')));
    // The call sets the new mask and returns the old one. The mask belongs to the whole process,
    // and the local variable hides the function's name, hence the "::".
    const mode_t saved = ::umask(mode_t(umask));
    // The failure is caught and checked after the mask is restored. A check that returned in
    // between would leave the changed mask to the tests that follow.
    const std::optional<ReportError> failure =
        failureOf<ReportError>([&] { writeCostReport(sharedDb_, 1, file); });
    ::umask(saved);
    QVERIFY2(!failure, qPrintable(failure ? failure->text() : QString()));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    // st_mode also holds the file type; the mask leaves the nine permission bits.
    QCOMPARE(int(st.st_mode & 0777), mode);
}

// A report the disk has no room for: one line says so, the file that was there stays whole, nothing is left
// beside it.
void TestReports::kovctlReportOnAFullDiskIsOneLine() {
    FullDisk disk;
    if (!disk.available())
        QSKIP(qPrintable(disk.skipReason()));
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    {
        ResultRows rows(tdb.user(QStringLiteral("fill")));
        smallCalculation(rows);
    }
    closeConnection(QStringLiteral("fill"));
    const QString file = disk.filePath(QStringLiteral("costs.xlsx"));
    {
        // The file of an earlier run, 19 bytes long. It has to be written before the disk is
        // filled, as there would be no room for it afterwards.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("last month's report") == 19);
    }
    QVERIFY(disk.fill());
    const KovctlResult r = runKovctl(tdb.config().database, {"report", "costs", "--npp", "1", "--out", file});
    QCOMPARE(r.exitCode, 1);
    // The whole of standard error is compared, line break included, so an additional message would
    // fail the test as well.
    QCOMPARE(r.err, QStringLiteral("Диск заполнен: %1 не записан, прежний файл сохранен\n").arg(file));
    QFile old(file);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("last month's report"));
    QCOMPARE(QDir(QFileInfo(file).path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestReports::kovctlWritesTheReports_data() {
    // The rows have their own names here because the hours row tests something more: the period
    // end is not given on the command line.
    QTest::addColumn<QString>("kind");
    QTest::newRow("costs") << "costs";
    QTest::newRow("hours, period end of the journal") << "hours";
}

void TestReports::kovctlWritesTheReports() {
    QFETCH(QString, kind);
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    {
        ResultRows rows(tdb.user(QStringLiteral("fill")));
        smallCalculation(rows);
    }
    closeConnection(QStringLiteral("fill")); // the embedded engine lets one process at a time open the file

    const QString file = path(QStringLiteral("kovctl-%1.xlsx").arg(kind));
    // Without --period-end the month must come from the journal. The reference shows the positions
    // of March 2019, so a missing or wrong date would show up as differences in column C.
    const KovctlResult r = runKovctl(tdb.config().database, {"report", kind, "--npp", "1", "--out", file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    compareWithReference(file, QStringLiteral("small-%1.txt").arg(kind));
}

void TestReports::kovctlCalcWarnsOfWholeMonths_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("warnings");
    // Three cases: both dates on the 1st give no warning, a later start leaves its month out, and
    // a later end takes its month in whole. The same rule thus works in opposite directions at the
    // two ends.
    QTest::newRow("first days") << "2026-09-01"
                                << "2026-11-01" << QStringList();
    QTest::newRow("start on the 15th")
        << "2026-09-15"
        << "2026-11-01"
        << QStringList{"Начало периода 15.09.2026 — не первое число месяца. "
                       "Расчет берет месяцы целиком, с первого числа: сентябрь "
                       "2026 в расчет не войдет, первый месяц расчета — октябрь 2026."};
    QTest::newRow("end on the 30th") << "2026-09-01"
                                     << "2026-11-30"
                                     << QStringList{
                                            "Окончание периода 30.11.2026 — не первое число месяца. "
                                            "Расчет берет месяцы целиком, с первого числа: ноябрь 2026 "
                                            "войдет в расчет полностью."};
}

// kovctl calc runs with the dates as given and says on standard error what a date after the 1st means.
void TestReports::kovctlCalcWarnsOfWholeMonths() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, warnings);
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    {
        // A period without hours is refused; one employee's October gives every period here something to run.
        QSqlDatabase db = tdb.user();
        runQuery(db,
                 QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values (9901,0,9901,'Тестов Т.Т.')"));
        // 8 hours under usl 100 in October 2026, a month that lies inside the period of each data
        // row, even of the one whose September is left out.
        runQuery(db, QStringLiteral("insert into mtusl (kp,fd,usl,hoursd) values (9901,'2026-10-01',100,8)"));
    }
    const KovctlResult r =
        runKovctl(tdb.config().database, {"calc", "--npp", "1", "--from", from, "--to", to});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList errLines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList shown;
    // Only the lines with this phrase are compared, so other messages on standard error do not
    // disturb the test, while a second warning of this kind would.
    for (const QString& line : errLines)
        if (line.contains(QStringLiteral("не первое число месяца")))
            shown << line;
    QCOMPARE(shown, warnings);
    // The output must name the dates as they were given, in the form dd.MM.yyyy, and not the whole
    // months actually used.
    const QString period =
        QStringLiteral("за период с %1 по %2")
            .arg(QDate::fromString(from, Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy")),
                 QDate::fromString(to, Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy")));
    QVERIFY2(r.out.join(QLatin1Char('\n')).contains(period), qPrintable(r.out.join(QLatin1Char('\n'))));
}

// A report being written when kovctl is told to stop leaves neither the workbook nor its part file.
void TestReports::partFileRemovedWhenKovctlIsTerminated() {
    TestDatabase tdb;
    if (tdb.onServer())
        QSKIP("kovctl takes the server's accounts from the files beside it");
    {
        QSqlDatabase db = tdb.user(QStringLiteral("fill"));
        TransactionScope tx(db);
        ResultRows rows(db);
        // The large calculation makes the writing last longer, which gives the loop below a chance
        // to see the part file.
        largeCalculation(rows);
        tx.commit();
    }
    closeConnection(QStringLiteral("fill"));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("costs.xlsx"));
    const QDir dir(folder.path());
    bool caught = false;
    // Whether the part file is seen is a matter of timing, so there are up to five attempts. If
    // none succeeds the test is skipped and not failed.
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        QProcess p;
        p.start(QStringLiteral(KOV_BINARY_DIR "/kovctl"),
                {"--db", tdb.config().database, "report", "costs", "--npp", QString::number(LargeNpp),
                 "--out", target});
        QVERIFY(p.waitForStarted());
        // Stop it as soon as its part file is there.
        while (p.state() == QProcess::Running) {
            if (!dir.entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden).isEmpty()) {
                ::kill(pid_t(p.processId()), SIGTERM);
                caught = true;
                break;
            }
            // 200 microseconds between two looks at the folder: the part file may exist only for a
            // short time.
            QThread::usleep(200);
        }
        p.waitForFinished(10000);
        // Both ways of ending are accepted: killed by the signal, or leaving by itself with a
        // non-zero code after cleaning up. An exit code of 0 would claim that the report was
        // finished.
        if (caught)
            QVERIFY(p.exitStatus() == QProcess::CrashExit || p.exitCode() != 0);
        QFile::remove(target);
    }
    if (!caught)
        QSKIP("the workbook was written before its part file could be seen");
    const QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

void TestReports::kovctlRefusesBadArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no kind") << QStringList{"--npp", "1", "--out", "x.xlsx"} << "costs or hours";
    QTest::newRow("unknown kind") << QStringList{"money", "--npp", "1", "--out", "x.xlsx"}
                                  << "costs or hours";
    QTest::newRow("no number") << QStringList{"costs", "--out", "x.xlsx"} << "--npp needs";
    QTest::newRow("number not a number")
        << QStringList{"costs", "--npp", "x", "--out", "x.xlsx"} << "--npp needs";
    QTest::newRow("no file") << QStringList{"hours", "--npp", "1"} << "--out needs";
    // The date must be in ISO form, 2019-03-31; the form used in the printed reports is refused.
    QTest::newRow("bad date") << QStringList{"hours",      "--npp", "1",     "--period-end",
                                             "31.03.2019", "--out", "x.xlsx"}
                              << "--period-end needs";
}

void TestReports::kovctlRefusesBadArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The database named here does not exist, so the message has to come from the checking of the
    // arguments. The relative x.xlsx would land in this folder, where the last check looks for it.
    const KovctlResult r = runKovctl(dir_.filePath(QStringLiteral("none.fdb")),
                                     QStringList{"report"} + arguments, {}, dir_.path());
    // Told apart from 1, the code for a command that was understood but failed.
    QCOMPARE(r.exitCode, 2); // a bad command line
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("x.xlsx"))));
}

// Run as the second account by secondAccountBuildsItsOwnReports: write a report the window's way and
// print its path, or try to read a file.
int childMain(const QString& what, const QString& file) {
    // The exit code carries the answer to the parent: 0 for success, 1 for a ReportError, 2 for
    // another KovError and 3 for a file that could not be opened. A message goes to standard
    // output, where the parent picks it up.
    if (what == QLatin1String(ChildReadsFile)) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? 0 : 3;
    }
    try {
        const QString path = newReportFilePath(QStringLiteral("Затраты по услугам 1"));
        Progress progress;
        // A workbook with a single cell is enough, as the test is about the folder and the rights.
        // It also spares the second account a connection to the database.
        writeReportFile(
            path,
            [](Workbook& book) {
                book.addSheet(QStringLiteral("Расчет")).setText(1, 1, QStringLiteral("x"));
            },
            progress, FileAccess::OwnerOnly);
        // The path is the only thing printed on success, because the parent takes the whole output
        // as the path.
        QTextStream(stdout) << path << Qt::endl;
        return 0;
    } catch (const ReportError& e) {
        // ReportError is caught before KovError, so it gets its own exit code even where the
        // second handler would match it too.
        QTextStream(stdout) << e.text() << Qt::endl;
        return 1;
    } catch (const KovError& e) {
        QTextStream(stdout) << e.text() << Qt::endl;
        return 2;
    }
}

// The application object comes first: the argument list and the path of the program, which the
// second account's test needs, are read through it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Looked at before Qt Test sees the arguments, which would refuse these as unknown. value(2)
    // gives an empty string when no file follows, as is the case for the child that writes.
    if (args.size() >= 2 &&
        (args[1] == QLatin1String(ChildWritesReport) || args[1] == QLatin1String(ChildReadsFile)))
        return childMain(args[1], args.value(2));
    // Created after the branch for the child, so the child makes no test object and no temporary
    // folder that goes with it.
    TestReports test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_reports.moc"
