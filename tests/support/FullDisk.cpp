/*
 * Mounts a 256 KB tmpfs over a temporary folder and fills it until writes fail for lack of space.
 * The constructor either mounts or records a reason, so check available() before filePath() or
 * fill(): without the mount they would work on the ordinary disk under the folder.
 */
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
bool runTool(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // A program that cannot start, runs past 30 seconds, crashes or returns a nonzero code counts
    // as failed.
    const bool done = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return done;
}
} // namespace

FullDisk::FullDisk() {
    if (::geteuid() != 0) {
        skipReason_ = QStringLiteral("mounting a small tmpfs needs root");
        return;
    }
    if (!dir_.isValid()) {
        skipReason_ = QStringLiteral("no temporary folder");
        return;
    }
    QString output;
    mounted_ = runTool(QStringLiteral("mount"),
                       {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=256k"), QStringLiteral("kovfull"), dir_.path()},
                       &output);
    if (!mounted_)
        skipReason_ = QStringLiteral("mount is not permitted here: ") + output;
}

FullDisk::~FullDisk() {
    // Unmounting comes before dir_ is destroyed, since a mount point cannot be removed.
    if (mounted_)
        runTool(QStringLiteral("umount"), {dir_.path()});
}

QString FullDisk::filePath(const QString& name) const {
    return QDir(dir_.path()).filePath(name);
}

bool FullDisk::fill() {
    const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // tmpfs hands out whole pages: once a block is refused, so is a single byte.
    char block[4096] = {};
    bool refused = false;
    // At most 4096 blocks of 4096 bytes (16 MiB) are tried, so the loop ends on a larger disk too.
    // Only ENOSPC counts as a refusal.
    for (int i = 0; i < 4096 && !refused; ++i)
        refused = ::write(fd, block, sizeof block) < 0 && errno == ENOSPC;
    ::close(fd);
    return refused;
}
