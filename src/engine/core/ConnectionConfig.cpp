/*
 * Turns the connection definition files into a ConnectionConfig and opens or closes named Qt
 * connections from it. load() fills the fields and reports a password file with too wide access,
 * overrideDatabase() may then point the result at another database, and openConnection() takes the
 * finished settings together with an account. An empty server selects the embedded engine
 * throughout, which changes how paths are resolved, checked and reported. The warning reporter is
 * shared by the whole process and has no lock, so it is set before loading starts on other
 * threads.
 */
#include "engine/core/ConnectionConfig.h"

#include "engine/core/Db.h"
#include "engine/core/EmbeddedEngine.h"
#include "engine/core/IniFile.h"
#include "engine/core/SettingsPlaces.h"
#include "engine/platform/ShutdownSignals.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {
const QString DefsFile = QStringLiteral("FDConnectionDefs.ini");
const QString DriversFile = QStringLiteral("FDDrivers.ini");

// load() and save() both build the key here, so that a saved password is found again: account
// USR_KOV gives "Password_USR_KOV".
QString passwordKey(const QString& account) {
    return QStringLiteral("Password_") + account;
}

void warnOnStandardError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}
ConnectionConfig::WarningReporter warningReporter = warnOnStandardError;

} // namespace

void ConnectionConfig::setWarningReporter(WarningReporter reporter) {
    // Calling an empty std::function throws, so an empty reporter is replaced by the default and
    // load() can call it unchecked.
    warningReporter = reporter ? std::move(reporter) : WarningReporter(warnOnStandardError);
}

bool ConnectionConfig::isHostPrefix(const QString& prefix) {
    // A host name or address, optionally with "/port"; anything else before the colon (a folder
    // separator in a path, a dot-slash) makes the whole text a file path.
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9_.-]+(/[0-9]+)?$"));
    // A single character is refused even though the pattern would match it, because it is taken
    // for a drive letter.
    return prefix.size() > 1 && host.match(prefix).hasMatch();
}

QString ConnectionConfig::embeddedPathProblem() const {
    if (!server.isEmpty())
        return {};
    // A colon at index 1 is accepted only when no other follows: "C:\data\kov.fdb" passes, while
    // "C:\data\a:b.fdb" has a second colon at index 9 and is reported.
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    // "C:\\data\\kov.fdb" is a drive letter, not a colon in a name.
    if (colon < 0 || (colon == 1 && database.indexOf(QLatin1Char(':'), 2) < 0))
        return {};
    return QStringLiteral("Путь к файлу базы данных %1 содержит двоеточие: встроенный Firebird принимает "
                          "такое имя за адрес сервера и не открывает этот файл. Переименуйте файл или папку "
                          "так, чтобы в пути не было двоеточия.")
        .arg(database);
}

ConnectionConfig ConnectionConfig::load(const QString& folder, ConnectionFileAccess::Place place) {
    const QString defsPath = QDir(folder).filePath(DefsFile);
    if (!QFileInfo::exists(defsPath))
        throw KovError(QStringLiteral("Не найден файл описания подключения %1").arg(defsPath));

    if (!QFileInfo(defsPath).isReadable())
        throw KovError(QStringLiteral("Нет доступа к файлу описания подключения %1").arg(defsPath));

    const IniFile::Document defs = IniFile::Document::load(defsPath);
    const QString section = QLatin1String(DefinitionName);
    if (defs.keys(section).isEmpty())
        throw KovError(QStringLiteral("В файле %1 нет описания подключения %2").arg(defsPath, section));

    // Values are taken as written: a backslash in "Database=sub\kov.fdb" stays in the path.
    ConnectionConfig config;
    config.server = defs.value(section, QStringLiteral("Server"));
    // A missing or non-numeric port becomes 0, which stands for the server's default port.
    config.port = defs.value(section, QStringLiteral("Port")).toInt();
    config.database = defs.value(section, QStringLiteral("Database"));
    config.characterSet = defs.value(section, QStringLiteral("CharacterSet"), QStringLiteral("UTF8"));
    if (config.characterSet.isEmpty())
        config.characterSet = QStringLiteral("UTF8");
    config.admPassword = defs.value(section, passwordKey(QLatin1String(AdminAccount)));
    config.usrPassword = defs.value(section, passwordKey(QLatin1String(UserAccount)));

    // This check has to come before the path is made absolute: an empty name counts as relative
    // and would turn into the folder's own path, hiding the missing entry.
    if (config.database.isEmpty())
        throw KovError(QStringLiteral("В описании подключения %1 не указана база данных")
                           .arg(QLatin1String(DefinitionName)));
    // An embedded database named by a relative path lies beside the executable.
    if (config.server.isEmpty() && QFileInfo(config.database).isRelative())
        config.database = QDir(folder).absoluteFilePath(config.database);

    // The drivers file is optional; without it firebirdHome stays empty.
    const QString driversPath = QDir(folder).filePath(DriversFile);
    if (QFileInfo::exists(driversPath))
        config.firebirdHome =
            IniFile::Document::load(driversPath).value(QStringLiteral("FB"), QStringLiteral("VendorHome"));

    // The file's permissions matter only when it holds a password. A warning does not stop the
    // load.
    if (!config.admPassword.isEmpty() || !config.usrPassword.isEmpty()) {
        const QFileInfo file(defsPath);
        const QString warning =
            ConnectionFileAccess::warning(file.absoluteFilePath(), place, file.permissions(), file.group());
        if (!warning.isEmpty())
            warningReporter(warning);
    }
    return config;
}

