/*
 * Gives kovctl's commands their database connections, a strict reader of their arguments, and
 * their terminal input and output. A command declares its options on a CommandLine, calls parse(),
 * then asks isSet(), value(), integer() or date(), which look only at what parse() stored. A
 * connection is checked against the schema version and then identified to the change log before
 * the command gets it. Bad input leaves as an exception, a UsageError when the command line is at
 * fault. Results go to standard output, while errors, progress and the password prompt go to
 * standard error, so redirected output stays free of them.
 */
#include "KovctlContext.h"

#include "engine/audit/ChangeLog.h"
#include "engine/core/SchemaVersion.h"
#include "engine/platform/Terminal.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// The command is empty for the options typed before its name, which main.cpp parses with a
// nameless CommandLine.
QString helpHint(const QString& command) {
    return command.isEmpty() ? QStringLiteral(" (справка: kovctl --help)")
                             : QStringLiteral(" (справка: kovctl %1 --help)").arg(command);
}

// A lone "-" is too short to count and passes as a value; "-x" and "--out" count as options.
bool looksLikeOption(const QString& arg) {
    if (!arg.startsWith(QLatin1Char('-')) || arg.size() < 2)
        return false;
    bool number = false;
    arg.toDouble(&number);
    return !number; // "-1" is a value
}
} // namespace

void KovctlContext::checkDatabaseNotFolder() const {
    // With a server set, the path belongs to that server, and looking for it on the local disk
    // would prove nothing.
    if (config.server.isEmpty() && !config.database.isEmpty() && QFileInfo(config.database).isDir())
        throw KovError(QStringLiteral("%1 — это папка, а не файл базы данных")
                           .arg(QDir::toNativeSeparators(config.database)));
}

namespace {
// A command works only on a database of the program's schema version; anything else is refused before
// the command reads or writes a row.
QSqlDatabase openChecked(const ConnectionConfig& config, const char* account, const QString& name) {
    QSqlDatabase db = openConnection(config, QLatin1String(account), name);
    try {
        SchemaVersion::check(db);
    } catch (...) {
        // Qt wants no live handle to a connection that is being removed, so this one is emptied
        // before the name is closed.
        db = QSqlDatabase();
        closeConnection(name);
        throw;
    }
    return db;
}
} // namespace

QSqlDatabase KovctlContext::openUser() const {
    checkDatabaseNotFolder();
    // The name differs from openAdmin()'s, which keeps the two connections apart in Qt's registry.
    return identified(openChecked(config, ConnectionConfig::UserAccount, QStringLiteral("kovctl")));
}

QSqlDatabase KovctlContext::openAdmin() const {
    checkDatabaseNotFolder();
    return identified(openChecked(config, ConnectionConfig::AdminAccount, QStringLiteral("kovctl_adm")));
}

QString KovctlContext::userName() {
    const QString name = qEnvironmentVariable("USER");
    // An unset or empty USER still leaves the change log a name.
    return name.isEmpty() ? QStringLiteral("kovctl") : name;
}

QString KovctlContext::workstation() {
    return QSysInfo::machineHostName() + QStringLiteral(" (kovctl)");
}

// The handle is passed by value, but its copies share one connection, so identifying this one
// identifies the caller's.
QSqlDatabase KovctlContext::identified(QSqlDatabase db) {
    // The change log names the system's user and this machine.
    ChangeLog::identify(db, userName(), workstation());
    return db;
}

// The name is compared whole, dashes included: option("--out") on "--out a.pdf" gives "a.pdf",
// while "--out=a.pdf" is not found. An option that comes last gives an empty string.
QString KovctlContext::option(const QString& name) const {
    const qsizetype i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : QString();
}

bool KovctlContext::flag(const QString& name) const {
    return args.contains(name);
}

CommandLine::CommandLine(QString command, QString synopsis, QString description)
    : command_(std::move(command)), synopsis_(std::move(synopsis)), description_(std::move(description)) {}

void CommandLine::addOption(const QString& name, const QString& valueName, const QString& description) {
    options_.push_back({name, valueName, description});
}

void CommandLine::addFlag(const QString& name, const QString& description) {
    options_.push_back({name, QString(), description});
}

// The pointer leads into options_, so a later addOption() or addFlag() may invalidate it.
const CommandLine::Option* CommandLine::find(const QString& name) const {
    const auto found =
        std::find_if(options_.begin(), options_.end(), [&](const Option& o) { return o.name == name; });
    return found == options_.end() ? nullptr : &*found;
}

