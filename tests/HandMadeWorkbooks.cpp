/*
 * Builds small workbooks byte by byte in memory. zipPackage packs named parts into a zip archive,
 * and compoundFile lays out named streams in 512-byte sectors. The biff functions each return
 * finished records; a sheet is their concatenation, and workbookStream joins the sheets behind the
 * workbook's globals into one stream, which can then be a part given to compoundFile. Numbers are
 * written in little-endian order whatever the host.
 */
#include "HandMadeWorkbooks.h"

#include <QtEndian>

#include <zip.h>

#include <algorithm>

namespace {
void put16(QByteArray& b, quint16 v) {
    char bytes[2];
    qToLittleEndian(v, bytes);
    b.append(bytes, 2);
}
void put32(QByteArray& b, quint32 v) {
    char bytes[4];
    qToLittleEndian(v, bytes);
    b.append(bytes, 4);
}
void putDouble(QByteArray& b, double v) {
    char bytes[8];
    qToLittleEndian(v, bytes);
    b.append(bytes, 8);
}
// Overwrites four bytes in place, so they must already exist; workbookStream uses it to fill in
// sheet offsets.
void set32(QByteArray& b, qsizetype at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}
quint16 get16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Row, column (both from 0) and cell format: the head of every cell record.
QByteArray cellHead(int row, int column, quint16 xf = 0) {
    QByteArray b;
    // The arguments count from 1 and the file from 0: row 3, column 2 is written as 2 and 1.
    put16(b, quint16(row - 1));
    put16(b, quint16(column - 1));
    put16(b, xf);
    return b;
}

// cch, flags, characters: one byte each when the text fits Latin-1, else two.
QByteArray unicodeString(const QString& text, bool lengthInTwoBytes) {
    QByteArray b;
    if (lengthInTwoBytes)
        put16(b, quint16(text.size()));
    else
        b.append(char(text.size()));
    // One character above 0xFF makes the whole text two bytes wide. The length still counts
    // characters, not bytes.
    const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    b.append(char(wide ? 1 : 0));
    for (QChar c : text) {
        if (wide)
            put16(b, c.unicode());
        else
            b.append(char(c.unicode()));
    }
    return b;
}
} // namespace

