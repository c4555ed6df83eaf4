/*
 * Reads the named streams of a compound file held in memory, and can build a small file around one
 * stream. The constructor does the checking and indexing: it loads the header, then the sector
 * table, then the directory that is reached through that table, then the mini stream described by
 * the root entry, and finally collects the root's streams. Each step relies on the one before, so
 * the order matters. Afterwards stream() only looks up an entry and follows its chain, either
 * through regular sectors or through the mini stream, depending on its size.
 */
#include "engine/io/CompoundFile.h"

#include <QtEndian>

#include <algorithm>
#include <set>

namespace {
const QByteArray Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr int HeaderSize = 512;
// Table values above this are markers, not sector numbers; chain() accepts only EndOfChain among
// them.
constexpr quint32 LastRegularSector = 0xFFFFFFFA;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 NoEntry = 0xFFFFFFFF;
constexpr int EntrySize = 128;
constexpr int TypeStorage = 1;
constexpr int TypeStream = 2;
constexpr int TypeRoot = 5;

// Does no bounds check: the caller makes sure that the bytes from `at` lie inside the array.
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Being noreturn, it lets callers go on without a return after a failed check, as stream() does
// before using the entry it found.
[[noreturn]] void damaged(const QString& what) {
    throw CompoundFile::Damaged(what);
}
} // namespace

bool CompoundFile::hasSignature(const QByteArray& data) {
    return data.startsWith(Signature);
}

QByteArray CompoundFile::withOneStream(const QString& name, const QByteArray& stream) {
    constexpr qsizetype Size = 4096;
    constexpr quint32 FatMarker = 0xFFFFFFFD;
    auto put16 = [](QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); };
    auto put32 = [](QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); };

    // Rounds up to whole sectors, with a minimum of 8192 bytes, which keeps the stream above the
    // 4096-byte cutoff and so out of the mini stream. A stream of 10000 bytes becomes 12288, or 3
    // sectors.
    const qsizetype padded = std::max<qsizetype>(2 * Size, (stream.size() + Size - 1) / Size * Size);
    const quint32 streamSectors = quint32(padded / Size);
    // Sectors: the table (FAT) first, then the directory, then the stream.
    quint32 fatSectors = 1;
    // The table has one 4-byte entry per sector, 1024 to a table sector, and must also cover
    // itself and the directory. One table sector is enough for 1022 stream sectors (1 + 1 + 1022 =
    // 1024); one more needs a second.
    while (quint64(fatSectors) * (Size / 4) < fatSectors + 1 + streamSectors)
        ++fatSectors;
    // The header has room for 109 table sector numbers, and no further list is written here.
    if (fatSectors > 109)
        damaged(QStringLiteral("поток слишком велик"));
    const quint32 directory = fatSectors;
    const quint32 first = fatSectors + 1;

    QByteArray header(Size, '\0');
    header.replace(0, Signature.size(), Signature);
    put16(header, 0x18, 0x003E);
    put16(header, 0x1A, 4);
    put16(header, 0x1C, 0xFFFE);
    put16(header, 0x1E, 12);
    put16(header, 0x20, 6);
    put32(header, 0x2C, fatSectors);
    put32(header, 0x30, directory);
    put32(header, 0x38, 4096);
    put32(header, 0x3C, EndOfChain);
    put32(header, 0x44, EndOfChain);
    for (quint32 i = 0; i < 109; ++i)
        put32(header, 0x4C + i * 4, i < fatSectors ? i : FreeSector);

    // Filled with FreeSector, so entries past the last sector read as unused; the constructor
    // rejects a table that claims sectors beyond the file.
    QByteArray fat(qsizetype(fatSectors) * Size, '\xFF');
    for (quint32 i = 0; i < fatSectors; ++i)
        put32(fat, i * 4, FatMarker);
    put32(fat, directory * 4, EndOfChain);
    // Each sector's entry names the next one. With one table sector and 3 stream sectors, first is
    // 2 and the chain is 2, 3, 4, end.
    for (quint32 i = 0; i < streamSectors; ++i)
        put32(fat, (first + i) * 4, i + 1 == streamSectors ? EndOfChain : first + i + 1);

    QByteArray dir(Size, '\0');
    // The links of every entry, used or not, start as NoEntry, because a zero would point at entry
    // 0, the root.
    for (qsizetype at = 0; at < Size; at += EntrySize) {
        put32(dir, at + 0x44, NoEntry);
        put32(dir, at + 0x48, NoEntry);
        put32(dir, at + 0x4C, NoEntry);
    }
    auto entry = [&](int index, const QString& entryName, int type, quint32 start, quint64 size) {
        const qsizetype at = index * EntrySize;
        for (qsizetype i = 0; i < entryName.size(); ++i)
            put16(dir, at + i * 2, entryName[i].unicode());
        // The length is in bytes and includes the terminating zero: "Root Entry" gives 22.
        put16(dir, at + 0x40, quint16((entryName.size() + 1) * 2));
        dir[at + 0x42] = char(type);
        dir[at + 0x43] = 1; // black
        put32(dir, at + 0x74, start);
        put32(dir, at + 0x78, quint32(size));
        put32(dir, at + 0x7C, quint32(size >> 32));
    };
    entry(0, QStringLiteral("Root Entry"), TypeRoot, EndOfChain, 0);
    put32(dir, 0x4C, 1);
    // A longer name is cut to 31 characters, which with the zero fill the 64-byte field. The
    // recorded size is the padded one, so a reader gets the added zero bytes as part of the
    // stream.
    entry(1, name.left(31), TypeStream, first, quint64(padded));

    QByteArray body = stream;
    body.append(QByteArray(padded - stream.size(), '\0'));
    return header + fat + dir + body;
}

