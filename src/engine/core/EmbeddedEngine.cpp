/*
 * Gives the process a Firebird engine root whose configuration selects SuperClassic, and rewords
 * one failure to open a database. prepare() picks a base root, buildPrivateRoot() mirrors it with
 * symbolic links beside a rewritten firebird.conf, and the FIREBIRD variable then leads the client
 * there. The outcome stays in process-wide state that root() reads, so prepare() has to run first.
 * When no private root can be built, the base root is used with its own mode.
 */
#include "engine/core/EmbeddedEngine.h"

#include "engine/platform/LoadedLibraries.h"
#include "engine/platform/UserIds.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
#include <ibase.h>

namespace {
QString preparedRoot;
bool prepared = false;

const QString ConfName = QStringLiteral("firebird.conf");

// Either entry is enough. An empty name is refused first, since it would turn the tests into
// "/plugins" and "/firebird.msg" at the top of the file system.
bool isEngineRoot(const QString& folder) {
    return !folder.isEmpty() && (QFileInfo::exists(folder + QStringLiteral("/plugins")) ||
                                 QFileInfo::exists(folder + QStringLiteral("/firebird.msg")));
}

// The installed engine's root: beside the client library the program is linked with (Debian keeps it in
// <libdir>/firebird/3.0, Firebird's own packages in the parent of the library's lib folder).
QString installedRoot() {
    QStringList candidates;
    const QString client = LoadedLibraries::fileHolding(reinterpret_cast<const void*>(&isc_attach_database));
    if (!client.isEmpty()) {
        // The library may be loaded through a symbolic link, so the folder of the link and that of
        // the real file are both tried. For /opt/firebird/lib/libfbclient.so the candidates are
        // /opt/firebird/lib/firebird/3.0 and /opt/firebird.
        for (const QString& lib : {client, QFileInfo(client).canonicalFilePath()}) {
            const QDir dir = QFileInfo(lib).absoluteDir();
            candidates << dir.filePath(QStringLiteral("firebird/3.0"));
            if (dir.dirName() == QLatin1String("lib"))
                candidates << QFileInfo(dir.absolutePath()).absolutePath();
        }
    }
    candidates << QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0")
               << QStringLiteral("/usr/lib/aarch64-linux-gnu/firebird/3.0")
               << QStringLiteral("/usr/lib/firebird/3.0") << QStringLiteral("/opt/firebird");
    // The first match wins, so a root beside the linked library is preferred to the fixed paths.
    for (const QString& c : candidates)
        if (isEngineRoot(c))
            return QDir(c).absolutePath();
    return {};
}

// The installed configuration with the mode set to SuperClassic; every other setting (ports,
// authentication, wire encryption for server connections) stays the installation's.
QByteArray privateConf(const QString& base) {
    QByteArray conf;
    QFile installed(base + QLatin1Char('/') + ConfName);
    if (installed.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = installed.readAll().split('\n');
        for (const QByteArray& line : lines) {
            // The key is the trimmed text before "=", so "ServerMode = Super" is commented out,
            // while "#ServerMode = Super" has the key "#ServerMode" and is copied as it stands.
            const QByteArray key = line.trimmed().split('=').value(0).trimmed();
            if (key.compare("ServerMode", Qt::CaseInsensitive) == 0)
                conf += "# " + line + '\n';
            else
                conf += line + '\n';
        }
    }
    conf += "\n# Written by KOV: every program of this machine opens one database file at once.\n"
            "ServerMode = SuperClassic\n";
    return conf;
}

// A file that is missing or cannot be read counts as different, which makes the caller build the
// root.
bool sameContent(const QString& path, const QByteArray& content) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll() == content;
}

// The folder the private roots live in: the user's cache, or a folder of the user's own in the temporary
// folder.
QString rootsFolder() {
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) {
        cache += QStringLiteral("/kov");
        if (QDir().mkpath(cache) && QFileInfo(cache).isWritable())
            return cache;
    }
    const QString temp = QDir::temp().filePath(QStringLiteral("kov-%1").arg(UserIds::currentUser()));
    QDir().mkpath(temp);
    const QFileInfo info(temp);
    // The temporary folder is shared, so the name (kov-1000 for user id 1000) may already exist.
    // It is used only as a real folder owned by this user, which also covers a failed mkpath.
    if (info.isDir() && !info.isSymLink() && info.ownerId() == UserIds::currentUser() && info.isWritable()) {
        QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return temp;
    }
    return {};
}

