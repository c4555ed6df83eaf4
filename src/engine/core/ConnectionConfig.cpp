#include "engine/core/ConnectionConfig.h"

#include "engine/core/Db.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString DefsFile = QStringLiteral("FDConnectionDefs.ini");
const QString DriversFile = QStringLiteral("FDDrivers.ini");

QString passwordKey(const QString& account) { return QStringLiteral("Password_") + account; }
} // namespace

ConnectionConfig ConnectionConfig::load(const QString& folder) {
    const QString defsPath = QDir(folder).filePath(DefsFile);
    if (!QFileInfo::exists(defsPath))
        throw KovError(QStringLiteral("Не найден файл описания подключения %1").arg(defsPath));

    if (!QFileInfo(defsPath).isReadable())
        throw KovError(QStringLiteral("Нет доступа к файлу описания подключения %1").arg(defsPath));

    QSettings defs(defsPath, QSettings::IniFormat);
    defs.beginGroup(QLatin1String(DefinitionName));
    if (defs.childKeys().isEmpty())
        throw KovError(QStringLiteral("В файле %1 нет описания подключения %2")
                           .arg(defsPath, QLatin1String(DefinitionName)));

    ConnectionConfig config;
    config.server = defs.value("Server").toString().trimmed();
    config.port = defs.value("Port").toInt();
    config.database = defs.value("Database").toString().trimmed();
    config.characterSet = defs.value("CharacterSet", QStringLiteral("UTF8")).toString().trimmed();
    config.admPassword = defs.value(passwordKey(QLatin1String(AdminAccount))).toString();
    config.usrPassword = defs.value(passwordKey(QLatin1String(UserAccount))).toString();
    defs.endGroup();

    if (config.database.isEmpty())
        throw KovError(QStringLiteral("В описании подключения %1 не указана база данных")
                           .arg(QLatin1String(DefinitionName)));
    // An embedded database named by a relative path lies beside the executable.
    if (config.server.isEmpty() && QFileInfo(config.database).isRelative())
        config.database = QDir(folder).absoluteFilePath(config.database);

    const QString driversPath = QDir(folder).filePath(DriversFile);
    if (QFileInfo::exists(driversPath)) {
        QSettings drivers(driversPath, QSettings::IniFormat);
        config.firebirdHome = drivers.value("FB/VendorHome").toString().trimmed();
    }
    return config;
}

void ConnectionConfig::save(const QString& folder) const {
    QSettings defs(QDir(folder).filePath(DefsFile), QSettings::IniFormat);
    defs.beginGroup(QLatin1String(DefinitionName));
    defs.setValue("DriverID", "FB");
    defs.setValue("Server", server);
    defs.setValue("Port", port > 0 ? QString::number(port) : QString());
    defs.setValue("Database", database);
    defs.setValue("CharacterSet", characterSet);
    defs.setValue(passwordKey(QLatin1String(AdminAccount)), admPassword);
    defs.setValue(passwordKey(QLatin1String(UserAccount)), usrPassword);
    defs.endGroup();
    defs.sync();
    if (defs.status() != QSettings::NoError)
        throw KovError(QStringLiteral("Не удалось записать файл %1").arg(defs.fileName()));
    // The file holds the accounts' passwords: readable by its owner only.
    QFile::setPermissions(defs.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

void ConnectionConfig::overrideDatabase(const QString& target) {
    server.clear();
    port = 0;
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    // "C:\\data\\kov.fdb" names a local file, not a host called C.
    if (colon > 1) {
        QString host = target.left(colon);
        const qsizetype slash = host.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            port = host.mid(slash + 1).toInt();
            host = host.left(slash);
        }
        server = host;
        database = target.mid(colon + 1);
    } else {
        database = QFileInfo(target).absoluteFilePath();
    }
}

QString ConnectionConfig::passwordFor(const QString& account) const {
    if (account == QLatin1String(AdminAccount))
        return admPassword;
    if (account == QLatin1String(UserAccount))
        return usrPassword;
    return {};
}

QString ConnectionConfig::displayName() const {
    if (server.isEmpty())
        return database;
    return server + (port > 0 ? QLatin1Char('/') + QString::number(port) : QString()) + QLatin1Char(':') +
           database;
}

QSqlDatabase openConnection(const ConnectionConfig& config, const QString& account, const QString& name) {
    if (!config.firebirdHome.isEmpty() && qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", config.firebirdHome.toLocal8Bit());
    closeConnection(name);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
    if (!db.isValid())
        throw DbError(QStringLiteral("Драйвер базы данных Firebird (QIBASE) не установлен"));
    db.setHostName(config.server);
    if (config.port > 0)
        db.setPort(config.port);
    db.setDatabaseName(config.database);
    db.setUserName(account);
    db.setPassword(config.passwordFor(account));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + config.characterSet);
    if (!db.open()) {
        const QString text = dbErrorText(db.lastError());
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
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
