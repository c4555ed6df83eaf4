// kovctl import-payroll: the initial payroll import for a period of months, or the monthly import of one
// month, from a payroll base and a reference base, by the rules of the import windows.
//
// Exit status: 0 the import ran to its end; 3 it ran to its end but the database refused rows, which were
// skipped (each is listed on standard error); 1 it stopped and nothing was written; 2 the command line is
// wrong. The import's messages go to standard error, a summary of what was written to standard output.
#include "KovctlContext.h"

#include "engine/payroll/PayrollFileAdapter.h"
#include "engine/payroll/PayrollImport.h"

#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <unistd.h>

namespace {
constexpr int Refused = 3;
constexpr int Usage = 2;

const char* UsageText =
    "usage: kovctl import-payroll --initial --from YYYY-MM-DD --to YYYY-MM-DD PAYROLL REFERENCE\n"
    "       kovctl import-payroll --month YYYY-MM-DD PAYROLL REFERENCE\n"
    "options: --mode-zp N, --mode-nsi N (open modes of the two bases, 0 by default)";

int usage(const QString& why) {
    err(why);
    err(QString::fromUtf8(UsageText));
    return Usage;
}

// Refused rows, as the windows would show them, one a line.
class StderrSink : public MessageSink {
public:
    void rowFailed(const RowFailure& failure) override { err(failure.text); }
    void diagnostic(const QString& text) override { err(text); }
};

bool parseDate(const QString& text, QDate* date) {
    *date = QDate::fromString(text, Qt::ISODate);
    return date->isValid();
}

bool parseMode(const QCommandLineParser& parser, const QString& name, int* mode) {
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    *mode = parser.value(name).toInt(&ok);
    return ok;
}

void printSummary(const PayrollImportSummary& s, bool initial) {
    out(QStringLiteral("Подразделений и сотрудников добавлено\t%1").arg(s.employeesAdded));
    if (initial)
        out(QStringLiteral("Услуг загружено\t%1").arg(s.servicesLoaded));
    out(QStringLiteral("Должностей добавлено\t%1").arg(s.positionsAdded));
    out(QStringLiteral("Строк начислений\t%1").arg(s.accrualLines));
    out(QStringLiteral("Строк часов\t%1").arg(s.hoursRows));
    out(QStringLiteral("Назначений услуг добавлено\t%1").arg(s.assignmentsAdded));
    out(QStringLiteral("Строк отклонено\t%1").arg(s.refusedRows));
}
} // namespace

int cmdImportPayroll(const KovctlContext& ctx) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({
        {QStringLiteral("initial"), QStringLiteral("initial import")},
        {QStringLiteral("from"), QStringLiteral("first month"), QStringLiteral("date")},
        {QStringLiteral("to"), QStringLiteral("last month"), QStringLiteral("date")},
        {QStringLiteral("month"), QStringLiteral("month of the monthly import"), QStringLiteral("date")},
        {QStringLiteral("mode-zp"), QStringLiteral("open mode of the payroll base"), QStringLiteral("n")},
        {QStringLiteral("mode-nsi"), QStringLiteral("open mode of the reference base"), QStringLiteral("n")},
        {QStringLiteral("help"), QStringLiteral("this text")},
    });
    if (!parser.parse(QStringList{QStringLiteral("import-payroll")} + ctx.args))
        return usage(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        out(QString::fromUtf8(UsageText));
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return usage(QStringLiteral("Укажите базу зарплаты и базу НСИ"));
    const bool initial = parser.isSet(QStringLiteral("initial"));
    QDate from, to, month;
    if (initial) {
        if (parser.isSet(QStringLiteral("month")) ||
            !parseDate(parser.value(QStringLiteral("from")), &from) ||
            !parseDate(parser.value(QStringLiteral("to")), &to))
            return usage(QStringLiteral("Первоначальный импорт: укажите --from и --to в виде ГГГГ-ММ-ДД"));
    } else if (parser.isSet(QStringLiteral("from")) || parser.isSet(QStringLiteral("to")) ||
               !parseDate(parser.value(QStringLiteral("month")), &month)) {
        return usage(QStringLiteral("Импорт за месяц: укажите --month в виде ГГГГ-ММ-ДД"));
    }
    PayrollSources sources;
    if (!parseMode(parser, QStringLiteral("mode-zp"), &sources.payroll.mode) ||
        !parseMode(parser, QStringLiteral("mode-nsi"), &sources.reference.mode))
        return usage(QStringLiteral("Режим открытия базы должен быть целым числом"));
    // Paths typed in a shell count from the current folder; a backslash separates folders as in kov.ini.
    sources.payroll.path = resolvePayrollPath(files[0], QDir::currentPath());
    sources.reference.path = resolvePayrollPath(files[1], QDir::currentPath());

    PayrollFileAdapter adapter;
    QDate actuality;
    if (!initial) {
        const ActualityDate read = readActualityDate(adapter, sources.payroll.path, sources.payroll.mode);
        if (!read.read()) {
            err(read.failure);
            return 1;
        }
        actuality = read.date;
    }

    QSqlDatabase db = ctx.openUser();
    StderrSink sink;
    // Progress only where someone watches it: on a terminal, rewriting one line.
    const bool terminal = isatty(STDERR_FILENO);
    Progress progress([terminal](const Progress& p) {
        if (!terminal)
            return;
        std::fprintf(stderr, "\r\033[K%d/%d %s", p.position(), p.steps(),
                     p.status().toLocal8Bit().constData());
        std::fflush(stderr);
    });
    PayrollImportResult result;
    try {
        result = initial ? importPayrollInitial(db, adapter, sources, from, to, sink, &progress)
                         : importPayrollMonth(db, adapter, sources, month, actuality, sink, &progress);
    } catch (...) {
        if (terminal)
            std::fprintf(stderr, "\n");
        throw;
    }
    if (terminal)
        std::fprintf(stderr, "\n");
    if (!result.succeeded()) {
        err(result.failure);
        return 1;
    }
    printSummary(result.summary, initial);
    return result.summary.refusedRows > 0 ? Refused : 0;
}