QString buildPrivateRoot(const QString& base) {
    const QString folder = rootsFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray conf = privateConf(base);
    // The name depends on the base path and the configuration text, so a changed firebird.conf
    // gives a new folder instead of altering a root that running programs may use.
    const QByteArray id =
        QCryptographicHash::hash(base.toUtf8() + '\n' + conf, QCryptographicHash::Sha256).toHex().left(12);
    const QString root = folder + QStringLiteral("/firebird-") + QString::fromLatin1(id);
    if (sameContent(root + QLatin1Char('/') + ConfName, conf))
        return root;

    // Built aside and moved into place in one step, so a program starting at the same moment never sees
    // half a root.
    const QString building = root + QStringLiteral(".building-%1").arg(QCoreApplication::applicationPid());
    // Clears what an earlier process with the same id may have left, because QFile::link fails on
    // a name that exists.
    QDir(building).removeRecursively();
    if (!QDir().mkpath(building))
        return {};
    bool complete = true;
    const QFileInfoList entries =
        QDir(base).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    for (const QFileInfo& entry : entries)
        if (entry.fileName() != ConfName)
            complete &= QFile::link(entry.absoluteFilePath(), building + QLatin1Char('/') + entry.fileName());
    QSaveFile file(building + QLatin1Char('/') + ConfName);
    complete &= file.open(QIODevice::WriteOnly) && file.write(conf) == conf.size() && file.commit();
    // rename does not replace a folder that has entries, so a root finished by another program
    // stays and this call fails.
    if (complete &&
        std::rename(QFile::encodeName(building).constData(), QFile::encodeName(root).constData()) == 0)
        return root;
    QDir(building).removeRecursively();
    // Another program may have put the same root in place first.
    return sameContent(root + QLatin1Char('/') + ConfName, conf) ? root : QString();
}
} // namespace

namespace EmbeddedEngine {
void prepare(const QString& vendorHome) {
    if (prepared)
        return;
    // Set before the work, so an attempt that fails is not repeated by a later call.
    prepared = true;
    if (!qEnvironmentVariableIsEmpty("FIREBIRD")) {
        preparedRoot = qEnvironmentVariable("FIREBIRD");
        return;
    }
    // A vendorHome without the marks of an engine root is passed over in favour of the installed
    // engine.
    const QString base = isEngineRoot(vendorHome) ? QDir(vendorHome).absolutePath() : installedRoot();
    if (base.isEmpty()) {
        // Nothing to mirror: the client finds its own root, in its default mode.
        if (!vendorHome.isEmpty())
            qputenv("FIREBIRD", QFile::encodeName(vendorHome));
        preparedRoot = vendorHome;
        return;
    }
    const QString root = buildPrivateRoot(base);
    preparedRoot = root.isEmpty() ? base : root;
    // With no private root and no vendorHome the variable stays unset and the client finds its own
    // root; preparedRoot still names the base.
    if (!root.isEmpty() || !vendorHome.isEmpty())
        qputenv("FIREBIRD", QFile::encodeName(preparedRoot));
}

QString root() {
    return preparedRoot;
}

QString openFailureText(const QString& engineText, const QString& database) {
    if (!engineText.contains(QLatin1String("incompatible with current"), Qt::CaseInsensitive))
        return engineText;
    return QStringLiteral(
               "Файл базы данных %1 уже открыт другой программой в несовместимом режиме (сервером Firebird "
               "или программой с другими настройками Firebird), поэтому открыть его одновременно с ней "
               "нельзя. Программы KOV одного компьютера открывают один файл вместе; чтобы работать с базой "
               "с нескольких компьютеров или вместе с сервером Firebird, подключайтесь через сервер "
               "(Server= в FDConnectionDefs.ini).")
        .arg(database);
}
} // namespace EmbeddedEngine
