#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs mounted in a temporary folder, for tests of writes on a full disk. Mounting needs root:
// available() is false (say why with skipReason()) when it cannot be done. fill() takes every free byte;
// the folder is unmounted and removed at destruction.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool available() const { return mounted_; }
    const QString& skipReason() const { return skipReason_; }
    QString filePath(const QString& name) const;
    // Writes a filler file until the system refuses a single byte more; false when it never refuses.
    bool fill();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString skipReason_;
};