ConnectionConfig ConnectionConfig::load(const SettingsPlaces& places) {
    const QString folder = places.requireConnectionFolder();
    const bool workstation = folder == places.system;
    return load(folder,
                workstation ? ConnectionFileAccess::Place::Workstation : ConnectionFileAccess::Place::Own);
}

void ConnectionConfig::save(const QString& folder) const {
    // Other definitions, comments and the rest of an existing file stay as they are.
    IniFile::Document defs = IniFile::Document::load(QDir(folder).filePath(DefsFile));
    const QString section = QLatin1String(DefinitionName);
    defs.setValue(section, QStringLiteral("DriverID"), QStringLiteral("FB"));
    defs.setValue(section, QStringLiteral("Server"), server);
    // Port 0 is written as an empty text, which load() reads back as 0.
    defs.setValue(section, QStringLiteral("Port"), port > 0 ? QString::number(port) : QString());
    defs.setValue(section, QStringLiteral("Database"), database);
    defs.setValue(section, QStringLiteral("CharacterSet"), characterSet);
    defs.setValue(section, passwordKey(QLatin1String(AdminAccount)), admPassword);
    defs.setValue(section, passwordKey(QLatin1String(UserAccount)), usrPassword);
    // The file holds the accounts' passwords: a new one is readable by its owner only; an existing one
    // keeps the permissions it was given.
    defs.save(QFile::ReadOwner | QFile::WriteOwner);
}

void ConnectionConfig::overrideDatabase(const QString& target) {
    server.clear();
    port = 0;
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    // "C:\\data\\kov.fdb" names a local file, not a host called C; "/tmp/x/a:b.fdb" a file whose name
    // holds a colon.
    if (colon > 1 && isHostPrefix(target.left(colon))) {
        QString host = target.left(colon);
        const qsizetype slash = host.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            port = host.mid(slash + 1).toInt();
            host = host.left(slash);
        }
        server = host;
        // Only the first colon separates the host, so "dbhost:C:\data\kov.fdb" keeps the drive
        // letter in the database path.
        database = target.mid(colon + 1);
    } else {
        // A relative path is resolved against the current working directory here, whereas load()
        // resolves it against the definition file's folder.
        database = QFileInfo(target).absoluteFilePath();
    }
}

QString ConnectionConfig::passwordFor(const QString& account) const {
    if (account == QLatin1String(AdminAccount))
        return admPassword;
    if (account == QLatin1String(UserAccount))
        return usrPassword;
    // An account other than the two known ones gets an empty password, not an error; the names are
    // compared with case.
    return {};
}

QString ConnectionConfig::displayName() const {
    if (server.isEmpty())
        return database;
    return server + (port > 0 ? QLatin1Char('/') + QString::number(port) : QString()) + QLatin1Char(':') +
           database;
}

QSqlDatabase openConnection(const ConnectionConfig& config, const QString& account, const QString& name) {
    // Checked before anything is touched, so a refused path leaves an existing connection of this
    // name open.
    const QString pathProblem = config.embeddedPathProblem();
    if (!pathProblem.isEmpty())
        throw DbError(pathProblem);
    // Has to run before addDatabase(), which loads the Firebird client.
    EmbeddedEngine::prepare(config.firebirdHome);
    closeConnection(name);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
    // Loading the driver loads the Firebird client, which installs its own signal handlers.
    reclaimShutdownSignals();
    if (!db.isValid())
        throw DbError(QStringLiteral("Драйвер базы данных Firebird (QIBASE) не установлен"));
    db.setHostName(config.server);
    if (config.port > 0)
        db.setPort(config.port);
    db.setDatabaseName(config.database);
    db.setUserName(account);
    db.setPassword(config.passwordFor(account));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + config.characterSet);
    // The result is kept rather than tested at once, because the signal handlers must be reclaimed
    // after a failed attempt as well.
    const bool opened = db.open();
    reclaimShutdownSignals(); // the engine, loaded by the first attachment, may install its own too
    if (!opened) {
        // The error text is taken while the connection still exists; the steps below discard it.
        QString text = dbErrorText(db.lastError());
        if (config.server.isEmpty())
            text = EmbeddedEngine::openFailureText(text, config.database);
        // Drops this function's reference first, since Qt warns about a connection still in use
        // when removeDatabase() finds one.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError(text);
    }
    return db;
}

void closeConnection(const QString& name) {
    if (!QSqlDatabase::contains(name))
        return;
    {
        // The inner block ends this handle's life before removeDatabase() runs. Passing false
        // keeps Qt from opening a closed connection just to close it. Copies of the connection
        // held elsewhere stop working after the removal.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