// QCommandLineParser takes the argument after "--name" as its value whatever it is, so "--out
// --period-end 2026-09-30" would write a file named "--period-end". A flag given a value is said here in
// the same words as the rest.
void CommandLine::checkValuesPresent(const QStringList& args) const {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // What follows "--" is positional, even when it begins with dashes.
        if (arg == QLatin1String("--"))
            return;
        if (!arg.startsWith(QLatin1String("--")))
            continue;
        if (arg.contains(QLatin1Char('='))) {
            // The name ends at the first "=", so "--out=a=b" is looked up as "out".
            const QString name = arg.mid(2).section(QLatin1Char('='), 0, 0);
            const Option* option = find(name);
            if (option && option->valueName.isEmpty())
                throw UsageError(QStringLiteral("Параметр --%1 не принимает значения").arg(name) +
                                 helpHint(command_));
            continue;
        }
        // An unknown name is passed over here; parse() refuses it once the parser has reported it.
        const Option* option = find(arg.mid(2));
        if (!option || option->valueName.isEmpty())
            continue;
        if (i + 1 == args.size() || looksLikeOption(args[i + 1]))
            throw UsageError(
                QStringLiteral("Не указано значение параметра %1 %2").arg(arg, option->valueName) +
                helpHint(command_));
        ++i;
    }
}

void CommandLine::parse(const QStringList& args, int minPositional, int maxPositional) {
    // Help is looked for before any check, so "--help" beside a mistyped option prints the usage
    // instead of an error.
    for (const QString& arg : args) {
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out(usage());
            throw HelpShown{};
        }
    }
    checkValuesPresent(args);

    QCommandLineParser parser;
    for (const Option& o : options_)
        parser.addOption(o.valueName.isEmpty() ? QCommandLineOption(o.name, o.description)
                                               : QCommandLineOption(o.name, o.description, o.valueName));
    // QCommandLineParser::parse() returns false on an error, where process() would print its own
    // text and exit. It skips the first argument as the program's name, hence the "kovctl" put in
    // front.
    if (!parser.parse(QStringList{QStringLiteral("kovctl")} + args)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.first();
            // The parser reports names without dashes, so they are put back: one for a single
            // letter, two for a longer name.
            throw UsageError(QStringLiteral("Неизвестный параметр %1%2")
                                 .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name) +
                             helpHint(command_));
        }
        throw UsageError(oneLine(parser.errorText()) + helpHint(command_));
    }

    // The parser lists a name once for each time it was given, so "--npp 1 --npp 2" yields "npp"
    // twice and is refused. Otherwise the last value would win silently.
    const QStringList found = parser.optionNames();
    for (const QString& name : found) {
        if (found.count(name) > 1)
            throw UsageError(QStringLiteral("Параметр --%1 указан больше одного раза").arg(name) +
                             helpHint(command_));
        if (std::find(set_.begin(), set_.end(), name) == set_.end())
            set_.push_back(name);
        // find() cannot return null here: the parser knows only the names taken from options_.
        if (!find(name)->valueName.isEmpty())
            values_[name] = parser.value(name);
    }

    positional_ = parser.positionalArguments();
    if (positional_.size() < minPositional)
        throw UsageError(
            QStringLiteral("Не хватает аргументов; usage: kovctl %1 %2").arg(command_, synopsis_));
    // The index maxPositional is the first argument too many: with a maximum of 1, "a b" names
    // "b".
    if (positional_.size() > maxPositional)
        throw UsageError(QStringLiteral("Лишний аргумент «%1»").arg(positional_.at(maxPositional)) +
                         helpHint(command_));
}

// Tells an option given an empty value from one not given at all, since value() is empty for both.
bool CommandLine::isSet(const QString& name) const {
    return std::find(set_.begin(), set_.end(), name) != set_.end();
}

QString CommandLine::value(const QString& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? QString() : found->second;
}

std::optional<int> CommandLine::integer(const QString& name) const {
    if (!isSet(name))
        return std::nullopt;
    const QString text = value(name);
    const std::optional<int> number = parseInteger(text);
    if (!number)
        throw UsageError(QStringLiteral("Неверное число «%1» в параметре --%2 (нужно целое от %3 до %4)")
                             .arg(text, name)
                             .arg(std::numeric_limits<int>::min())
                             .arg(std::numeric_limits<int>::max()));
    return number;
}

std::optional<QDate> CommandLine::date(const QString& name) const {
    if (!isSet(name))
        return std::nullopt;
    const QString text = value(name);
    const QDate d = parseIsoDate(text);
    if (!d.isValid())
        throw UsageError(
            QStringLiteral("Неверная дата %1 в параметре --%2 (нужно ГГГГ-ММ-ДД)").arg(text, name));
    return d;
}

QString CommandLine::usage() const {
    QString text =
        QStringLiteral("usage: kovctl [--db DATABASE] %1 %2\n\n%3\n").arg(command_, synopsis_, description_);
    // "help" joins only this copy, because parse() handles it without declaring it to the parser.
    std::vector<Option> all = options_;
    all.push_back({QStringLiteral("help"), QString(), QStringLiteral("this text")});
    {
        text += QStringLiteral("\noptions:\n");
        for (const Option& o : all) {
            const QString head =
                QStringLiteral("  --%1%2")
                    .arg(o.name, o.valueName.isEmpty() ? QString() : QLatin1Char(' ') + o.valueName);
            // Short heads are padded to 28 characters, so descriptions line up; a longer head is
            // kept whole and pushes its description right.
            text += head.leftJustified(28) + QLatin1Char(' ') + o.description + QLatin1Char('\n');
        }
    }
    // The final line break goes, as out() adds its own.
    return text.trimmed();
}

