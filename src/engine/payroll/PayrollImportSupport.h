#pragma once

#include "engine/core/Db.h"
#include "engine/io/BulkInsert.h"
#include "engine/io/MessageSink.h"
#include "engine/io/Progress.h"
#include "engine/payroll/Dopfunc.h"
#include "engine/payroll/PayrollImport.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <vector>

// What the initial and the monthly payroll import share: the month filter, the sinks that decide what a
// refused row means in each step, the assignment of one employee's month and service, and the frame that
// runs an import in one transaction.

// The months from..to, both included; the days play no part.
class MonthFilter {
public:
    MonthFilter(const QDate& from, const QDate& to) : first_(index(from)), last_(index(to)) {}
    bool contains(const QDate& date) const {
        const int i = index(date);
        return i >= first_ && i <= last_;
    }

private:
    static int index(const QDate& d) { return d.year() * 12 + d.month() - 1; }
    int first_;
    int last_;
};

// The month a payroll record belongs to, as the database stores months: its first day. Records dated later
// in the month are found by every query of the month and replaced by month.
inline QDate monthOf(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

// Hours per employee and month, summed over the records of a month, in the order first met: one row of a
// service per employee and month, whatever the number of records.
class MonthlyHours {
public:
    struct Entry {
        int kp;
        QDate month;
        int hours;
    };
    void add(int kp, const QDate& month, int hours) {
        const auto key = qMakePair(kp, month.toJulianDay());
        if (const auto found = index_.constFind(key); found != index_.constEnd()) {
            entries_[*found].hours += hours;
            return;
        }
        index_.insert(key, int(entries_.size()));
        entries_.push_back({kp, month, hours});
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    QHash<QPair<int, qint64>, int> index_;
};

// Worked time in hundredths of an hour as whole hours, the fraction discarded (16550 -> 165, -250 -> -2).
inline int wholeHours(qint32 hundredths) {
    return hundredths / 100;
}

// What names a payroll row for a person: "сотрудник 500, месяц 06.2019, услуга 101".
QString payrollRowKey(int kp, const QDate& month, int usl);

// The refused rows of one table of an import, each said whole in its text, as the windows show it and
// kovctl prints it: "Не записана строка таблицы mtusl (часы): сотрудник 500, месяц 06.2019, услуга 101 —
// " and the database's text. The rows are added with payrollRowKey() as their key.
class PayrollRowSink final : public MessageSink {
public:
    PayrollRowSink(MessageSink& target, const char* table, const char* what)
        : target_(target), table_(table), what_(what) {}
    void rowFailed(const RowFailure& failure) override;

private:
    MessageSink& target_;
    const char* table_;
    const char* what_;
};

// Reading a base table record by record: the progress hears the table and the count now and then, and a
// cancellation asked for stops the import between two records.
class RecordProgress {
public:
    RecordProgress(Progress* progress, const char* table);
    void next() {
        ++count_;
        if (progress_) {
            progress_->checkCancelled();
            if ((count_ & 1023) == 0)
                report();
        }
    }
    void done();

private:
    void report();
    Progress* progress_;
    QString table_;
    qint64 count_ = 0;
};

// One import step done: the progress moves on and says what comes next.
void stepDone(Progress* progress, const QString& next);

// The keys of a query's first column, read once.
QSet<int> readKeys(const QSqlDatabase& db, const QString& sql, std::initializer_list<Binding> values = {});

// The assignment of an employee's month and service: k and the position code, from "zplsfi" for a payroll
// service below 12 and from "zpls" for the others; k 1 and position 0 when the record is missing, and
// position 999 for a code that is not a known position.
class AssignmentBuilder {
public:
    static constexpr int UnknownPosition = 999;

    AssignmentBuilder(const ImportBases& bases, const QSet<int>& knownPositions)
        : bases_(bases), knownPositions_(knownPositions) {}

    struct Assignment {
        int k = 1;
        int kd = 0;
    };
    Assignment build(int kp, const QDate& fd, int usl) const;

private:
    const ImportBases& bases_;
    const QSet<int>& knownPositions_;
};

// Writes the assignment of every (kp, fd, usl) the query returns in its first three columns, each built by
// AssignmentBuilder. The keys are read whole before the first insert, so the inserts cannot mix into the
// rows still to be read. A refused row goes to `shown`. Returns the rows written.
int writeAssignments(const QSqlDatabase& db, const ImportBases& bases, const QSet<int>& knownPositions,
                     const QString& keysSql, std::initializer_list<Binding> values, MessageSink& shown,
                     Progress* progress);

// Columns of the rows the imports write.
namespace PayrollColumns {
const std::vector<BulkInsert::Column>& otzkpn();
const std::vector<BulkInsert::Column>& sprkd();
const std::vector<BulkInsert::Column>& zpusl();     // without days (service 100), with the source
const std::vector<BulkInsert::Column>& zpuslDays(); // with the source and days
const std::vector<BulkInsert::Column>& lsusl();
} // namespace PayrollColumns

// The "kdrkpn" / "zpkd" / accrual records as rows of their tables.
QVariantList employeeRow(const KdrkpnRecord& r);
// Where an accrual was read: the payroll base's file with the table ("zp.pb:zpzp") and the record's number
// in the table, from 1.
struct AccrualSource {
    QString file;
    int record = 0;
};
QVariantList accrualRow(const ZpzpRecord& r, const QDate& fd, const AccrualSource& source);
// An accrual by source: service S for a source byte 1..11, otherwise service 101 with the byte as days.
QVariantList accrualBySourceRow(const ZpzpfiRecord& r, const QDate& fd, const AccrualSource& source);

// The accrual steps of both imports, in their order: the lines of "zpzp" as service 100, where a refused
// row ends the import (`ending`), then the lines of "zpzpfi" by source, where a refused row is shown and
// skipped (`shown`). Accrual codes above 98 are skipped; a line belongs to the months of its date. Returns
// the lines written.
int loadAccrualLines(const QSqlDatabase& db, const ImportBases& bases, const MonthFilter& months,
                     MessageSink& ending, MessageSink& shown, Progress* progress);

// Opens the bases and runs `body` in one transaction on `db`, committing when it returns. The payroll
// imports of several workstations run one after another: the first statement takes the imports' lock row,
// and an import that waited for another starts again in a new transaction, which sees what the other
// committed. A failure rolls everything back and is thrown; the bases are closed on every way out. Bases
// that do not open are refused with their message (KovError) before anything is written.
//
// Before anything is read, a closed month among `months` refuses the import (KovError); the import's rows
// are logged as one entry of the change log, `what` followed by what was written.
struct ImportMonths {
    QDate from, to;
    QString what; // "зарплата, первоначальный импорт 01.2019–03.2019"
};
PayrollImportSummary runPayrollImport(QSqlDatabase db, PayrollBaseAdapter& adapter,
                                      const PayrollSources& sources, const ImportMonths& months,
                                      const std::function<void(ImportBases&, PayrollImportSummary&)>& body);