QByteArray zipPackage(const Parts& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close gives up the archive's hold on the buffer; this extra reference keeps it alive to
    // be read afterwards and is released by the last zip_source_free.
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : parts) {
        // libzip does not copy this data, so the parts must stay unchanged until zip_close has
        // written them.
        zip_source_t* s = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        zip_file_add(zip, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(zip);
    zip_source_open(buffer);
    // The archive's size is known only after closing: the end position gives it, then reading
    // starts again from the beginning.
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    QByteArray bytes(qsizetype(size), '\0');
    zip_source_read(buffer, bytes.data(), zip_uint64_t(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

QByteArray compoundFile(const Parts& streams) {
    constexpr quint32 SectorSize = 512;
    constexpr quint32 EndOfChain = 0xFFFFFFFE;
    constexpr quint32 FatSector = 0xFFFFFFFD;
    constexpr quint32 Free = 0xFFFFFFFF;
    constexpr qsizetype MinimumStream = 4608; // above the mini stream cutoff of 4096
    const int entries = int(streams.size()) + 1;
    // A directory entry takes 128 bytes, four to a sector, rounded up: four streams and the root
    // make 5 entries and 2 sectors.
    const quint32 directorySectors = quint32((entries + 3) / 4);

    // Sector 0 holds the table of sectors, then the directory, then the streams one after another.
    std::vector<quint32> fat{FatSector};
    for (quint32 i = 1; i <= directorySectors; ++i)
        fat.push_back(i == directorySectors ? EndOfChain : i + 1);
    QByteArray body;
    std::vector<quint32> starts;
    std::vector<quint32> sizes;
    for (const auto& [name, data] : streams) {
        QByteArray padded = data;
        // A short stream is lengthened with zeros and its recorded size grows with it: 100 bytes
        // become 4608, exactly nine sectors. This file has no mini stream, where a reader would
        // look for anything below the cutoff.
        const qsizetype size = std::max(padded.size(), MinimumStream);
        // Fills the last sector: 5000 bytes get 120 zeros and take 10 sectors, while the recorded
        // size stays 5000. The outer remainder avoids adding a whole sector when the size already
        // fits.
        padded.append(QByteArray(size - padded.size() + (SectorSize - size % SectorSize) % SectorSize, '\0'));
        const quint32 first = quint32(fat.size());
        const quint32 count = quint32(padded.size() / SectorSize);
        // Each table entry names the next sector of its stream. With one directory sector, a first
        // stream of 10 sectors starts at 2, and entries 2 to 10 point to 3 to 11, which ends the
        // chain.
        for (quint32 i = 0; i < count; ++i)
            fat.push_back(i + 1 == count ? EndOfChain : first + i + 1);
        starts.push_back(first);
        sizes.push_back(quint32(size));
        body += padded;
    }
    // One table sector holds 128 entries of four bytes, and they also cover the table and the
    // directory. Larger input ends the program.
    if (fat.size() > SectorSize / 4)
        qFatal("compoundFile: too many sectors for one table sector");
    fat.resize(SectorSize / 4, Free);

    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0')); // class id
    put16(header, 0x003E);               // minor version
    put16(header, 3);                    // major version
    put16(header, 0xFFFE);               // byte order
    // 2 to the power 9 is 512, so this must agree with SectorSize.
    put16(header, 9);                    // sector shift
    put16(header, 6);                    // mini sector shift
    header.append(QByteArray(6, '\0'));
    put32(header, 0); // directory sectors (0 in version 3)
    put32(header, 1); // table sectors
    put32(header, 1); // first directory sector
    put32(header, 0); // transaction
    put32(header, 4096);
    put32(header, EndOfChain); // no mini table
    put32(header, 0);
    put32(header, EndOfChain); // no extra table list
    put32(header, 0);
    put32(header, 0); // the table's sector
    // The rest of the header lists further table sectors; there are none, so 108 free entries fill
    // it up to 512 bytes.
    while (header.size() < qsizetype(SectorSize))
        put32(header, Free);

    QByteArray table;
    for (quint32 v : fat)
        put32(table, v);

    QByteArray directory;
    // Slots beyond the last stream are written as unused entries, so that the directory fills
    // whole sectors and the streams begin where the table says.
    for (int i = 0; i < int(directorySectors) * 4; ++i) {
        QByteArray e;
        const QString name = i == 0        ? QStringLiteral("Root Entry")
                             : i < entries ? streams[i - 1].first
                                           : QString();
        for (QChar c : name)
            put16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        // The length is in bytes and includes the closing zero: "Workbook" gives 18. The 64-byte
        // field therefore takes names of up to 31 characters.
        put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        e.append(char(i == 0 ? 5 : i < entries ? 2 : 0));                 // root, stream, unused
        e.append(char(1));                                                // black
        put32(e, 0xFFFFFFFF);                                             // left
        // The streams hang in one line: the root's child is entry 1, and each stream points right
        // to the next until the last, which points nowhere.
        put32(e, i > 0 && i + 1 < entries ? quint32(i + 1) : 0xFFFFFFFF); // right: the next stream
        put32(e, i == 0 && entries > 1 ? 1 : 0xFFFFFFFF);                 // child of the root
        e.append(QByteArray(16 + 4 + 16, '\0'));                          // class id, state, times
        put32(e, i == 0 || i >= entries ? EndOfChain : starts[i - 1]);
        put32(e, i == 0 || i >= entries ? 0 : sizes[i - 1]);
        put32(e, 0);
        directory += e;
    }
    return header + table + directory + body;
}

namespace biff {
// The length covers the payload only, not the four bytes of type and length before it. It has 16
// bits, so a payload must stay below 65536 bytes.
QByteArray record(quint16 type, const QByteArray& payload) {
    QByteArray b;
    put16(b, type);
    put16(b, quint16(payload.size()));
    return b + payload;
}

QByteArray number(int row, int column, double value, quint16 xf) {
    QByteArray p = cellHead(row, column, xf);
    putDouble(p, value);
    return record(0x0203, p);
}

// The value must come already encoded as RK; it is written unchanged.
QByteArray rk(int row, int column, quint32 rkValue) {
    QByteArray p = cellHead(row, column);
    put32(p, rkValue);
    return record(0x027E, p);
}

QByteArray mulRk(int row, int firstColumn, const QList<quint32>& rkValues) {
    QByteArray p;
    put16(p, quint16(row - 1));
    put16(p, quint16(firstColumn - 1));
    for (quint32 v : rkValues) {
        put16(p, 0);
        put32(p, v);
    }
    // The record closes with its last column, counted from 0: three values from column 2 give 1 +
    // 3 - 1 = 3, which is column 4. The list must not be empty.
    put16(p, quint16(firstColumn - 1 + rkValues.size() - 1));
    return record(0x00BD, p);
}

QByteArray label(int row, int column, const QString& text) {
    return record(0x0204, cellHead(row, column) + unicodeString(text, true));
}

QByteArray labelSst(int row, int column, quint32 index) {
    QByteArray p = cellHead(row, column);
    put32(p, index);
    return record(0x00FD, p);
}

// A positive continueAfter splits the last text after that many characters; zero or less keeps the
// table in one record.
QByteArray sharedStrings(const QStringList& texts, int continueAfter) {
    QByteArray table;
    put32(table, quint32(texts.size()));
    put32(table, quint32(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        if (i + 1 < texts.size() || continueAfter <= 0) {
            table += unicodeString(texts[i], true);
            continue;
        }
        // The head of the last text here, the rest (behind its own flags byte) in a Continue record.
        const QByteArray whole = unicodeString(texts[i], true);
        const int width = whole[2] ? 2 : 1;
        // The 3 covers two length bytes and the flags. "Payroll" cut after 3 characters gives 6
        // bytes here, and the Continue record holds the flags and "roll"; the length stays 7, for
        // the whole text.
        const qsizetype cut = 3 + qsizetype(continueAfter) * width;
        return record(0x00FC, table + whole.left(cut)) + record(0x003C, whole.mid(2, 1) + whole.mid(cut));
    }
    return record(0x00FC, table);
}

QByteArray boolErr(int row, int column, quint8 value, bool isError) {
    QByteArray p = cellHead(row, column);
    p.append(char(value));
    p.append(char(isError ? 1 : 0));
    return record(0x0205, p);
}

namespace {
// A formula record around an 8-byte result; the formula itself is a single "TRUE" token, which no
// reader here evaluates.
QByteArray formula(int row, int column, const QByteArray& result) {
    QByteArray p = cellHead(row, column) + result;
    put16(p, 0);      // flags
    put32(p, 0);      // chn
    put16(p, 1);      // formula length
    p.append('\x1D'); // ptgBool
    p.append('\x01');
    return record(0x0006, p);
}
} // namespace

QByteArray formulaNumber(int row, int column, double value) {
    QByteArray result;
    putDouble(result, value);
    return formula(row, column, result);
}

QByteArray formulaSpecial(int row, int column, quint8 kind, quint8 value) {
    QByteArray result;
    result.append(char(kind));
    result.append('\0');
    result.append(char(value));
    result.append(QByteArray(3, '\0'));
    // These two bytes at the end of the eight tell a reader that the result is not a number but a
    // kind and a value.
    put16(result, 0xFFFF);
    return formula(row, column, result);
}

// The formula record says only that the result is text; the text itself follows in a record of its
// own, which must come directly after.
QByteArray formulaText(int row, int column, const QString& text) {
    return formulaSpecial(row, column, 0, 0) + record(0x0207, unicodeString(text, true));
}

QByteArray workbookStream(const QList<Sheet>& sheets, const QByteArray& globalsExtra) {
    auto bof = [](quint16 kind) {
        QByteArray p;
        put16(p, 0x0600);
        put16(p, kind);
        put16(p, 0x0DBB);
        put16(p, 0x07CC);
        put32(p, 0);
        put32(p, 6);
        return record(0x0809, p);
    };
    auto xf = [](quint16 format) {
        QByteArray p;
        put16(p, 0);
        put16(p, format);
        p.append(QByteArray(16, '\0'));
        return record(0x00E0, p);
    };
    QByteArray codePage;
    put16(codePage, 1200);

    // Cells choose a format by position: unless globalsExtra brings formats of its own, xf 0 is
    // the first of these two and xf 1 the one with format 14.
    QByteArray globals = bof(0x0005) + globalsExtra + record(0x0042, codePage) + xf(0) + xf(14);
    QList<qsizetype> offsetFields;
    for (const Sheet& s : sheets) {
        QByteArray p;
        put32(p, 0); // filled in below
        p.append('\0');
        p.append('\0');
        p += unicodeString(s.name, false);
        // The offset is the first field of the payload, four bytes past the start of the record
        // about to be added.
        offsetFields << globals.size() + 4;
        globals += record(0x0085, p);
    }
    globals += record(0x000A, {});

    QByteArray stream = globals;
    for (int i = 0; i < sheets.size(); ++i) {
        // The sheet begins at the current end of the stream. The globals are complete by now, so
        // the noted positions hold.
        set32(stream, offsetFields[i], quint32(stream.size()));
        // The sheet's size, as FreeXL allocates its cells from it.
        int rows = 0;
        int columns = 0;
        const QByteArray& records = sheets[i].records;
        // Steps from record to record by the four-byte head plus the stated length, and counts
        // only cell records; an empty sheet gets 0 rows and 0 columns.
        for (qsizetype at = 0; at + 4 <= records.size(); at += 4 + get16(records, at + 2)) {
            const quint16 type = get16(records, at);
            if (type == 0x0203 || type == 0x027E || type == 0x00BD || type == 0x0204 || type == 0x00FD ||
                type == 0x0205 || type == 0x0006) {
                const quint16 length = get16(records, at + 2);
                rows = std::max(rows, get16(records, at + 4) + 1);
                // A record of several RK values reaches as far as its last two bytes say; other
                // cells have their column after the row. Adding 1 turns the index into a count.
                columns = std::max(
                    columns,
                    (type == 0x00BD ? get16(records, at + 4 + length - 2) : get16(records, at + 6)) + 1);
            }
        }
        QByteArray dimension;
        put32(dimension, 0);
        put32(dimension, quint32(rows));
        put16(dimension, 0);
        put16(dimension, quint16(columns));
        put16(dimension, 0);
        stream += bof(0x0010) + record(0x0200, dimension) + records + record(0x000A, {});
    }
    return stream;
}
} // namespace biff
