#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// The streams of a compound file (the OLE2 container of Excel 97-2003 workbooks and of password-protected
// .xlsx files), read from the file's bytes. Only the streams directly under the root are listed: that is
// where workbooks keep theirs. Every defect (a truncated file, a broken sector chain) is a
// CompoundFile::Damaged whose text says what is wrong; nothing is read outside the bytes given.
class CompoundFile {
public:
    struct Damaged : std::runtime_error {
        explicit Damaged(const QString& what) : std::runtime_error(what.toStdString()), text(what) {}
        QString text;
    };

    static bool hasSignature(const QByteArray& data);
    // A compound file of the plainest layout (4096-byte sectors, no mini stream) holding one stream,
    // padded with zero bytes to at least two sectors. Throws Damaged when the stream is too large for it.
    static QByteArray withOneStream(const QString& name, const QByteArray& stream);

    explicit CompoundFile(const QByteArray& data);

    QStringList streamNames() const;
    // Stream names compare without regard to case, as in the format.
    bool hasStream(const QString& name) const;
    QByteArray stream(const QString& name) const;

private:
    struct Entry {
        QString name;
        int type = 0;
        quint32 start = 0;
        quint64 size = 0;
        quint32 left = 0, right = 0, child = 0;
    };

    QByteArray sector(quint32 index) const;
    std::vector<quint32> chain(quint32 start, const std::vector<quint32>& table, quint64 limit) const;
    QByteArray readChain(quint32 start, quint64 size) const;
    const Entry* find(const QString& name) const;

    QByteArray data_;
    quint32 sectorSize_ = 512;
    quint32 miniSectorSize_ = 64;
    quint32 miniCutoff_ = 4096;
    quint32 sectorCount_ = 0; // whole sectors after the header
    std::vector<quint32> fat_;
    std::vector<quint32> miniFat_;
    std::vector<Entry> entries_;
    std::vector<quint32> rootStreams_; // indexes into entries_
    QByteArray miniStream_;
};