std::optional<int> parseInteger(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const int number = text.toInt(&ok);
    // Both tests are needed: toInt() tolerates spaces around the digits, which the pattern
    // refuses, and "2147483648" fits the pattern but not an int.
    if (!whole.match(text).hasMatch() || !ok)
        return std::nullopt;
    return number;
}

QDate parseIsoDate(const QString& text) {
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return QDate();
    // The pattern checks only the shape; "2026-02-30" passes it and becomes an invalid QDate here,
    // which callers must test with isValid().
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

namespace {
// No password is this long; more is a file given by mistake, not read to its end.
constexpr size_t MaxPasswordInput = 4096;
} // namespace

QString readPassword(const char* prompt) {
    const bool tty = Terminal::inputIsTerminal();
    std::string input;
    bool tooLong = false;
    bool moreLines = false;
    if (tty) {
        std::fprintf(stderr, "%s", prompt);
        std::fflush(stderr);
        // Lives to the end of this block, so the echo is back before any refusal below is thrown.
        Terminal::EchoOff echoOff;
        char buffer[512];
        // A terminal gives a line per read; end of input (Ctrl-D) gives nothing.
        while (input.find('\n') == std::string::npos) {
            const long long n = Terminal::readInput(buffer, sizeof buffer);
            if (n <= 0)
                break;
            input.append(buffer, static_cast<size_t>(n));
            if (input.size() > MaxPasswordInput) {
                tooLong = true;
                break;
            }
        }
        // Asked before the discard, which would erase the evidence: of two pasted lines, the read
        // takes the first and the second is still waiting.
        moreLines = Terminal::inputPending();
        if (moreLines || tooLong)
            Terminal::discardPendingInput(); // what is left must not reach the shell as a command
        // The Enter typed without echo does not move the cursor, so the prompt's line is ended
        // here.
        std::fprintf(stderr, "\n");
    } else {
        char buffer[4096];
        // Piped input is read to its end, not to the first line break, so that further lines are
        // noticed and refused below.
        for (;;) {
            const long long n = Terminal::readInput(buffer, sizeof buffer);
            if (n <= 0)
                break;
            input.append(buffer, static_cast<size_t>(n));
            if (input.size() > MaxPasswordInput) {
                tooLong = true;
                break;
            }
        }
    }
    // The limit counts the line break: 4095 bytes and "\n" pass, 4096 bytes and "\n" do not.
    if (tooLong)
        throw KovError(QStringLiteral("Пароль не принят: на входе больше %1 байт").arg(MaxPasswordInput));
    // Exactly one line ending is dropped, "\n" or "\r\n". Any break left after that means more
    // than one line: "a\n\n" keeps a "\n" and is refused.
    if (!input.empty() && input.back() == '\n')
        input.pop_back();
    if (!input.empty() && input.back() == '\r')
        input.pop_back();
    if (moreLines || input.find_first_of("\r\n") != std::string::npos)
        throw KovError(
            QStringLiteral("Пароль не принят: пароль вводится одной строкой, а строк на входе больше"));
    if (input.empty())
        throw KovError(QStringLiteral("Пароль не принят: пустой пароль не принимается"));
    return QString::fromLocal8Bit(input);
}

QString oneLine(const QString& text) {
    QStringList lines;
    for (const QString& line :
         text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(QStringLiteral("; "));
}

void out(const QString& text) {
    // The text goes through "%s", so a percent sign in it is printed as it stands.
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

void err(const QString& text) {
    std::fprintf(stderr, "%s\n", oneLine(text).toLocal8Bit().constData());
}

void StderrSink::rowFailed(const RowFailure& failure) {
    const QString where = failure.where();
    err(where.isEmpty() ? failure.text : where + QStringLiteral(": ") + failure.text);
}

// The callback holds this object's address, so a copied object would still report through the
// first one.
TerminalProgress::TerminalProgress()
    : progress([this](const Progress& p) {
          if (!terminal_)
              return;
          // "\r" returns to the line's start and "\033[K" clears it, so a shorter status leaves no
          // tail of a longer one. The line stays open until end().
          std::fprintf(stderr, "\r\033[K%d/%d %s", p.position(), p.steps(),
                       p.status().toLocal8Bit().constData());
          std::fflush(stderr);
          shown_ = true;
      }),
      terminal_(Terminal::errorIsTerminal()) {}

// Clearing shown_ makes a second call harmless, as when a command calls end() and the destructor
// follows.
void TerminalProgress::end() {
    if (shown_)
        std::fprintf(stderr, "\n");
    shown_ = false;
}

namespace {
// Debug, info and warning messages are dropped. Qt still aborts the process after a fatal one.
void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        err(message);
}
} // namespace

void installQuietMessageHandler() {
    qInstallMessageHandler(quietMessageHandler);
}