CompoundFile::CompoundFile(const QByteArray& data) : data_(data) {
    if (data_.size() < HeaderSize || !hasSignature(data_))
        damaged(QStringLiteral("нет заголовка составного файла"));
    const quint16 sectorShift = u16(data_, 0x1E);
    const quint16 miniShift = u16(data_, 0x20);
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
        damaged(QStringLiteral("неверный размер сектора"));
    // Shift 9 gives sectors of 512 bytes, shift 12 of 4096; mini sectors have 64.
    sectorSize_ = 1u << sectorShift;
    miniSectorSize_ = 1u << miniShift;
    // The header takes the place of sector -1, a whole sector long.
    sectorCount_ =
        data_.size() < qsizetype(sectorSize_) ? 0 : quint32((data_.size() - sectorSize_) / sectorSize_);
    const bool version4 = sectorShift == 12;

    // The table of sectors (FAT) is spread over sectors listed in the header and in a chain after it.
    const quint32 fatSectors = u32(data_, 0x2C);
    // Bounds the count taken from the file before it drives the loops below.
    if (fatSectors > sectorCount_)
        damaged(QStringLiteral("файл короче, чем записано в нем"));
    std::vector<quint32> fatList;
    for (int i = 0; i < 109 && fatList.size() < fatSectors; ++i)
        fatList.push_back(u32(data_, 0x4C + i * 4));
    quint32 difat = u32(data_, 0x44);
    // Needed only above 109 table sectors. A 512-byte list sector holds 127 sector numbers, and
    // its last four bytes name the next list sector, so 236 table sectors need one and 237 need
    // two.
    for (quint32 hops = 0; fatList.size() < fatSectors; ++hops) {
        if (difat >= sectorCount_ || hops > sectorCount_)
            damaged(QStringLiteral("таблица секторов записана не полностью"));
        const QByteArray s = sector(difat);
        const quint32 perSector = sectorSize_ / 4 - 1;
        for (quint32 i = 0; i < perSector && fatList.size() < fatSectors; ++i)
            fatList.push_back(u32(s, i * 4));
        difat = u32(s, perSector * 4);
    }
    for (quint32 s : fatList) {
        const QByteArray bytes = sector(s);
        for (quint32 i = 0; i < sectorSize_ / 4; ++i)
            fat_.push_back(u32(bytes, i * 4));
    }
    // A sector the table says is in use must be in the file: otherwise the file was cut short.
    for (std::size_t i = sectorCount_; i < fat_.size(); ++i)
        if (fat_[i] != FreeSector)
            damaged(QStringLiteral("файл короче, чем записано в нем"));

    // The directory: 128-byte entries in a chain of sectors.
    QByteArray directory;
    for (quint32 s : chain(u32(data_, 0x30), fat_, sectorCount_))
        directory += sector(s);
    for (qsizetype at = 0; at + EntrySize <= directory.size(); at += EntrySize) {
        // Unused entries are kept as well, since the left, right and child links are indexes into
        // this list.
        Entry e;
        e.type = static_cast<unsigned char>(directory[at + 0x42]);
        // A name of up to 31 characters and its terminating zero, two bytes each; FreeXL trusts this
        // length, so a wrong one stops here.
        const quint16 nameBytes = u16(directory, at + 0x40);
        if (nameBytes > 64 || nameBytes % 2 != 0 || (e.type != 0 && nameBytes < 2))
            damaged(QStringLiteral("каталог составного файла нарушен"));
        // Stops before the terminating zero: 22 bytes give 10 characters, and a length of 0 gives
        // an empty name.
        for (int i = 0; i + 1 < nameBytes / 2; ++i)
            e.name += QChar(u16(directory, at + i * 2));
        e.left = u32(directory, at + 0x44);
        e.right = u32(directory, at + 0x48);
        e.child = u32(directory, at + 0x4C);
        e.start = u32(directory, at + 0x74);
        // Version 3 files keep only the low 32 bits of a size; the high ones may hold anything.
        e.size = u32(directory, at + 0x78) | (version4 ? quint64(u32(directory, at + 0x7C)) << 32 : 0);
        entries_.push_back(e);
    }
    if (entries_.empty() || entries_[0].type != TypeRoot)
        damaged(QStringLiteral("нет корневого каталога"));

    // Streams shorter than the cutoff live in the mini stream, which the root entry holds.
    miniCutoff_ = u32(data_, 0x38);
    if (entries_[0].size > 0) {
        // The mini stream itself is read through the regular table, whatever its size.
        miniStream_ = readChain(entries_[0].start, entries_[0].size);
        QByteArray table;
        for (quint32 s : chain(u32(data_, 0x3C), fat_, sectorCount_))
            table += sector(s);
        for (qsizetype at = 0; at + 4 <= table.size(); at += 4)
            miniFat_.push_back(u32(table, at));
    }

    // The root's children form a tree through their left and right links.
    std::vector<quint32> pending{entries_[0].child};
    std::set<quint32> seen;
    while (!pending.empty()) {
        const quint32 i = pending.back();
        pending.pop_back();
        if (i == NoEntry)
            continue;
        // An entry reached twice means a loop or a shared branch, which would otherwise be walked
        // again.
        if (i >= entries_.size() || !seen.insert(i).second)
            damaged(QStringLiteral("каталог составного файла нарушен"));
        const Entry& e = entries_[i];
        if (e.type == TypeStream)
            rootStreams_.push_back(i);
        else if (e.type != TypeStorage)
            damaged(QStringLiteral("каталог составного файла нарушен"));
        // Only the sibling links are followed. A storage's child is not, so streams inside
        // storages stay out of the list.
        pending.push_back(e.left);
        pending.push_back(e.right);
    }
}

