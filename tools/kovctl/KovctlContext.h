#pragma once

#include "engine/core/ConnectionConfig.h"
#include "engine/core/KovError.h"
#include "engine/io/MessageSink.h"
#include "engine/io/Progress.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// How kovctl ends; the README lists them for scripts.
namespace ExitStatus {
constexpr int Ok = 0;
constexpr int Failure = 1;     // the operation failed and changed nothing
constexpr int Usage = 2;       // a bad command line; nothing was done
constexpr int RefusedRows = 3; // done and saved, but the database refused some rows (reported)
} // namespace ExitStatus

// A command line kovctl cannot run: one line saying what is wrong, exit status 2.
class UsageError : public KovError {
public:
    using KovError::KovError;
};

// --help was asked for and the usage is printed: nothing more to do, exit status 0.
struct HelpShown {};

// What every command gets: the connection definition (from the connection files' folder, or the
// database named by --db) and its own arguments.
struct KovctlContext {
    ConnectionConfig config;
    // Set when no connection file exists anywhere and init-db --demo is to set the user up: the folder
    // the demo database and its connection file go to.
    QString newSetupFolder;
    QString command;  // its name, as typed after kovctl
    QStringList args; // the arguments after the command's name

    // Opens the work connection (USR_KOV) or the administrator's (ADM_KOV); throws DbError, or KovError
    // when an embedded database's path is a folder.
    QSqlDatabase openUser() const;
    QSqlDatabase openAdmin() const;
    // Who runs kovctl, as the change log and the approvals name them: the system's user name.
    static QString userName();
    // The machine kovctl runs on, marked as kovctl's, as the change log names it.
    static QString workstation();
    // Refuses (KovError) an embedded database whose path is a folder, before the engine says something
    // less plain about it.
    void checkDatabaseNotFolder() const;

    // Declares kovctl's user and machine on a new connection, for the change log.
    static QSqlDatabase identified(QSqlDatabase db);

    // Loose lookups kept for commands not yet parsed by CommandLine: the value after "--name", or empty.
    QString option(const QString& name) const;
    bool flag(const QString& name) const;
};

using KovctlCommand = std::function<int(const KovctlContext&)>;

// The strict parser of one command's arguments, on QCommandLineParser: unknown options, an option given
// twice, an option whose value is missing (the next argument is another option, or there is none), a flag
// given a value and a wrong number of positional arguments are refused with UsageError; "--help" prints
// the command's usage to standard output and throws HelpShown.
//
//     CommandLine cl(QStringLiteral("calc"), QStringLiteral("--npp N --from YYYY-MM-DD --to YYYY-MM-DD"),
//                    QStringLiteral("run calculation N for the period"));
//     cl.addOption(QStringLiteral("npp"), QStringLiteral("N"), QStringLiteral("calculation number"));
//     cl.parse(ctx.args);
//     const std::optional<QDate> from = cl.date(QStringLiteral("from"));
class CommandLine {
public:
    // `command` as typed after kovctl ("calc", "user add"); `synopsis` its arguments for the usage line.
    CommandLine(QString command, QString synopsis, QString description);

    // An option with a value ("--name VALUE" or "--name=VALUE"), names without the dashes.
    void addOption(const QString& name, const QString& valueName, const QString& description);
    // An option without a value.
    void addFlag(const QString& name, const QString& description);

    // Parses the arguments that follow the command's name; between minPositional and maxPositional
    // arguments that are not options.
    void parse(const QStringList& args, int minPositional = 0, int maxPositional = 0);

    bool isSet(const QString& name) const;
    // The option's value; empty when it was not given.
    QString value(const QString& name) const;
    const QStringList& positional() const { return positional_; }

    // The option's value as a whole number / a date YYYY-MM-DD; nullopt when the option was not given,
    // UsageError naming the option and the text when it is not one.
    std::optional<int> integer(const QString& name) const;
    std::optional<QDate> date(const QString& name) const;

    QString usage() const;

private:
    struct Option {
        QString name;
        QString valueName; // empty for a flag
        QString description;
    };
    const Option* find(const QString& name) const;
    void checkValuesPresent(const QStringList& args) const;

    QString command_;
    QString synopsis_;
    QString description_;
    std::vector<Option> options_;
    std::map<QString, QString> values_;
    std::vector<QString> set_;
    QStringList positional_;
};

// A whole number written in digits alone (a sign allowed) that fits an int; nullopt otherwise.
std::optional<int> parseInteger(const QString& text);
// A date written exactly YYYY-MM-DD (nothing before or after it); an invalid QDate otherwise.
QDate parseIsoDate(const QString& text);

// Reads a password from standard input, without echo when it is a terminal (the echo comes back on every
// way out, a signal included). Throws KovError for an empty password (end of input included) and for
// input of more than one line.
QString readPassword(const char* prompt);

// Writes to standard output / error in the terminal's encoding; err() writes one line, whatever line
// breaks the text holds (a database's message often has several).
void out(const QString& text);
void err(const QString& text);
// The text on one line: its lines joined by "; ".
QString oneLine(const QString& text);

// Refused rows and diagnostics on standard error, one a line, a row after where it was ("строка 5, kp=3: ").
class StderrSink : public MessageSink {
public:
    void rowFailed(const RowFailure& failure) override;
    void diagnostic(const QString& text) override { err(text); }
};

// Progress shown where someone watches it: on standard error when that is a terminal, one line rewritten.
// The line is ended by end() or, on a failure, by the destructor.
class TerminalProgress {
public:
    TerminalProgress();
    ~TerminalProgress() { end(); }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;
    void end();

    Progress progress;

private:
    bool terminal_;
    bool shown_ = false;
};

// Sends Qt's and its drivers' own log messages nowhere, so that what kovctl prints is its own lines
// alone; a critical or fatal one is kept, on one line.
void installQuietMessageHandler();