QByteArray CompoundFile::sector(quint32 index) const {
    if (index >= sectorCount_)
        damaged(QStringLiteral("сектор %1 лежит за концом файла").arg(index));
    // The header occupies the first sector's place, so with 512-byte sectors, sector 0 starts at
    // byte 512.
    return data_.mid(qsizetype(index + 1) * sectorSize_, sectorSize_);
}

// Collects the sector numbers from start to the end marker; a start that is already the marker
// gives an empty chain. The limit stops a chain that runs in a circle.
std::vector<quint32> CompoundFile::chain(quint32 start, const std::vector<quint32>& table,
                                         quint64 limit) const {
    std::vector<quint32> out;
    for (quint32 s = start; s != EndOfChain;) {
        if (s > LastRegularSector || s >= table.size())
            damaged(QStringLiteral("цепочка секторов нарушена"));
        if (out.size() > limit)
            damaged(QStringLiteral("цепочка секторов зациклена"));
        out.push_back(s);
        s = table[s];
    }
    return out;
}

QByteArray CompoundFile::readChain(quint32 start, quint64 size) const {
    // Checked first, so an absurd size is refused before any sector is gathered.
    if (size > quint64(data_.size()))
        damaged(QStringLiteral("поток длиннее самого файла"));
    QByteArray out;
    for (quint32 s : chain(start, fat_, sectorCount_))
        out += sector(s);
    if (quint64(out.size()) < size)
        damaged(QStringLiteral("поток короче, чем записано"));
    // Sectors come whole, so the tail of the last one is cut off.
    out.truncate(qsizetype(size));
    return out;
}

// The pointer leads into entries_ and is null when no root stream has the name.
const CompoundFile::Entry* CompoundFile::find(const QString& name) const {
    for (quint32 i : rootStreams_)
        if (entries_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return &entries_[i];
    return nullptr;
}

QStringList CompoundFile::streamNames() const {
    QStringList names;
    for (quint32 i : rootStreams_)
        names << entries_[i].name;
    return names;
}

bool CompoundFile::hasStream(const QString& name) const {
    return find(name) != nullptr;
}

QByteArray CompoundFile::stream(const QString& name) const {
    const Entry* e = find(name);
    if (!e)
        damaged(QStringLiteral("нет потока %1").arg(name));
    // With a cutoff of 4096, a stream of 4096 bytes is in regular sectors and one of 4095 in the
    // mini stream.
    if (e->size >= miniCutoff_)
        return readChain(e->start, e->size);
    if (e->size > quint64(miniStream_.size()))
        damaged(QStringLiteral("поток %1 длиннее мини-потока").arg(name));
    QByteArray out;
    for (quint32 s : chain(e->start, miniFat_, miniStream_.size() / miniSectorSize_)) {
        // The mini table may have entries past the end of the mini stream. Mini sector 3 covers
        // bytes 192 to 255, so the stream must have at least 256.
        if (quint64(s + 1) * miniSectorSize_ > quint64(miniStream_.size()))
            damaged(QStringLiteral("поток %1 выходит за мини-поток").arg(name));
        out += miniStream_.mid(qsizetype(s) * miniSectorSize_, miniSectorSize_);
    }
    if (quint64(out.size()) < e->size)
        damaged(QStringLiteral("поток %1 короче, чем записано").arg(name));
    out.truncate(qsizetype(e->size));
    return out;
}
