// The payroll base adapter: decoding and encoding of every stored encoding, the record layouts, the five
// operations over payroll base files, files that are not bases, the writer and its JSON description,
// the shared routines of the imports, and kovctl payroll-pack as a process.
#include "support/FullDisk.h"
#include "support/KovctlProcess.h"
#include "support/Refusal.h"

#include "engine/payroll/Dopfunc.h"
#include "engine/payroll/PayrollBaseDescription.h"
#include "engine/payroll/PayrollBaseFormat.h"
#include "engine/payroll/PayrollBaseWriter.h"
#include "engine/payroll/PayrollFileAdapter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// Makes FieldEncoding usable as a Qt Test column type: addColumn and QFETCH carry values through
// the meta-type system. The macro specializes a Qt template, so it has to stand at global scope
// and before the first test that uses the type.
Q_DECLARE_METATYPE(FieldEncoding)

namespace {
// Spells stored bytes in file order, so hex("012C") is the byte 01 followed by 2C.
// QByteArray::fromHex skips characters that are not hex digits instead of reporting them, so a
// typing error gives a shorter array, not a failure here.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Opening for writing truncates, so a test may reuse one name for many contents. A short or failed
// write ends the whole process through qFatal, because QVERIFY returns without a value and cannot
// be used in a function that returns a path. The path is returned so that the call can be nested
// in openBase.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file that cannot be opened gives an empty array, the same as an empty file. Tests that must
// tell these apart check existence separately or compare with known, non-empty content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes little-endian, lowest byte first, the byte order of the header and directory: 65 becomes
// 41 00 00 00. The four bytes must already exist in b, since the array is overwritten in place and
// never grown here.
void putU32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i, v >>= 8)
        b[at + i] = char(v & 0xFF);
}

// The eight-byte counterpart, used for the record offset of a directory entry. The shift in the
// loop header moves the next byte down after each store.
void putU64(QByteArray& b, int at, quint64 v) {
    for (int i = 0; i < 8; ++i, v >>= 8)
        b[at + i] = char(v & 0xFF);
}

// Offset of field `at` of directory entry `entry`.
int entryAt(int entry, int at) {
    // With a 12-byte header and 40-byte entries, entryAt(1, 28) is 12 + 40 + 28 = 80. Within an
    // entry the tests patch the name at 0, record length at 16, key length at 20, record count at
    // 24 and offset at 28. Entries count from 0 here, while the refusal messages count tables from
    // 1.
    return PayrollBaseFormat::HeaderSize + entry * PayrollBaseFormat::EntrySize + at;
}

// Pads with zero bytes to the 16 bytes of a name field. leftJustified does not cut by default, so
// a longer name keeps its length and would then trip the assertion in putName.
QByteArray name16(const char* name) {
    return QByteArray(name).leftJustified(16, '\0');
}

void putName(QByteArray& b, int entry, const QByteArray& padded16) {
    // A replacement of another length would shift the bytes after the name, and the patch would
    // damage the rest of the directory and the records instead of the name alone.
    Q_ASSERT(padded16.size() == 16);
    b.replace(entryAt(entry, 0), 16, padded16);
}

QDate ymd(int y, int m, int d) {
    return QDate(y, m, d);
}
// pack wraps a year outside 1980..2107 instead of refusing it, as packedDateEnds shows, so test
// data built with this should keep to dates in that range.
PackedDate packed(int y, int m, int d) {
    return PackedDate::pack(QDate(y, m, d));
}

// Lays the parts over a record of zero bytes. Bytes that no part names stay zero, so comparing
// encodeRecord with such a record also checks that the encoder leaves the gaps between fields at
// zero. Parts are applied in order, and each must end within length, or the array would grow.
QByteArray recordOf(std::initializer_list<std::pair<int, QByteArray>> parts, int length) {
    QByteArray r(length, '\0');
    for (const auto& [offset, bytes] : parts)
        r.replace(offset, bytes.size(), bytes);
    return r;
}

// A base of two tables: "spuu" (key 1, one record) and "zpkd" (no key, two records): 92 bytes of header
// and directory, then 72 + 2 * 42 bytes of records.
std::vector<PayrollTableData> smallBase() {
    // Entry 0 is spuu and entry 1 is zpkd. The patches in malformedFiles_data address the entries
    // by these indices, and the sizes are written out as numbers there, in
    // corruptedFilesNeverCrash and in sizeLimit, so a change of tables or records here has to be
    // carried to those tests.
    return {payrollTable<SpuuRecord>({{0x55, packed(2019, 6, 1)}}),
            payrollTable<ZpkdRecord>({{12, QStringLiteral("Бухгалтер")}, {7, QStringLiteral("Уборщица")}})};
}

// The adapter around a real file adapter, recording the calls that open and close, so tests can see the
// order of the opens and that every base is closed again.
class RecordingAdapter : public PayrollBaseAdapter {
public:
    using PayrollBaseAdapter::readByKey;
    using PayrollBaseAdapter::readNext;

    // Forwards first and then logs, so that the entry can carry the result: "ok" for a handle, "0"
    // for a refusal. The log holds the file name without its folder, which keeps the expected
    // texts independent of the temporary directory.
    PayrollHandle openBase(const QString& path, int reserved, int mode) override {
        const PayrollHandle h = files.openBase(path, reserved, mode);
        const QString label = QFileInfo(path).fileName();
        calls << QStringLiteral("openBase %1 %2 %3 -> %4")
                     .arg(label)
                     .arg(reserved)
                     .arg(mode)
                     .arg(h ? "ok" : "0");
        // Handle 0 means the open failed. It must not enter the two containers, or a failed open
        // would look like a base that was never closed.
        if (h) {
            labels[h] = label;
            open.insert(h);
        }
        return h;
    }
    // Names the base by the label stored when it was opened; a handle that was never opened gives
    // an empty label. Table handles are not tracked in the open set, because the interface has no
    // call to close a table: closing the base ends its tables.
    PayrollHandle openTable(PayrollHandle base, QByteArrayView name) override {
        const PayrollHandle h = files.openTable(base, name);
        calls << QStringLiteral("openTable %1 %2 -> %3")
                     .arg(labels.value(base), QString::fromLatin1(name))
                     .arg(h ? "ok" : "0");
        return h;
    }
    // Reads are passed on without a log entry. Declaring this override and the one of readNext
    // hides any other overloads of these names in the base class, which is why the
    // using-declarations at the top of the class bring them back.
    bool readByKey(PayrollHandle table, std::span<char> buffer) override {
        return files.readByKey(table, buffer);
    }
    bool readNext(PayrollHandle table, std::span<char> buffer) override {
        return files.readNext(table, buffer);
    }
    // Logs before the handle is dropped. The label stays in the map, so a second close of the same
    // base would still appear in the log under its file name; importBasesOpenTheTenTables relies
    // on this to see that closing twice reaches the adapter once.
    void closeBase(PayrollHandle base) override {
        calls << QStringLiteral("closeBase %1").arg(labels.value(base));
        open.erase(base);
        files.closeBase(base);
    }

    PayrollFileAdapter files;
    // The calls in order, one text each, compared as a whole or by position. Tests also print the
    // joined list when a check of the open bases fails.
    QStringList calls;
    QHash<PayrollHandle, QString> labels;
    // Bases opened and not yet closed. A test that finds this empty at the end knows that each
    // successful open was matched by a close, whatever path the code under test took.
    std::set<PayrollHandle> open;
};
} // namespace

// Qt Test runs initTestCase first and then the private slots in declaration order. A slot whose
// name ends in _data fills the table for the slot named without the suffix, which then runs once
// for each row. A new test has to be declared among these slots to run at all. The tests share
// only the temporary directory, so file names are chosen to be distinct, or are overwritten on
// purpose.
class TestPayrollBase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    // Stored encodings, with the byte examples of the payroll record layouts.
    void numbers_data();
    void numbers();
    void doubles();
    void dates_data();
    void dates();
    void texts_data();
    void texts();
    void fieldsOutsideTheRecordAreRefused();
    void packedDateEnds_data();
    void packedDateEnds();
    void roundTrip_data();
    void roundTrip();
    void textsThatCannotBeStored_data();
    void textsThatCannotBeStored();

    // Record layouts.
    void recordLayouts();
    void shortBufferIsRefused();
    void amountsBeyondRangeAreRefused_data();
    void amountsBeyondRangeAreRefused();

    // The five operations.
    void readNextDeliversEveryRecordOnceInFileOrder();
    void readNextSurvivesARecordOfZeros();
    void readNextOnAnEmptyTable();
    void readByKey_data();
    void readByKey();
    void readByKeyWithoutAKey();
    void readByKeyThenReadNext();
    void handles();
    void recordsLongerOrShorterThanTheBuffer();
    void pathWithWindowsSeparators();

    // Files that are not bases.
    void malformedFiles_data();
    void malformedFiles();
    void everyTruncationIsRefused();
    void corruptedFilesNeverCrash();
    void edgesOfTheFormatOpen();
    void unopenablePaths();
    void sizeLimit();

    // Writer and JSON description.
    void writerRefuses_data();
    void writerRefuses();
    void writerLeavesTheOldFileWhenItFails();
    void typedTablesReadBack();
    void descriptionFixturesReadBack();
    void descriptionDefaultsAndOverrides();
    void descriptionRefused_data();
    void descriptionRefused();

    // Routines the imports share.
    void actualityDate_data();
    void actualityDate();
    void actualityDateThatDoesNotDecode();
    void importBasesOpenTheTenTables();
    void importBasesFailOnAMissingTable_data();
    void importBasesFailOnAMissingTable();
    void importBasesFailOnABase_data();
    void importBasesFailOnABase();
    void keyedLookups();

    // kovctl payroll-pack.
    void kovctlPayrollPack();
    void kovctlPayrollPackRefusesADescription();
    void kovctlPayrollPackOnAFullDisk();
    void kovctlPayrollPackRefusesATargetThatIsNoFile_data();
    void kovctlPayrollPackRefusesATargetThatIsNoFile();

private:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Goes through the real writer, so a table it refuses throws KovError out of the calling test.
    // The path is returned for direct use as an argument to openBase.
    QString writeBase(const QString& name, const std::vector<PayrollTableData>& tables) {
        PayrollBaseWriter::write(tables, path(name));
        return path(name);
    }
    // Holds the files of the whole run and is removed with them when the test object is destroyed.
    QTemporaryDir dir_;
};

// A failure here makes Qt Test leave out the other test functions, so none of them runs with an
// unusable directory.
void TestPayrollBase::initTestCase() {
    QVERIFY(dir_.isValid());
}

// --- Stored encodings ---

void TestPayrollBase::numbers_data() {
    QTest::addColumn<FieldEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("expected");
    using E = FieldEncoding;
    // The same two bytes appear in both orders to show that the encoding alone decides: 01 2C is
    // 0x012C = 300 big-endian and 0x2C01 = 11265 little-endian.
    QTest::newRow("word BE 01 2C") << E::WordBE << hex("012C") << qint64(300);
    QTest::newRow("word LE 01 2C") << E::WordLE << hex("012C") << qint64(11265);
    // 0x9C40 has its top bit set. Read through a signed 16-bit type it would become -25536 instead
    // of 40000, so employee numbers above 32767 would be lost.
    QTest::newRow("kp 9C 40 stays unsigned") << E::WordBE << hex("9C40") << qint64(40000);
    QTest::newRow("word BE FF FF") << E::WordBE << hex("FFFF") << qint64(65535);
    QTest::newRow("word LE FF FF") << E::WordLE << hex("FFFF") << qint64(65535);
    QTest::newRow("word BE 00 00") << E::WordBE << hex("0000") << qint64(0);
    QTest::newRow("byte FF") << E::Byte << hex("FF") << qint64(255);
    QTest::newRow("byte U") << E::Byte << hex("55") << qint64(0x55);
    QTest::newRow("signed byte FF") << E::SignedByte << hex("FF") << qint64(-1);
    QTest::newRow("signed byte 80") << E::SignedByte << hex("80") << qint64(-128);
    QTest::newRow("signed byte 7F") << E::SignedByte << hex("7F") << qint64(127);
    QTest::newRow("signed byte 04") << E::SignedByte << hex("04") << qint64(4);
    // Little-endian: A6 40 00 00 is 0x000040A6 = 64 * 256 + 166 = 16550. In the next row 06 FF FF
    // FF is 0xFFFFFF06, which in two's complement is -250.
    QTest::newRow("long LE 16550") << E::LongLE << hex("A6400000") << qint64(16550);
    QTest::newRow("long LE -250") << E::LongLE << hex("06FFFFFF") << qint64(-250);
    QTest::newRow("long LE -1") << E::LongLE << hex("FFFFFFFF") << qint64(-1);
    QTest::newRow("long LE min") << E::LongLE << hex("00000080")
                                 << qint64(std::numeric_limits<qint32>::min());
    QTest::newRow("long LE max") << E::LongLE << hex("FFFFFF7F")
                                 << qint64(std::numeric_limits<qint32>::max());
}

void TestPayrollBase::numbers() {
    QFETCH(FieldEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, expected);
    // The field sits inside a record, between bytes that must not be read into it.
    const QByteArray record = hex("EEEEEE") + bytes + hex("EEEE");
    const RecordDecoder d(record);
    // The field description is built by hand as name, offset, encoding and width, with the width
    // taken from encodingWidth. Offset 3 skips the three filler bytes in front.
    const FieldValue value = d.field({"f", 3, encoding, encodingWidth(encoding)});
    // The lambda is compiled for every alternative of the variant, so it needs a branch for those
    // that are no integers. That branch returns the smallest qint64, which no row expects: the
    // lowest expected value is the smallest qint32. A decoder that returned a double, date or text
    // would therefore fail the comparison.
    const qint64 got = std::visit(
        [](const auto& v) -> qint64 {
            if constexpr (std::is_integral_v<std::decay_t<decltype(v)>>)
                return v;
            else
                return std::numeric_limits<qint64>::min();
        },
        value);
    QCOMPARE(got, expected);
    // SwapWord is a second way to read a big-endian word, here from the bare two bytes, and has to
    // agree with the decoder.
    if (encoding == FieldEncoding::WordBE)
        QCOMPARE(qint64(SwapWord(bytes)), expected);
}

// Both values have exact binary forms: 1.5 is 0x3FF8000000000000 and -120.25 is
// 0xC05E100000000000, each stored with its lowest byte first. The filler byte puts them at offsets
// 1 and 9, so the decoder has to cope with doubles that are not aligned.
void TestPayrollBase::doubles() {
    const QByteArray record = hex("EE") + hex("000000000000F83F") + hex("0000000000105EC0");
    const RecordDecoder d(record);
    QCOMPARE(d.doubleLE(1), 1.5);
    QCOMPARE(d.doubleLE(9), -120.25);
}

void TestPayrollBase::dates_data() {
    QTest::addColumn<FieldEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QDate>("expected"); // invalid: the word is no date
    using E = FieldEncoding;
    // A packed word holds the year since 1980 in the top seven bits, then four bits of month and
    // five of day. For 1 June 2019 that is 39 * 512 + 6 * 32 + 1 = 20161 = 0x4EC1. The next row
    // stores the same word with its bytes swapped.
    QTest::newRow("1 June 2019 as date BE") << E::DateBE << hex("4EC1") << ymd(2019, 6, 1);
    QTest::newRow("1 June 2019 as date LE") << E::DateLE << hex("C14E") << ymd(2019, 6, 1);
    QTest::newRow("zero word") << E::DateBE << hex("0000") << QDate();
    QTest::newRow("month 0") << E::DateBE << hex("4E01") << QDate();
    // 0x4FA1 is 0x4E00 + 13 * 32 + 1. Four bits can hold 13 to 15, so a month that does not exist
    // fits into the word and has to be rejected after unpacking.
    QTest::newRow("month 13") << E::DateBE << hex("4FA1") << QDate();
    QTest::newRow("day 0") << E::DateBE << hex("4EC0") << QDate();
    // 0x5E is 2 * 32 + 30: month and day are each within their usual range, and only the calendar
    // shows that the pair is no date.
    QTest::newRow("30 February 2019") << E::DateBE << hex("4E5E") << QDate();
    QTest::newRow("first packed day") << E::DateBE << hex("0021") << ymd(1980, 1, 1);
    // The bytes 9F FF read little-endian give 0xFF9F: year 127, month 12, day 31. This is the
    // highest word that still decodes to a date.
    QTest::newRow("last packed day") << E::DateLE << hex("9FFF") << ymd(2107, 12, 31);
    QTest::newRow("29 February 2020") << E::DateBE << hex("505D") << ymd(2020, 2, 29);
}

void TestPayrollBase::dates() {
    QFETCH(FieldEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QDate, expected);
    const QByteArray record = hex("EE") + bytes;
    const RecordDecoder d(record);
    const PackedDate date = encoding == FieldEncoding::DateBE ? d.dateBE(1) : d.dateLE(1);
    // An invalid word is not an error at decoding time. It is carried as it stands, reports
    // isValid() as false, and throws PayrollDateError only when it is asked for its calendar date.
    QCOMPARE(date.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(date.toDate(), expected);
        QCOMPARE(DecodePackedDate(date.word), expected);
        // Encoding gives the same word, and for a date BE key the same bytes.
        QCOMPARE(EncodePackedDate(expected), date.word);
    } else {
        QVERIFY_THROWS_EXCEPTION(PayrollDateError, date.toDate());
    }
}

void TestPayrollBase::texts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // A text field ends at its first zero byte or at its full width, whichever comes first, and
    // blanks are part of the value. So six letters and two blanks in eight bytes come back as
    // eight characters, while the row with the zero in third place gives two letters although more
    // letters follow.
    QTest::newRow("no zero byte: all characters, blanks kept")
        << hex("8FE0A8ACA5E02020") << QStringLiteral("Пример  ");
    QTest::newRow("starts with a zero byte") << hex("008FE0A8ACA5E020") << QString();
    QTest::newRow("ends at the first zero") << hex("8FE000A8ACA5E020") << QStringLiteral("Пр");
    QTest::newRow("yo and capital Yo") << hex("F1F0202020202020") << QStringLiteral("ёЁ      ");
    QTest::newRow("blanks only") << hex("2020202020202020") << QStringLiteral("        ");
    QTest::newRow("latin and digits") << hex("41627A2D31393A00") << QStringLiteral("Abz-19:");
    QTest::newRow("box drawing and no-break space") << hex("B3C4FF0000000000") << QStringLiteral("│─\u00A0");
}

void TestPayrollBase::texts() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // Followed by bytes that are no zero: the text must stop at its width.
    const QByteArray record = hex("EEEE") + bytes + hex("8F8F");
    // The field is eight bytes from offset 2. The bytes behind it are 8F, a letter in code page
    // 866, so reading past the width would show as an extra character in the result. OemFieldText
    // applies the same rules to a bare array that is exactly the field.
    QCOMPARE(RecordDecoder(record).text(2, 8), expected);
    QCOMPARE(OemFieldText(bytes), expected);
}

void TestPayrollBase::fieldsOutsideTheRecordAreRefused() {
    const QByteArray record = hex("01020304");
    const RecordDecoder d(record);
    // The last word that fits: bytes 2 and 3 of a four-byte record. One step further, wordBE(3)
    // would need byte 4, which does not exist, and longLE(1) would end at 5.
    QCOMPARE(d.wordBE(2), quint16(0x0304));
    QVERIFY_THROWS_EXCEPTION(KovError, d.wordBE(3));
    QVERIFY_THROWS_EXCEPTION(KovError, d.longLE(1));
    QVERIFY_THROWS_EXCEPTION(KovError, d.doubleLE(0));
    QVERIFY_THROWS_EXCEPTION(KovError, d.text(2, 3));
    // A negative offset has to be refused as well; a check of the end alone would let it pass,
    // since -1 + 1 is 0.
    QVERIFY_THROWS_EXCEPTION(KovError, d.byte(-1));
    QVERIFY_THROWS_EXCEPTION(KovError, d.byte(4));
    QVERIFY_THROWS_EXCEPTION(KovError, SwapWord(QByteArrayView(record).first(1)));

    QByteArray out(4, '\0');
    // The encoder applies the same limits before it stores anything, which the comparison with
    // four zero bytes at the end confirms. setText(3, 2, "a") is refused although the letter
    // itself would fit: the width of the field counts, 3 + 2 = 5, and not the length of the text.
    RecordEncoder e(out);
    QVERIFY_THROWS_EXCEPTION(KovError, e.setLongLE(1, 1));
    QVERIFY_THROWS_EXCEPTION(KovError, e.setText(3, 2, QStringLiteral("a")));
    QVERIFY_THROWS_EXCEPTION(KovError, e.setWordLE(-1, 1));
    QCOMPARE(out, QByteArray(4, '\0'));
}

void TestPayrollBase::packedDateEnds_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("word");
    QTest::newRow("1 January 1980") << ymd(1980, 1, 1) << true << 0x0021;
    QTest::newRow("31 December 2107") << ymd(2107, 12, 31) << true << 0xFF9F;
    QTest::newRow("1 June 2019") << ymd(2019, 6, 1) << true << 0x4EC1;
    // Keys are built with the payroll system's masks: a year outside the range wraps.
    QTest::newRow("31 December 1979 wraps") << ymd(1979, 12, 31) << false << 0xFF9F;
    QTest::newRow("1 January 2108 wraps") << ymd(2108, 1, 1) << false << 0x0021;
}

void TestPayrollBase::packedDateEnds() {
    QFETCH(QDate, date);
    QFETCH(bool, fits);
    QFETCH(int, word);
    QCOMPARE(PackedDate::fits(date), fits);
    QCOMPARE(int(EncodePackedDate(date)), word);
    QCOMPARE(int(PackedDate::pack(date).word), word);
    // Only a date in range can be compared after unpacking; a wrapped one comes back as a
    // different day.
    if (fits)
        QCOMPARE(PackedDate::pack(date).toDate(), date);
}

void TestPayrollBase::roundTrip_data() {
    QTest::addColumn<FieldEncoding>("encoding");
    QTest::addColumn<int>("width");
    // QVariant lets a single column carry integers, doubles, dates and texts; roundTrip converts
    // it to the type that belongs to the encoding. The width column matters for texts, the other
    // encodings having a fixed size.
    QTest::addColumn<QVariant>("value");
    using E = FieldEncoding;
    QTest::newRow("byte 0") << E::Byte << 1 << QVariant(0);
    QTest::newRow("byte 255") << E::Byte << 1 << QVariant(255);
    QTest::newRow("signed byte -128") << E::SignedByte << 1 << QVariant(-128);
    QTest::newRow("signed byte 127") << E::SignedByte << 1 << QVariant(127);
    QTest::newRow("signed byte 0") << E::SignedByte << 1 << QVariant(0);
    QTest::newRow("word BE 0") << E::WordBE << 2 << QVariant(0);
    QTest::newRow("word BE 300") << E::WordBE << 2 << QVariant(300);
    QTest::newRow("word BE 65535") << E::WordBE << 2 << QVariant(65535);
    QTest::newRow("word LE 11265") << E::WordLE << 2 << QVariant(11265);
    QTest::newRow("word LE 65535") << E::WordLE << 2 << QVariant(65535);
    QTest::newRow("long 0") << E::LongLE << 4 << QVariant(0);
    QTest::newRow("long -1") << E::LongLE << 4 << QVariant(-1);
    QTest::newRow("long -250") << E::LongLE << 4 << QVariant(-250);
    QTest::newRow("long min") << E::LongLE << 4 << QVariant(std::numeric_limits<qint32>::min());
    QTest::newRow("long max") << E::LongLE << 4 << QVariant(std::numeric_limits<qint32>::max());
    QTest::newRow("double 0") << E::Double << 8 << QVariant(0.0);
    QTest::newRow("double -120.25") << E::Double << 8 << QVariant(-120.25);
    QTest::newRow("double 0.1") << E::Double << 8 << QVariant(0.1);
    // The field encoding accepts the whole range of a double. The narrower limit on amounts
    // applies when a typed record is decoded, as amountsBeyondRangeAreRefused shows.
    QTest::newRow("double max") << E::Double << 8 << QVariant(std::numeric_limits<double>::max());
    QTest::newRow("double denormal") << E::Double << 8 << QVariant(std::numeric_limits<double>::denorm_min());
    QTest::newRow("date BE first") << E::DateBE << 2 << QVariant(ymd(1980, 1, 1));
    QTest::newRow("date BE last") << E::DateBE << 2 << QVariant(ymd(2107, 12, 31));
    QTest::newRow("date LE first") << E::DateLE << 2 << QVariant(ymd(1980, 1, 1));
    QTest::newRow("date LE last") << E::DateLE << 2 << QVariant(ymd(2107, 12, 31));
    QTest::newRow("date LE 1 June 2019") << E::DateLE << 2 << QVariant(ymd(2019, 6, 1));
    QTest::newRow("text empty") << E::Text << 10 << QVariant(QString());
    QTest::newRow("text yo") << E::Text << 10 << QVariant(QStringLiteral("Ёлкина ёж"));
    QTest::newRow("text blanks") << E::Text << 10 << QVariant(QStringLiteral("   "));
    QTest::newRow("text trailing blanks") << E::Text << 10 << QVariant(QStringLiteral("Уборка  "));
    // Ten letters in a field of ten bytes leave no room for a terminator, so reading back depends
    // on the width alone.
    QTest::newRow("text full width") << E::Text << 10 << QVariant(QStringLiteral("АБВГДЕЖЗИЙ"));
    QTest::newRow("text leading blank") << E::Text << 10 << QVariant(QStringLiteral(" №5 x"));
}

void TestPayrollBase::roundTrip() {
    QFETCH(FieldEncoding, encoding);
    QFETCH(int, width);
    QFETCH(QVariant, value);
    using E = FieldEncoding;
    FieldValue in;
    // Each case converts to the exact type of one variant alternative. Comparing two variants
    // looks at which alternative is held before it looks at the value, so the value stored here
    // must have the same type as the one the decoder returns for that encoding.
    switch (encoding) {
    case E::Byte:
        in = quint8(value.toInt());
        break;
    case E::SignedByte:
        in = qint8(value.toInt());
        break;
    case E::WordBE:
    case E::WordLE:
        in = quint16(value.toInt());
        break;
    case E::LongLE:
        in = qint32(value.toInt());
        break;
    case E::Double:
        in = value.toDouble();
        break;
    case E::DateBE:
    case E::DateLE:
        in = PackedDate::pack(value.toDate());
        break;
    case E::Text:
        in = value.toString();
        break;
    }
    // Written at an odd offset into a record of 0xEE bytes: the bytes around it stay as they were.
    const FieldLayout field{"f", 3, encoding, width};
    // Three filler bytes in front, the field, two behind: a writer that used a wrong offset or
    // width would change one of the 0xEE bytes checked below.
    QByteArray record(3 + width + 2, char(0xEE));
    RecordEncoder(record).setField(field, in);
    QCOMPARE(record.first(3), QByteArray(3, char(0xEE)));
    QCOMPARE(record.last(2), QByteArray(2, char(0xEE)));
    QVERIFY(RecordDecoder(record).field(field) == in);
    // The comparison above is between packed dates; this one also turns the word read back into a
    // calendar date and compares it with the date the row started from.
    if (encoding == E::DateBE || encoding == E::DateLE)
        QCOMPARE(std::get<PackedDate>(RecordDecoder(record).field(field)).toDate(), value.toDate());
}

void TestPayrollBase::textsThatCannotBeStored_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("longer than the field") << QStringLiteral("ABCDEFGHIJK") << QStringLiteral("длиннее поля");
    QTest::newRow("euro sign") << QStringLiteral("5 €") << QStringLiteral("866");
    QTest::newRow("ideograph") << QStringLiteral("中") << QStringLiteral("866");
    // The letter looks like a Latin i but is a character of its own that code page 866 does not
    // contain. It has to be refused, not replaced by a similar letter.
    QTest::newRow("Ukrainian i") << QStringLiteral("і") << QStringLiteral("866");
    // A zero character would be taken for the end of the text on reading, so "a", zero, "b" would
    // come back as "a". The encoder refuses it instead of losing the rest.
    QTest::newRow("zero character") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                                    << QStringLiteral("нулевой");
}

void TestPayrollBase::textsThatCannotBeStored() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The field takes bytes 1 to 10 of twelve, leaving a filler byte on either side. The final
    // comparison requires the whole record to be untouched, so a text has to be checked completely
    // before its first byte is stored.
    QByteArray record(12, char(0xEE));
    try {
        RecordEncoder(record).setText(1, 10, text);
        QFAIL("the text was stored");
    } catch (const KovError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
    QCOMPARE(record, QByteArray(12, char(0xEE)));
}

// --- Record layouts ---

// Each record is built byte by byte at the offsets of the payroll layouts, so a field read from the wrong
// place shows here whatever the encoder does.
void TestPayrollBase::recordLayouts() {
    const QByteArray cp866Name = hex("88A2A0ADAEA2"); // "Иванов"
    {
        // In this table the date is little-endian, C1 4E, at offset 8, unlike the dates of the
        // other layouts below, which are stored as 4E C1.
        const QByteArray r = recordOf({{0, hex("55")}, {8, hex("C14E")}}, 72);
        const auto s = decodeRecord<SpuuRecord>(r);
        QCOMPARE(s.key, quint8(0x55));
        QCOMPARE(s.date.toDate(), ymd(2019, 6, 1));
        QCOMPARE(encodeRecord(s), r);
    }
    {
        // The two names are 40 and 160 bytes wide, from offsets 9 and 49, which ends the record at
        // 209. The blank added to the second name must survive both directions, and D2 04 00 00 is
        // 0x04D2 = 1234.
        const QByteArray r = recordOf({{0, hex("9C40")},
                                       {2, hex("0001")},
                                       {4, hex("D2040000")},
                                       {9, cp866Name},
                                       {49, cp866Name + hex("20")},
                                       {8, hex("00")}},
                                      209);
        const auto k = decodeRecord<KdrkpnRecord>(r);
        QCOMPARE(k.kp, quint16(40000));
        QCOMPARE(k.owner, quint16(1));
        QCOMPARE(k.tn, 1234);
        QCOMPARE(k.sname, QStringLiteral("Иванов"));
        QCOMPARE(k.fname, QStringLiteral("Иванов "));
        QCOMPARE(encodeRecord(k), r);
    }
    {
        const QByteArray r = recordOf({{0, hex("0B")}, {1, cp866Name}, {30, hex("FC")}}, 31);
        const auto z = decodeRecord<ZpfinRecord>(r);
        QCOMPARE(z.code, quint8(11));
        QCOMPARE(z.name, QStringLiteral("Иванов"));
        QCOMPARE(z.prb, qint8(-4));
        QCOMPARE(encodeRecord(z), r);
    }
    {
        const QByteArray r = recordOf({{0, hex("03E7")}, {2, cp866Name}}, 42);
        const auto z = decodeRecord<ZpkdRecord>(r);
        QCOMPARE(z.kd, quint16(999));
        QCOMPARE(z.name, QStringLiteral("Иванов"));
        QCOMPARE(encodeRecord(z), r);
    }
    // The first 13 bytes are common to zpzp and zpzpfi: kp, fd, kod, knu, np, sob, fd1 and kd,
    // with widths 2 + 2 + 1 + 1 + 2 + 1 + 2 + 2. 4E DE is 30 June 2019, since 0xDE = 6 * 32 + 30.
    const QByteArray accrualHead = hex("9C40") + hex("4EC1") + hex("62") + hex("02") + hex("012C") +
                                   hex("01") + hex("4EDE") + hex("000C");
    {
        const QByteArray r = recordOf({{0, accrualHead}, {13, hex("0000000000105EC0")}}, 34);
        const auto z = decodeRecord<ZpzpRecord>(r);
        QCOMPARE(z.kp, quint16(40000));
        QCOMPARE(z.fd.toDate(), ymd(2019, 6, 1));
        QCOMPARE(z.kod, quint8(98));
        QCOMPARE(z.knu, quint8(2));
        QCOMPARE(z.np, quint16(300));
        QCOMPARE(z.sob, quint8(1));
        QCOMPARE(z.fd1.toDate(), ymd(2019, 6, 30));
        QCOMPARE(z.kd, quint16(12));
        QCOMPARE(z.summa, -120.25);
        QCOMPARE(encodeRecord(z), r);
    }
    {
        // The extra byte source at offset 13 moves the amount to 14 and makes the record 35 bytes
        // long instead of 34. Reading one of the two tables with the layout of the other would
        // give a shifted amount.
        const QByteArray r = recordOf({{0, accrualHead}, {13, hex("0C")}, {14, hex("000000000000F83F")}}, 35);
        const auto z = decodeRecord<ZpzpfiRecord>(r);
        QCOMPARE(z.kp, quint16(40000));
        QCOMPARE(z.fd1.toDate(), ymd(2019, 6, 30));
        QCOMPARE(z.kd, quint16(12));
        QCOMPARE(z.source, quint8(12));
        QCOMPARE(z.summa, 1.5);
        QCOMPARE(encodeRecord(z), r);
    }
    {
        const QByteArray r =
            recordOf({{0, hex("9C40")}, {2, hex("4EC1")}, {4, hex("04")}, {5, hex("A6400000")}}, 9);
        const auto z = decodeRecord<ZpmtRecord>(r);
        QCOMPARE(z.kp, quint16(40000));
        QCOMPARE(z.fd.toDate(), ymd(2019, 6, 1));
        QCOMPARE(z.kind, quint8(4));
        QCOMPARE(z.time, 16550);
        QCOMPARE(encodeRecord(z), r);
    }
    {
        // Here the date comes before the employee number, the reverse of zpmt, and the time starts
        // at 9 instead of 5. Bytes 0, 1, 7 and 8 lie between the fields and are named by none of
        // them.
        const QByteArray r =
            recordOf({{2, hex("4EC1")}, {4, hex("9C40")}, {6, hex("04")}, {9, hex("06FFFFFF")}}, 21);
        const auto z = decodeRecord<ZpmtpRecord>(r);
        QCOMPARE(z.fd.toDate(), ymd(2019, 6, 1));
        QCOMPARE(z.kp, quint16(40000));
        QCOMPARE(z.kind, quint8(4));
        QCOMPARE(z.time, -250);
        QCOMPARE(encodeRecord(z), r);
        // Bytes the import does not read may hold anything.
        QByteArray noisy = r;
        // These are the bytes that no field covers. The noisy record must decode to the same
        // value, although encoding that value again would give zeros in their place.
        noisy[0] = noisy[1] = noisy[7] = noisy[8] = char(0x77);
        QCOMPARE(decodeRecord<ZpmtpRecord>(noisy), z);
    }
    {
        const QByteArray r =
            recordOf({{0, hex("9C40")}, {2, hex("4EC1")}, {4, hex("012C")}, {6, hex("CE")}}, 86);
        const auto z = decodeRecord<ZplsRecord>(r);
        QCOMPARE(z.kp, quint16(40000));
        QCOMPARE(z.fd.toDate(), ymd(2019, 6, 1));
        // The bytes 01 2C in little-endian order are 0x2C01 = 11265. The department code is
        // big-endian in the accrual tables and little-endian in zpls and zplsfi; using big-endian
        // here would give 300.
        QCOMPARE(z.kd, quint16(11265)); // word LE
        QCOMPARE(z.kind, quint8(0xCE));
        QCOMPARE(encodeRecord(z), r);
    }
    {
        const QByteArray r =
            recordOf({{0, hex("9C40")}, {2, hex("4EC1")}, {4, hex("05")}, {5, hex("012C")}}, 86);
        // The byte usl stands at offset 4, between the date and the department code, so kd starts
        // at 5 and not at 4 as in zpls.
        const auto z = decodeRecord<ZplsfiRecord>(r);
        QCOMPARE(z.kp, quint16(40000));
        QCOMPARE(z.fd.toDate(), ymd(2019, 6, 1));
        QCOMPARE(z.usl, quint8(5));
        QCOMPARE(z.kd, quint16(11265));
        QCOMPARE(encodeRecord(z), r);
    }

    // The generic layouts are the same lists, in the order the imports open the tables.
    QStringList names;
    for (const TableLayout& l : payrollTableLayouts())
        names << QLatin1String(l.name);
    // The order is part of the contract: importBasesOpenTheTenTables expects the tables to be
    // opened in this sequence, and the first one that cannot be opened decides the message the
    // user gets.
    QCOMPARE(names, QString("spuu zpzpfi zpzp zpmt zpmtp zpls zplsfi zpfin kdrkpn zpkd").split(' '));
    // The key is the leading bytes of the record: kp and fd, two words, make 4 for zpls, and
    // zplsfi adds the byte usl for 5.
    QCOMPARE(findTableLayout(u"zpls")->keyLength, 4);
    QCOMPARE(findTableLayout(u"zplsfi")->keyLength, 5);
    QCOMPARE(findTableLayout(u"zpfin")->base, PayrollBase::Reference);
    QCOMPARE(findTableLayout(u"kdrkpn")->field(u"fname")->offset, 49);
    QVERIFY(!findTableLayout(u"zpzz"));
}

void TestPayrollBase::shortBufferIsRefused() {
    // One byte less than the 209 of the layout is refused as a whole, even though the fields near
    // the start would still be readable. A buffer of exactly the layout's length is enough, as the
    // line below shows for nine bytes.
    QVERIFY_THROWS_EXCEPTION(KovError, decodeRecord<KdrkpnRecord>(QByteArray(208, '\0')));
    QCOMPARE(decodeRecord<ZpmtRecord>(QByteArray(9, '\0')).time, 0);
}

// --- The five operations ---

void TestPayrollBase::readNextDeliversEveryRecordOnceInFileOrder() {
    // The codes run 30, 10, 20, so a reader that sorted by code or by any other order than that of
    // the file would fail.
    const std::vector<ZpkdRecord> records = {{30, QStringLiteral("Третий по коду")},
                                             {10, QStringLiteral("Первый")},
                                             {20, QStringLiteral("Второй")}};
    const QString file = writeBase("order.bas", {payrollTable(records)});
    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(file, PayrollOpenConstant, 32);
    QVERIFY(base);
    const PayrollHandle table = a.openTable(base, "zpkd");
    QVERIFY(table);

    // The buffer carries state between calls: all zeros asks for the first record, and any other
    // content means read on. It therefore has to start zero-filled and be passed on unchanged from
    // one call to the next.
    QByteArray buffer(ZpkdRecord::Length, '\0');
    for (const ZpkdRecord& expected : records) {
        QVERIFY(a.readNext(table, buffer));
        QCOMPARE(decodeRecord<ZpkdRecord>(buffer), expected);
    }
    QVERIFY(!a.readNext(table, buffer));
    // At the end the buffer still holds the last record, so a repeated call reports the end again
    // and does not start over.
    QVERIFY(!a.readNext(table, buffer));

    // Zero-filled again, the buffer starts the table from its first record.
    buffer.fill('\0');
    QVERIFY(a.readNext(table, buffer));
    QCOMPARE(decodeRecord<ZpkdRecord>(buffer), records[0]);

    // The shared loop of the imports.
    std::vector<ZpkdRecord> seen;
    // One record has been read from this table already, yet the loop has to deliver all three:
    // readToEnd starts from the first record whatever the position before it.
    readToEnd<ZpkdRecord>(a, table, [&](const ZpkdRecord& r) { seen.push_back(r); });
    QCOMPARE(seen, records);
    a.closeBase(base);
}

void TestPayrollBase::readNextSurvivesARecordOfZeros() {
    // A record of zero bytes leaves the buffer as a zero-filled one: it must not start the table again.
    const std::vector<ZpmtRecord> records = {
        {1, packed(2019, 6, 1), 4, 100}, {}, {2, packed(2019, 6, 1), 4, 200}};
    const QString file = writeBase("zeros.bas", {payrollTable(records)});
    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(file, PayrollOpenConstant, 0);
    const PayrollHandle table = a.openTable(base, "zpmt");
    std::vector<ZpmtRecord> seen;
    QByteArray buffer(ZpmtRecord::Length, '\0');
    // If the zero record started the table again, the first two records would come round without
    // end. The limit of 10 turns such a loop into a failed comparison instead of a test that never
    // finishes.
    while (seen.size() < 10 && a.readNext(table, buffer))
        seen.push_back(decodeRecord<ZpmtRecord>(buffer));
    QCOMPARE(seen, records);
    a.closeBase(base);
}

void TestPayrollBase::readNextOnAnEmptyTable() {
    const QString file = writeBase("empty-table.bas", {payrollTable<ZpzpRecord>({})});
    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(file, PayrollOpenConstant, 0);
    const PayrollHandle table = a.openTable(base, "zpzp");
    // A table without records opens normally and gets a real handle. Being empty shows only in the
    // first readNext, which returns false and leaves the buffer as it was.
    QVERIFY(table);
    QByteArray buffer(ZpzpRecord::Length, '\0');
    QVERIFY(!a.readNext(table, buffer));
    QCOMPARE(buffer, QByteArray(ZpzpRecord::Length, '\0'));
    int calls = 0;
    readToEnd<ZpzpRecord>(a, table, [&](const ZpzpRecord&) { ++calls; });
    QCOMPARE(calls, 0);
    a.closeBase(base);
}

void TestPayrollBase::readByKey_data() {
    QTest::addColumn<int>("kp");
    QTest::addColumn<QDate>("fd");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("kd");
    // Two records share this key, with kd 300 and 999; the search has to return the one that comes
    // first in the file.
    QTest::newRow("first of two equal keys") << 40000 << ymd(2019, 6, 1) << true << 300;
    QTest::newRow("another employee") << 12 << ymd(2019, 6, 1) << true << 7;
    QTest::newRow("another month") << 40000 << ymd(2019, 7, 1) << true << 5;
    QTest::newRow("month without record") << 40000 << ymd(2019, 5, 1) << false << 0;
    // The key holds the packed date with its day, so 15 June does not find the record of 1 June.
    // Callers have to pass the exact day stored, which in these records is the first of the month.
    QTest::newRow("day is part of the key") << 40000 << ymd(2019, 6, 15) << false << 0;
    QTest::newRow("employee without record") << 13 << ymd(2019, 6, 1) << false << 0;
}

void TestPayrollBase::readByKey() {
    QFETCH(int, kp);
    QFETCH(QDate, fd);
    QFETCH(bool, found);
    QFETCH(int, kd);
    const std::vector<ZplsRecord> records = {{12, packed(2019, 6, 1), 7, 1},
                                             {40000, packed(2019, 6, 1), 300, 0xCA},
                                             {40000, packed(2019, 6, 1), 999, 1},
                                             {40000, packed(2019, 7, 1), 5, 2}};
    const QString file = writeBase("zpls.bas", {payrollTable(records)});
    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(file, PayrollOpenConstant, 0);
    const PayrollHandle table = a.openTable(base, "zpls");

    QByteArray buffer(ZplsRecord::Length, '\0');
    // The caller hands over the key in the leading bytes of the record buffer, encoded as it is
    // stored. For kp 40000 and 1 June 2019 the first four bytes are 9C 40 4E C1. On success the
    // whole record replaces them.
    RecordEncoder key(buffer);
    key.setWordBE(0, quint16(kp));
    key.setDateBE(2, PackedDate::pack(fd));
    // Copied after the key is written and before the call, because a search that finds nothing
    // must leave the buffer alone, the key bytes included.
    const QByteArray before = buffer;
    QCOMPARE(a.readByKey(table, buffer), found);
    if (found) {
        const ZplsRecord r = decodeRecord<ZplsRecord>(buffer);
        QCOMPARE(r.kp, quint16(kp));
        QCOMPARE(r.kd, quint16(kd));
    } else {
        QCOMPARE(buffer, before);
    }
    a.closeBase(base);
}

void TestPayrollBase::readByKeyWithoutAKey() {
    // A table whose key length is 0 is only read in order: even a buffer holding a whole record finds none.
    PayrollTableData zpls = payrollTable<ZplsRecord>({{40000, packed(2019, 6, 1), 300, 1}});
    // Overrides the key length of 4 that the layout gives zpls. The stored key length of the file
    // decides whether a table can be searched, not the layout.
    zpls.keyLength = 0;
    const QString file =
        writeBase("nokey.bas", {zpls, payrollTable<ZpkdRecord>({{12, QStringLiteral("Б")}})});
    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(file, PayrollOpenConstant, 0);
    // The buffer is the stored record itself, so a comparison of zero key bytes, or of the entire
    // record, would match. The answer still has to be false.
    QByteArray buffer = zpls.records[0];
    QVERIFY(!a.readByKey(a.openTable(base, "zpls"), buffer));
    buffer = encodeRecord(ZpkdRecord{12, QStringLiteral("Б")});
    QVERIFY(!a.readByKey(a.openTable(base, "zpkd"), buffer));
    // A buffer shorter than the key finds nothing either.
    QByteArray tiny(1, char(0x55));
    // The key of this record is 55 00 00 00, so the single byte 55 equals its beginning. Comparing
    // only as many bytes as the buffer has would find the record by mistake.
    const QString keyed = writeBase("keyed.bas", {payrollTable<ZplsRecord>({{0x5500, {}, 1, 1}})});
    const PayrollHandle b2 = a.openBase(keyed, PayrollOpenConstant, 0);
    QVERIFY(!a.readByKey(a.openTable(b2, "zpls"), tiny));
    a.closeBase(base);
    a.closeBase(b2);
}

void TestPayrollBase::readByKeyThenReadNext() {
    const std::vector<ZplsfiRecord> records = {
        {1, packed(2019, 6, 1), 3, 10}, {2, packed(2019, 6, 1), 3, 20}, {3, packed(2019, 6, 1), 3, 30}};
    const QString file = writeBase("zplsfi.bas", {payrollTable(records)});
    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(file, PayrollOpenConstant, 0);
    const PayrollHandle table = a.openTable(base, "zplsfi");
    // The key is kp, fd and usl; kd is left at 0 and takes no part in the search. After the call
    // it holds the 20 of the record found.
    QByteArray buffer = encodeRecord(ZplsfiRecord{2, packed(2019, 6, 1), 3, 0});
    QVERIFY(a.readByKey(table, buffer));
    QCOMPARE(decodeRecord<ZplsfiRecord>(buffer).kd, quint16(20));
    // Reading on goes on after the record found.
    QVERIFY(a.readNext(table, buffer));
    QCOMPARE(decodeRecord<ZplsfiRecord>(buffer), records[2]);
    QVERIFY(!a.readNext(table, buffer));
    a.closeBase(base);
}

void TestPayrollBase::handles() {
    const QString first = writeBase("first.bas", smallBase());
    // The two bases both have a table zpkd with different contents, so a mix-up of handles between
    // bases shows in the code that is read: 99 from this one, 12 from the other.
    const QString second =
        writeBase("second.bas", {payrollTable<ZpkdRecord>({{99, QStringLiteral("Другая")}})});
    PayrollFileAdapter a;
    const PayrollHandle b1 = a.openBase(first, PayrollOpenConstant, 0);
    const PayrollHandle b2 = a.openBase(second, PayrollOpenConstant, 0);
    QVERIFY(b1 && b2 && b1 != b2);

    // Unknown names, case included, and a table of the other base.
    QCOMPARE(a.openTable(b1, "zpzp"), 0);
    // Table names are compared exactly: no folding of case, no match on a beginning such as "spu",
    // and an empty name finds nothing. A table of another open base is not found either, nor is
    // anything under base handle 0.
    QCOMPARE(a.openTable(b1, "SPUU"), 0);
    QCOMPARE(a.openTable(b1, "spu"), 0);
    QCOMPARE(a.openTable(b1, ""), 0);
    QCOMPARE(a.openTable(b2, "spuu"), 0);
    QCOMPARE(a.openTable(0, "spuu"), 0);

    const PayrollHandle t1 = a.openTable(b1, "zpkd");
    const PayrollHandle t2 = a.openTable(b2, "zpkd");
    QVERIFY(t1 && t2 && t1 != t2);
    // A table handle is not a base handle.
    QCOMPARE(a.openTable(t1, "zpkd"), 0);

    QByteArray buffer(ZpkdRecord::Length, '\0');
    // Read through the second base while the first is open as well: each table keeps its own
    // position. The buffer is cleared before t1 is read, because the record left in it would not
    // ask for the first record.
    QVERIFY(a.readNext(t2, buffer));
    QCOMPARE(decodeRecord<ZpkdRecord>(buffer).kd, quint16(99));
    buffer.fill('\0');
    QVERIFY(a.readNext(t1, buffer));
    QCOMPARE(decodeRecord<ZpkdRecord>(buffer).kd, quint16(12));

    // Closing a base ends its tables; the other base goes on.
    a.closeBase(b1);
    QVERIFY(!a.readNext(t1, buffer));
    QCOMPARE(a.openTable(b1, "zpkd"), 0);
    buffer.fill('\0');
    // The first base has been closed by now, and the table of the second still reads from its
    // start.
    QVERIFY(a.readNext(t2, buffer));
    a.closeBase(b1); // closing twice does nothing
    // A handle that was never given out is ignored like one already closed, so cleanup code may
    // close without checking first.
    a.closeBase(12345);
    a.closeBase(b2);
    QVERIFY(!a.readNext(t2, buffer));
    QVERIFY(!a.readByKey(t2, buffer));
}

void TestPayrollBase::recordsLongerOrShorterThanTheBuffer() {
    // A zpmt record of 12 bytes where the layout has 9: the known fields come first and 0A 0B 0C
    // follow. The other table has 5 bytes where zpls needs 86. The format itself allows both, so
    // the base opens, and the length is held against the layout only when a table is opened.
    PayrollTableData longer{"zpmt", 12, 0, {hex("9C404EC104A64000000A0B0C")}};
    PayrollTableData shorter{"zpls", 5, 4, {hex("9C404EC12C")}};
    const QString file = writeBase("lengths.bas", {longer, shorter});
    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(file, PayrollOpenConstant, 0);

    // The 9-byte buffer gets the record's first 9 bytes and nothing past them.
    QByteArray buffer = QByteArray(ZpmtRecord::Length, '\0') + QByteArray(3, char(0x11));
    QVERIFY(a.readNext(a.openTable(base, "zpmt"), std::span<char>(buffer.data(), ZpmtRecord::Length)));
    QCOMPARE(decodeRecord<ZpmtRecord>(buffer).time, 16550);
    QCOMPARE(buffer.last(3), QByteArray(3, char(0x11)));

    // Records shorter than their layout would read as zeros: such a table does not open.
    QCOMPARE(a.openTable(base, "zpls"), 0);
    a.closeBase(base);
}

void TestPayrollBase::pathWithWindowsSeparators() {
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("BAS/VELMO")));
    writeBase("BAS/VELMO/pbase01.bas", smallBase());
    // The current directory belongs to the whole process. It is put back before the result of the
    // open is checked, because a failing check returns at once and would leave the later tests in
    // the wrong folder.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(path(QStringLiteral("BAS"))));
    PayrollFileAdapter a;
    const PayrollHandle base =
        a.openBase(QStringLiteral("..\\BAS\\VELMO\\pbase01.bas"), PayrollOpenConstant, 0);
    QDir::setCurrent(before);
    QVERIFY2(base, qPrintable(a.lastError()));
    QVERIFY(a.openTable(base, "spuu"));
    a.closeBase(base);
}

// --- Files that are not bases ---

void TestPayrollBase::malformedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray valid = PayrollBaseWriter::toBytes(smallBase());
    // The patches below count on this layout. If the format or smallBase changes in size, the data
    // function stops here instead of producing rows that damage something other than what their
    // names say.
    QCOMPARE(valid.size(), 92 + 72 + 2 * 42);
    // Each row starts from a fresh copy of the valid base and changes one thing, so the reason
    // reported can be tied to that change.
    const auto patched = [&](auto change) {
        QByteArray b = valid;
        change(b);
        return b;
    };

    QTest::newRow("empty file") << QByteArray() << "короче заголовка";
    QTest::newRow("magic only") << QByteArray("KOVPBAS1") << "короче заголовка";
    QTest::newRow("bad magic") << patched([](QByteArray& b) { b[7] = '2'; }) << "сигнатуры";
    QTest::newRow("lower-case magic")
        << patched([](QByteArray& b) { b.replace(0, 8, "kovpbas1"); }) << "сигнатуры";
    QTest::newRow("text file") << QByteArray("[Options]\nPathZP=pbase01.bas\n") << "сигнатуры";
    QTest::newRow("no tables") << patched([](QByteArray& b) { putU32(b, 8, 0); }) << "число таблиц 0";
    QTest::newRow("65 tables") << patched([](QByteArray& b) { putU32(b, 8, 65); }) << "число таблиц 65";
    QTest::newRow("4294967295 tables")
        << patched([](QByteArray& b) { putU32(b, 8, 0xFFFFFFFF); }) << "число таблиц 4294967295";
    // Cuts the file in the middle of the second entry: 12 bytes of header, one entry of 40 and
    // half of the next.
    QTest::newRow("directory cut") << valid.first(12 + 40 + 20) << "каталог таблиц обрезан";
    QTest::newRow("header only") << valid.first(12) << "каталог таблиц обрезан";
    // With a count of 3 the directory would end at 12 + 3 * 40 = 132, which is inside the 248-byte
    // file. The length check alone therefore passes, and the first 40 bytes of records are
    // examined as an entry; the refusal has to name table 3.
    QTest::newRow("records taken for a third entry")
        << patched([](QByteArray& b) { putU32(b, 8, 3); }) << "таблица 3";
    QTest::newRow("last record cut") << valid.chopped(1) << "zpkd выходит за конец файла";
    QTest::newRow("offset past the end")
        << patched([](QByteArray& b) { putU64(b, entryAt(1, 28), 1000); }) << "zpkd выходит за конец файла";
    // Offset plus size would wrap around 64 bits and look like a small number, so the end of a
    // table cannot be checked by adding the two first.
    QTest::newRow("offset near 2^64")
        << patched([](QByteArray& b) { putU64(b, entryAt(1, 28), ~quint64(0)); })
        << "zpkd выходит за конец файла";
    // 65535 * 4294967295 does not fit into 32 bits. The size of the table has to be computed in 64
    // bits before it is compared with the file.
    QTest::newRow("record count near 2^32") << patched([](QByteArray& b) {
        putU32(b, entryAt(1, 16), 65535);
        putU32(b, entryAt(1, 24), 0xFFFFFFFF);
    }) << "zpkd выходит за конец файла";
    // Three records need 126 bytes, and the file has 84 from this table's offset.
    QTest::newRow("one record too many")
        << patched([](QByteArray& b) { putU32(b, entryAt(1, 24), 3); }) << "zpkd выходит за конец файла";
    QTest::newRow("record length 0") << patched([](QByteArray& b) { putU32(b, entryAt(0, 16), 0); })
                                     << "spuu: длина записи 0";
    // One above the largest allowed length; edgesOfTheFormatOpen shows that 65535 itself is
    // accepted.
    QTest::newRow("record length 65536")
        << patched([](QByteArray& b) { putU32(b, entryAt(0, 16), 65536); }) << "spuu: длина записи 65536";
    QTest::newRow("key longer than the record")
        << patched([](QByteArray& b) { putU32(b, entryAt(1, 20), 43); }) << "zpkd: длина ключа 43";
    QTest::newRow("duplicate names") << patched([](QByteArray& b) { putName(b, 1, name16("spuu")); })
                                     << "spuu встречается дважды";
    QTest::newRow("upper-case name") << patched([](QByteArray& b) { putName(b, 0, name16("SPUU")); })
                                     << "таблица 1: имя";
    QTest::newRow("blank in the name")
        << patched([](QByteArray& b) { putName(b, 0, name16("sp uu")); }) << "таблица 1: имя";
    QTest::newRow("Cyrillic name") << patched([](QByteArray& b) {
        putName(b, 1, hex("A7AFAAA4") + QByteArray(12, 0));
    }) << "таблица 2: имя";
    // Sixteen characters, but blanks instead of zeros behind the name. They count as part of the
    // name and are not allowed in one.
    QTest::newRow("padded with blanks")
        << patched([](QByteArray& b) { putName(b, 0, "spuu            "); }) << "таблица 1: имя";
    // A second rule for the name field: after the first zero byte the rest must be zero too, so
    // that one name has one stored form.
    QTest::newRow("garbage after the name")
        << patched([](QByteArray& b) { putName(b, 0, name16("spuu").replace(10, 1, "x")); })
        << "не дополнено нулями";
    QTest::newRow("empty name") << patched([](QByteArray& b) { putName(b, 1, QByteArray(16, 0)); })
                                << "таблица 2 без имени";
}

void TestPayrollBase::malformedFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString file = writeFile(path(QStringLiteral("malformed.bas")), bytes);
    PayrollFileAdapter a;
    QCOMPARE(a.openBase(file, PayrollOpenConstant, 0), 0);
    // The adapter keeps the detailed reason in lastError, while the imports turn any refusal to
    // open the payroll base into one fixed message. Both levels are checked for each row.
    QVERIFY2(a.lastError().contains(reason), qPrintable(a.lastError()));
    // The imports show the payroll system's message for it.
    RecordingAdapter r;
    QCOMPARE(refusalOf([&] { readActualityDate(r, file, 0); }),
             QStringLiteral("Ошибка открытия базы зарплаты!"));
}

void TestPayrollBase::everyTruncationIsRefused() {
    const QByteArray valid = PayrollBaseWriter::toBytes(smallBase());
    PayrollFileAdapter a;
    // Goes through every length from 0 to one byte short of the whole. The records of the last
    // table end with the file, so even a single missing byte has to be noticed. The complete file
    // is opened afterwards, to show that the refusals come from the cutting.
    for (qsizetype n = 0; n < valid.size(); ++n) {
        const QString file = writeFile(path(QStringLiteral("cut.bas")), valid.first(n));
        QVERIFY2(a.openBase(file, PayrollOpenConstant, 0) == 0, qPrintable(QString::number(n)));
    }
    QVERIFY(a.openBase(writeFile(path(QStringLiteral("cut.bas")), valid), PayrollOpenConstant, 0));
}

void TestPayrollBase::corruptedFilesNeverCrash() {
    // Random damage to the header, directory and records: a file either fails to open, or opens and every
    // table reads to its end. Run under valgrind or AddressSanitizer to see that no read leaves the file.
    const QByteArray valid = PayrollBaseWriter::toBytes(smallBase());
    // A fixed seed makes each run produce the same damage, so a failure can be repeated.
    QRandomGenerator random(20190601);
    int opened = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray b = valid;
        const int damage = 1 + random.bounded(4);
        for (int i = 0; i < damage; ++i) {
            // Odd rounds may hit any byte of the file, even rounds only the 92 bytes of header and
            // directory, where damage affects how the rest is read. One to four bytes are changed
            // in a round, and every seventh round also shortens the file.
            const int at = random.bounded(round % 2 ? int(b.size()) : 92);
            b[at] = char(random.bounded(256));
        }
        if (round % 7 == 0)
            b.truncate(random.bounded(int(b.size())));
        PayrollFileAdapter a;
        const PayrollHandle base = a.openBase(writeFile(path(QStringLiteral("damaged.bas")), b), 0, 0);
        if (!base)
            continue;
        ++opened;
        for (const char* name : {"spuu", "zpkd"}) {
            // A base that opens may still lack the table: its name may have been changed into
            // another valid one, or its record length may have dropped below the layout.
            const PayrollHandle t = a.openTable(base, name);
            if (!t)
                continue;
            // Sizes from 1 to 100 include buffers shorter than a record and even shorter than a
            // key. With one byte, an undamaged zpkd record leaves 00 in the buffer, because its
            // code is below 256, so this meets the case of a record that looks like a cleared
            // buffer.
            QByteArray buffer(1 + random.bounded(100), '\0');
            int count = 0;
            // These tables have records of at least 42 bytes and the file has at most 248, so a
            // correct reader is done after a few steps. A count of 1000 means that it runs in
            // circles.
            while (a.readNext(t, buffer) && count < 1000)
                ++count;
            QVERIFY(count < 1000);
            a.readByKey(t, buffer);
        }
        a.closeBase(base);
    }
    QVERIFY(opened > 0); // damage to record bytes alone leaves a readable base
}

void TestPayrollBase::edgesOfTheFormatOpen() {
    // A name of all 16 bytes, a key as long as the record, a table of no records placed at the very end.
    PayrollTableData full{"abcdefghijklmn_9", 3, 3, {hex("010203"), hex("040506")}};
    PayrollTableData none{"zpzp", 65535, 0, {}};
    QByteArray bytes = PayrollBaseWriter::toBytes({full, none});
    // Header 12, two entries of 40, two records of 3. The empty table has its offset at 98,
    // exactly the end of the file, which must not count as lying outside it.
    QCOMPARE(bytes.size(), 12 + 80 + 6);
    const QString file = writeFile(path(QStringLiteral("edges.bas")), bytes);
    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(file, PayrollOpenConstant, 0);
    QVERIFY2(base, qPrintable(a.lastError()));
    // With key length 3 the entire record is the key, and the second record is the one found.
    QByteArray buffer = hex("040506");
    QVERIFY(a.readByKey(a.openTable(base, "abcdefghijklmn_9"), buffer));
    QVERIFY(!a.readNext(a.openTable(base, "zpzp"), buffer));
    a.closeBase(base);
}

void TestPayrollBase::unopenablePaths() {
    PayrollFileAdapter a;
    // The three failures must give different reasons, so that a user can tell a setting left empty
    // from a wrong path and from a folder given in place of a file.
    QCOMPARE(a.openBase(QString(), PayrollOpenConstant, 0), 0);
    QVERIFY(a.lastError().contains(QStringLiteral("путь не задан")));
    QCOMPARE(a.openBase(path(QStringLiteral("missing.bas")), PayrollOpenConstant, 0), 0);
    QVERIFY(a.lastError().contains(QStringLiteral("не найден")));
    QCOMPARE(a.openBase(dir_.path(), PayrollOpenConstant, 0), 0);
    QVERIFY(a.lastError().contains(QStringLiteral("не файл")));
    // A success clears the reason.
    QVERIFY(a.openBase(writeBase("fine.bas", smallBase()), PayrollOpenConstant, 0));
    QCOMPARE(a.lastError(), QString());
}

void TestPayrollBase::sizeLimit() {
    const QString file = writeBase("limit.bas", smallBase());
    // The limit is a constructor argument, which lets the test use 100 bytes. The file has 92 + 72
    // + 84 = 248, and a limit of exactly that size still opens it: the limit is inclusive.
    PayrollFileAdapter small(100);
    QCOMPARE(small.openBase(file, PayrollOpenConstant, 0), 0);
    QVERIFY(small.lastError().contains(QStringLiteral("больше 100 байт")));
    PayrollFileAdapter exact(92 + 72 + 84);
    QVERIFY(exact.openBase(file, PayrollOpenConstant, 0));
}

// --- Writer and JSON description ---

void TestPayrollBase::writerRefuses_data() {
    QTest::addColumn<int>("tableCount");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("recordLength");
    QTest::addColumn<int>("keyLength");
    QTest::addColumn<int>("badRecordSize"); // -1: records of the right size
    QTest::addColumn<QString>("message");
    QTest::newRow("no table") << 0 << QByteArray("zpkd") << 42 << 0 << -1 << "от 1 до 64 таблиц";
    // One table above the limit of 64. The tables are named t0 to t64 by the test, so that the
    // count is the only thing wrong with them.
    QTest::newRow("65 tables") << 65 << QByteArray("t") << 42 << 0 << -1 << "от 1 до 64 таблиц";
    QTest::newRow("upper-case name") << 1 << QByteArray("Zpkd") << 42 << 0 << -1 << "Имя таблицы";
    QTest::newRow("empty name") << 1 << QByteArray() << 42 << 0 << -1 << "Имя таблицы";
    QTest::newRow("17 characters") << 1 << QByteArray("abcdefghijklmnopq") << 42 << 0 << -1 << "Имя таблицы";
    QTest::newRow("twice the same") << 2 << QByteArray("zpkd") << 42 << 0 << -1 << "указана дважды";
    QTest::newRow("record length 0") << 1 << QByteArray("zpkd") << 0 << 0 << -1 << "длина записи 0";
    QTest::newRow("record length 65536")
        << 1 << QByteArray("zpkd") << 65536 << 0 << -1 << "длина записи 65536";
    QTest::newRow("key past the record") << 1 << QByteArray("zpkd") << 42 << 43 << -1 << "длина ключа 43";
    QTest::newRow("record too short") << 1 << QByteArray("zpkd") << 42 << 0 << 41 << "41 байт вместо 42";
    QTest::newRow("record too long") << 1 << QByteArray("zpkd") << 42 << 0 << 43 << "43 байт вместо 42";
}

void TestPayrollBase::writerRefuses() {
    QFETCH(int, tableCount);
    QFETCH(QByteArray, name);
    QFETCH(int, recordLength);
    QFETCH(int, keyLength);
    QFETCH(int, badRecordSize);
    QFETCH(QString, message);
    std::vector<PayrollTableData> tables;
    for (int i = 0; i < tableCount; ++i) {
        // With more than two tables the index is appended to keep the names distinct. With two,
        // both keep the same name, which is what the duplicate row needs.
        PayrollTableData t{tableCount > 2 ? name + QByteArray::number(i) : name,
                           quint32(recordLength),
                           quint32(keyLength),
                           {}};
        t.records.push_back(QByteArray(badRecordSize >= 0 ? badRecordSize : recordLength, '\0'));
        tables.push_back(t);
    }
    const QString file = path(QStringLiteral("refused.bas"));
    // Removes what an earlier row may have left, otherwise the check at the end would say nothing
    // about this row.
    QFile::remove(file);
    try {
        PayrollBaseWriter::write(tables, file);
        QFAIL("written");
    } catch (const KovError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
    // The tables have to be checked before the target is created, so a refusal leaves no file, not
    // even an empty one.
    QVERIFY(!QFile::exists(file));
}

void TestPayrollBase::writerLeavesTheOldFileWhenItFails() {
    const QString file = writeBase("kept.bas", smallBase());
    const QByteArray before = readFile(file);
    QVERIFY_THROWS_EXCEPTION(KovError, PayrollBaseWriter::write({PayrollTableData{"zpkd", 0, 0, {}}}, file));
    QCOMPARE(readFile(file), before);
    // A folder that does not exist: an error, and nothing written.
    const QString nowhere = path(QStringLiteral("no/such/folder/x.bas"));
    QVERIFY_THROWS_EXCEPTION(KovError, PayrollBaseWriter::write(smallBase(), nowhere));
    QVERIFY(!QFile::exists(nowhere));
    // The pattern ends in an asterisk to catch leftovers beside the base, such as a temporary file
    // with a suffix added to the name. Only the base itself may remain.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("kept.bas*")}, QDir::Files),
             QStringList{QStringLiteral("kept.bas")});
}

void TestPayrollBase::typedTablesReadBack() {
    // The values sit at the ends of what each field can hold: kp 1 and 65535, the largest tn, a
    // name of 40 letters and one of 160 blanks, both as wide as their fields, and an empty one. A
    // field written too narrow or with the wrong sign would not come back equal.
    const std::vector<KdrkpnRecord> kdrkpn = {
        {1, 0, 0, QStringLiteral("Бухгалтерия"), QStringLiteral("Центральная бухгалтерия")},
        {40000, 1, -7, QStringLiteral("Ёлкина А.В."), QString(160, QLatin1Char(' '))},
        {65535, 65535, std::numeric_limits<qint32>::max(), QString(40, QChar(0x0451)), QString()}};
    const std::vector<ZpzpfiRecord> zpzpfi = {
        {40000, packed(1980, 1, 1), 98, 255, 65535, 0, packed(2107, 12, 31), 12, 12, -0.01},
        {1, packed(2019, 6, 1), 0, 0, 0, 0, PackedDate{}, 0, 5, 1e9}};
    const std::vector<ZpfinRecord> zpfin = {{11, QStringLiteral("Охрана"), -128}, {0, QString(), 127}};
    const QString file =
        writeBase("typed.bas", {payrollTable(kdrkpn), payrollTable(zpzpfi), payrollTable(zpfin)});

    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(file, PayrollOpenConstant, 0);
    QVERIFY(base);
    std::vector<KdrkpnRecord> k;
    readToEnd<KdrkpnRecord>(a, a.openTable(base, "kdrkpn"), [&](const KdrkpnRecord& r) { k.push_back(r); });
    QCOMPARE(k, kdrkpn);
    std::vector<ZpzpfiRecord> z;
    readToEnd<ZpzpfiRecord>(a, a.openTable(base, "zpzpfi"), [&](const ZpzpfiRecord& r) { z.push_back(r); });
    QCOMPARE(z, zpzpfi);
    // An empty PackedDate is stored as the word 0, which is no date. It has to come back as
    // invalid and not as some default day.
    QVERIFY(!z[1].fd1.isValid()); // a date left zero stays a zero word
    std::vector<ZpfinRecord> f;
    readToEnd<ZpfinRecord>(a, a.openTable(base, "zpfin"), [&](const ZpfinRecord& r) { f.push_back(r); });
    QCOMPARE(f, zpfin);
    a.closeBase(base);
}

void TestPayrollBase::descriptionFixturesReadBack() {
    const QString payrollJson = QFINDTESTDATA("data/payroll/pbase.json");
    const QString referenceJson = QFINDTESTDATA("data/payroll/refbase.json");
    // QFINDTESTDATA returns an empty string when a file is not found. Without this check the
    // descriptions would be read as empty, and the failure would appear later as a parsing error.
    QVERIFY(!payrollJson.isEmpty() && !referenceJson.isEmpty());
    const QString payroll = writeBase("pbase01.bas", parsePayrollBaseDescription(readFile(payrollJson)));
    const QString reference = writeBase("refbase2.bas", parsePayrollBaseDescription(readFile(referenceJson)));

    PayrollFileAdapter a;
    // Opens both bases and the tables through the same adapter, each base with its own path and
    // open mode. The loops below then get their handles from bases.table() instead of opening
    // tables by name.
    ImportBases bases(a, {payroll, 0}, {reference, 0});

    std::vector<KdrkpnRecord> k;
    readToEnd<KdrkpnRecord>(a, bases.table(ImportTable::Kdrkpn),
                            [&](const KdrkpnRecord& r) { k.push_back(r); });
    QCOMPARE(k.size(), size_t(3));
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments. The expected name ends in three blanks, which must pass through description,
    // writer and reader unchanged.
    QCOMPARE(k[1], (KdrkpnRecord{40000, 1, 1234, QStringLiteral("Ёлкина А.В."),
                                 QStringLiteral("Ёлкина Анна Викторовна   ")}));

    std::vector<ZpzpRecord> zp;
    readToEnd<ZpzpRecord>(a, bases.table(ImportTable::Zpzp), [&](const ZpzpRecord& r) { zp.push_back(r); });
    QCOMPARE(zp.size(), size_t(2));
    QCOMPARE(zp[0], (ZpzpRecord{40000, packed(2019, 6, 1), 1, 2, 300, 0, packed(2019, 6, 30), 12, 15000.5}));
    QCOMPARE(zp[1].kod, quint8(99));
    QCOMPARE(zp[1].summa, -120.25);

    std::vector<ZpzpfiRecord> zf;
    readToEnd<ZpzpfiRecord>(a, bases.table(ImportTable::Zpzpfi),
                            [&](const ZpzpfiRecord& r) { zf.push_back(r); });
    QCOMPARE(zf.size(), size_t(1));
    QCOMPARE(zf[0].source, quint8(5));
    QCOMPARE(zf[0].summa, 7000.0);

    std::vector<ZpmtRecord> mt;
    readToEnd<ZpmtRecord>(a, bases.table(ImportTable::Zpmt), [&](const ZpmtRecord& r) { mt.push_back(r); });
    QCOMPARE(mt, (std::vector<ZpmtRecord>{{40000, packed(2019, 6, 1), 4, 16550}}));
    std::vector<ZpmtpRecord> mtp;
    readToEnd<ZpmtpRecord>(a, bases.table(ImportTable::Zpmtp),
                           [&](const ZpmtpRecord& r) { mtp.push_back(r); });
    QCOMPARE(mtp, (std::vector<ZpmtpRecord>{{packed(2019, 6, 1), 12, 4, -250}}));

    std::vector<ZpfinRecord> fin;
    readToEnd<ZpfinRecord>(a, bases.table(ImportTable::Zpfin),
                           [&](const ZpfinRecord& r) { fin.push_back(r); });
    QCOMPARE(fin.size(), size_t(3));
    QCOMPARE(fin[0], (ZpfinRecord{5, QStringLiteral("Уборка помещений"), 4}));
    QCOMPARE(fin[1].prb, qint8(-1));
    std::vector<ZpkdRecord> kd;
    readToEnd<ZpkdRecord>(a, bases.table(ImportTable::Zpkd), [&](const ZpkdRecord& r) { kd.push_back(r); });
    QCOMPARE(kd,
             (std::vector<ZpkdRecord>{{12, QStringLiteral("Бухгалтер")}, {7, QStringLiteral("Уборщица")}}));

    const auto zpls = lookupZpls(a, bases.table(ImportTable::Zpls), 40000, ymd(2019, 6, 1));
    QVERIFY(zpls);
    QCOMPARE(zpls->kd, quint16(300)); // the first of the two records with this key
    QCOMPARE(zpls->kind, quint8(202));
    bases.close();
    // Works from the path and opens the base for itself, so it does not need the bases that were
    // closed just before.
    QCOMPARE(readActualityDate(a, payroll, 0), ymd(2019, 6, 1));
}

void TestPayrollBase::descriptionDefaultsAndOverrides() {
    // The first table overrides both lengths, 90 instead of 86 and no key instead of 4. The second
    // has a member "comment", which is accepted, and an empty record. The third has neither
    // records nor lengths, so it takes everything from its layout.
    const QByteArray json = R"({"tables": [
        {"name": "zpls", "length": 90, "key": 0, "records": [{"kp": 7}]},
        {"name": "kdrkpn", "comment": "names", "records": [
            {"sname": "ABCDEFGHIJKLMNOPQRSTUVWXYZабвгдежзийклмн"}, {}]},
        {"name": "zpfin"}
    ]})";
    const std::vector<PayrollTableData> tables = parsePayrollBaseDescription(json);
    QCOMPARE(tables.size(), size_t(3));
    QCOMPARE(tables[0].recordLength, 90u);
    QCOMPARE(tables[0].keyLength, 0u);
    // Only kp is given: 7 is stored as 00 07 at offset 0, and the other 88 bytes stay zero,
    // including the four beyond the layout.
    QCOMPARE(tables[0].records[0], recordOf({{0, hex("0007")}}, 90));
    QCOMPARE(tables[1].recordLength, 209u);
    QCOMPARE(tables[1].keyLength, 0u);
    // A text of the field's full width has no terminator, and reads back whole.
    QCOMPARE(decodeRecord<KdrkpnRecord>(tables[1].records[0]).sname,
             QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZабвгдежзийклмн"));
    QCOMPARE(tables[1].records[1], QByteArray(209, '\0'));
    QCOMPARE(tables[2].records.size(), size_t(0));
    QCOMPARE(tables[2].recordLength, 31u);
    // Keyed tables keep their key length by default.
    QCOMPARE(parsePayrollBaseDescription(R"({"tables": [{"name": "zplsfi"}]})")[0].keyLength, 5u);
    // "key" has two meanings that must not be confused: on a table it is the key length, inside a
    // spuu record it is the field, here 85 = 0x55. The table gives no length of its own, so the 1
    // of the layout holds.
    QCOMPARE(parsePayrollBaseDescription(R"({"tables": [{"name": "spuu", "records": [{"key": 85}]}]})")[0]
                 .keyLength,
             1u);
}

void TestPayrollBase::descriptionRefused_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    // Puts the tested fields into the second record, behind a valid first one, so that the message
    // has to count the records correctly. Records are numbered from 1.
    const auto kdrkpn = [](const char* fields) {
        return QByteArray(R"({"tables": [{"name": "kdrkpn", "records": [{"kp": 1}, {)") + fields + "}]}]}";
    };
    const auto zpzp = [](const char* fields) {
        return QByteArray(R"({"tables": [{"name": "zpzp", "records": [{)") + fields + "}]}]}";
    };
    QTest::newRow("not JSON") << QByteArray("{\"tables\": [") << "не прочитано";
    QTest::newRow("an array") << QByteArray("[]") << "нужен объект";
    QTest::newRow("no tables") << QByteArray("{}") << "непустой массив \"tables\"";
    QTest::newRow("empty tables") << QByteArray(R"({"tables": []})") << "непустой массив \"tables\"";
    // A misspelled member must be an error. If it were skipped, the author of a description would
    // get a base that silently lacks part of what was written.
    QTest::newRow("unknown member") << QByteArray(R"({"tables": [{"name": "zpkd"}], "tabels": 1})")
                                    << "неизвестный элемент \"tabels\"";
    QTest::newRow("table not an object")
        << QByteArray(R"({"tables": ["zpkd"]})") << "Таблица №1: нужен объект";
    QTest::newRow("table without a name")
        << QByteArray(R"({"tables": [{"records": []}]})") << "не указано имя";
    QTest::newRow("unknown table") << QByteArray(R"({"tables": [{"name": "zpkd"}, {"name": "zpzz"}]})")
                                   << "Таблица №2: неизвестная таблица \"zpzz\"";
    QTest::newRow("upper-case table")
        << QByteArray(R"({"tables": [{"name": "ZPKD"}]})") << "неизвестная таблица";
    QTest::newRow("table twice") << QByteArray(R"({"tables": [{"name": "zpkd"}, {"name": "zpkd"}]})")
                                 << "Таблица zpkd: указана дважды";
    QTest::newRow("unknown table member")
        << QByteArray(R"({"tables": [{"name": "zpkd", "lenght": 50}]})") << "неизвестный элемент \"lenght\"";
    QTest::newRow("length below the layout") << QByteArray(R"({"tables": [{"name": "zpkd", "length": 41}]})")
                                             << "длина записи (\"length\", не меньше 42)";
    QTest::newRow("length above 65535")
        << QByteArray(R"({"tables": [{"name": "zpkd", "length": 65536}]})") << "значение 65536 вне 42..65535";
    // The upper bound of the key is the record length of the same table, 42 here, so the length
    // has to be settled before the key is checked.
    QTest::newRow("key past the record") << QByteArray(R"({"tables": [{"name": "zpkd", "key": 43}]})")
                                         << "длина ключа (\"key\"): значение 43 вне 0..42";
    QTest::newRow("records not an array")
        << QByteArray(R"({"tables": [{"name": "zpkd", "records": {}}]})") << "должен быть массивом";
    QTest::newRow("record not an object")
        << QByteArray(R"({"tables": [{"name": "zpkd", "records": [1]}]})") << "запись 1: нужен объект";
    QTest::newRow("unknown field") << kdrkpn(R"("kp": 2, "name": "x")")
                                   << "Таблица kdrkpn, запись 2: неизвестное поле \"name\"";
    QTest::newRow("word above 65535")
        << kdrkpn(R"("kp": 65536)") << "Таблица kdrkpn, запись 2, поле kp: значение 65536 вне 0..65535";
    QTest::newRow("negative word") << kdrkpn(R"("owner": -1)") << "поле owner: значение -1 вне 0..65535";
    QTest::newRow("fraction") << kdrkpn(R"("kp": 1.5)") << "поле kp: нужно целое число, а не 1.5";
    QTest::newRow("number as text") << kdrkpn(R"("kp": "12")") << "поле kp: нужно целое число";
    // 2147483648 is 2^31, one above the largest 32-bit signed value. The number has to be checked
    // against the range before it is narrowed, or it would turn negative.
    QTest::newRow("long too large") << kdrkpn(R"("tn": 2147483648)")
                                    << "поле tn: значение 2147483648 вне -2147483648..2147483647";
    QTest::newRow("text too long") << kdrkpn(R"("sname": "12345678901234567890123456789012345678901")")
                                   << "поле sname: текст длиннее поля (41 знаков при ширине 40)";
    QTest::newRow("text not in code page 866")
        << kdrkpn(R"("fname": "Цена 5 €")") << "поле fname: текст содержит знак";
    QTest::newRow("number for a text") << kdrkpn(R"("sname": 5)") << "поле sname: нужна строка";
    QTest::newRow("signed byte 128") << QByteArray(
                                            R"({"tables": [{"name": "zpfin", "records": [{"prb": 128}]}]})")
                                     << "поле prb: значение 128 вне -128..127";
    QTest::newRow("byte 256") << zpzp(R"("kod": 256)") << "поле kod: значение 256 вне 0..255";
    QTest::newRow("no such day") << zpzp(R"("fd": "2019-02-30")") << "поле fd: нужна дата";
    QTest::newRow("date in another form") << zpzp(R"("fd": "01.06.2019")") << "поле fd: нужна дата";
    QTest::newRow("date as number") << zpzp(R"("fd": 20190601)") << "поле fd: нужна дата";
    // Packing would wrap this date to 2107 without a complaint, so the description checks the
    // range itself and names the limits in its message.
    QTest::newRow("date before 1980")
        << zpzp(R"("fd1": "1979-12-31")") << "поле fd1: дата 1979-12-31 вне 1980-01-01..2107-12-31";
    QTest::newRow("date after 2107") << zpzp(R"("fd": "2108-01-01")") << "поле fd: дата 2108-01-01 вне";
    QTest::newRow("amount as text") << zpzp(R"("summa": "10")") << "поле summa: нужно число";
}

void TestPayrollBase::descriptionRefused() {
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    try {
        parsePayrollBaseDescription(json);
        QFAIL("accepted");
    } catch (const KovError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        // The text is shown as a single line by kovctl, so messages of the JSON parser and the
        // encoder must not bring line breaks with them.
        QVERIFY2(!e.text().contains(QLatin1Char('\n')), qPrintable(e.text()));
    }
}

// --- Routines the imports share ---

void TestPayrollBase::actualityDate_data() {
    QTest::addColumn<QString>("base"); // file name, "" for a path that names nothing
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("failure");
    // The first record has another key and a later date. Taking the first record or the latest
    // date would give 1 January 2020; only a search for key 0x55 gives 1 June 2019.
    writeBase("act-june.bas",
              {payrollTable<SpuuRecord>({{0x56, packed(2020, 1, 1)}, {0x55, packed(2019, 6, 1)}})});
    writeBase("act-no-u.bas", {payrollTable<SpuuRecord>({{0x56, packed(2020, 1, 1)}})});
    writeBase("act-empty.bas", {payrollTable<SpuuRecord>({})});
    writeBase("act-no-spuu.bas", {payrollTable<ZpkdRecord>({{1, QStringLiteral("x")}})});
    writeFile(path(QStringLiteral("act-not-a-base.bas")), "KOVPBAS0");
    QTest::newRow("record U") << "act-june.bas" << ymd(2019, 6, 1) << QString();
    // A missing record is no error: without a record of key 0x55, or with no records at all, the
    // date falls back to 1 January 2019. A missing table, in contrast, is refused with a message.
    QTest::newRow("no record U") << "act-no-u.bas" << ymd(2019, 1, 1) << QString();
    QTest::newRow("spuu empty") << "act-empty.bas" << ymd(2019, 1, 1) << QString();
    QTest::newRow("no table spuu") << "act-no-spuu.bas" << QDate() << "Ошибка открытия таблицы spuu!";
    QTest::newRow("not a base") << "act-not-a-base.bas" << QDate() << "Ошибка открытия базы зарплаты!";
    QTest::newRow("no file") << "" << QDate() << "Ошибка открытия базы зарплаты!";
}

void TestPayrollBase::actualityDate() {
    QFETCH(QString, base);
    QFETCH(QDate, date);
    QFETCH(QString, failure);
    RecordingAdapter a;
    QDate read;
    // refusalOf runs the call and returns the message of a refusal, or an empty text. After a
    // refusal the assignment has not happened, so read is still the invalid date that those rows
    // expect.
    QCOMPARE(refusalOf([&] {
                 read = readActualityDate(a, path(base.isEmpty() ? QStringLiteral("none.bas") : base), 32);
             }),
             failure);
    QCOMPARE(read, date);
    // The open has to pass on the constant 32000 and the mode it was given. Rows that expect a
    // refusal are exempt, since their open may fail.
    QVERIFY(a.calls.value(0).endsWith(QStringLiteral(" 32000 32 -> ok")) || !failure.isEmpty());
    QVERIFY2(a.open.empty(), qPrintable(a.calls.join(" | ")));
}

void TestPayrollBase::actualityDateThatDoesNotDecode() {
    const QString file = writeBase("act-zero.bas", {payrollTable<SpuuRecord>({{0x55, PackedDate{}}})});
    RecordingAdapter a;
    // Key 0x55 is present but its date is the zero word. This is not treated like a missing
    // record: the error reaches the caller instead of the default date, and the base has to be
    // closed on the way out.
    QVERIFY_THROWS_EXCEPTION(PayrollDateError, readActualityDate(a, file, 0));
    QVERIFY2(a.open.empty(), qPrintable(a.calls.join(" | ")));
}

namespace {
// The payroll and reference bases of an import with every table, less the one named.
std::pair<std::vector<PayrollTableData>, std::vector<PayrollTableData>>
importTables(const QByteArray& without) {
    // Divides the layouts between the two bases by the base each names. The tables get their
    // correct lengths but no records, as the tests using them look only at what opens. An empty
    // argument matches no name, so nothing is left out.
    std::vector<PayrollTableData> payroll, reference;
    for (const TableLayout& l : payrollTableLayouts()) {
        if (without == l.name)
            continue;
        PayrollTableData t{l.name, quint32(l.length), quint32(l.keyLength), {}};
        (l.base == PayrollBase::Payroll ? payroll : reference).push_back(t);
    }
    // A base needs a table: a stray one stands in when all of a base's tables are left out.
    for (auto* tables : {&payroll, &reference})
        if (tables->empty())
            tables->push_back({"other", 1, 0, {}});
    return {payroll, reference};
}

// The message with which opening the bases of an import is refused; empty when they opened.
QString openingFailure(PayrollBaseAdapter& adapter, const BaseLocation& payroll,
                       const BaseLocation& reference) {
    // Only KovError is turned into a text; any other exception leaves the helper and fails the
    // test that called it.
    try {
        ImportBases bases(adapter, payroll, reference);
    } catch (const KovError& e) {
        return e.text();
    }
    return {};
}
} // namespace

void TestPayrollBase::importBasesOpenTheTenTables() {
    const auto [payroll, reference] = importTables({});
    const QString p = writeBase("imp-p.bas", payroll);
    const QString r = writeBase("imp-r.bas", reference);
    RecordingAdapter a;
    {
        ImportBases bases(a, {p, 32}, {r, 0});
        for (int t = 0; t < ImportTableCount; ++t)
            QVERIFY(bases.table(ImportTable(t)) != 0);
        bases.close();
        // The second call must do nothing. The block then ends before the log is compared, so any
        // close made while the object is destroyed would show there too; each base may appear
        // once.
        bases.close();
    }
    // Both bases are opened before the first table. The tables then follow the order of the
    // layouts, not of the bases, which is why kdrkpn from the payroll base stands between the two
    // tables of the reference base.
    const QStringList expected = {
        "openBase imp-p.bas 32000 32 -> ok",
        "openBase imp-r.bas 32000 0 -> ok",
        "openTable imp-p.bas spuu -> ok",
        "openTable imp-p.bas zpzpfi -> ok",
        "openTable imp-p.bas zpzp -> ok",
        "openTable imp-p.bas zpmt -> ok",
        "openTable imp-p.bas zpmtp -> ok",
        "openTable imp-p.bas zpls -> ok",
        "openTable imp-p.bas zplsfi -> ok",
        "openTable imp-r.bas zpfin -> ok",
        "openTable imp-p.bas kdrkpn -> ok",
        "openTable imp-r.bas zpkd -> ok",
        "closeBase imp-p.bas",
        "closeBase imp-r.bas",
    };
    QCOMPARE(a.calls, expected);
}

void TestPayrollBase::importBasesFailOnAMissingTable_data() {
    QTest::addColumn<QByteArray>("missing");
    for (const TableLayout& l : payrollTableLayouts())
        QTest::newRow(l.name) << QByteArray(l.name);
}

void TestPayrollBase::importBasesFailOnAMissingTable() {
    QFETCH(QByteArray, missing);
    const auto [payroll, reference] = importTables(missing);
    const QString p = writeBase("miss-p.bas", payroll);
    const QString r = writeBase("miss-r.bas", reference);
    RecordingAdapter a;
    QCOMPARE(openingFailure(a, {p, 0}, {r, 0}),
             QStringLiteral("Ошибка открытия таблицы %1!").arg(QString::fromLatin1(missing)));
    // Both bases closed before the message is shown, and no table opened after the missing one.
    QVERIFY2(a.open.empty(), qPrintable(a.calls.join(" | ")));
    QVERIFY(a.calls.last().startsWith(QStringLiteral("closeBase")));
    // The last two entries are the closing of the two bases, so the third from the end is the last
    // attempt to open a table. In an entry such as "openTable miss-p.bas zpls -> 0" the part with
    // index 2 is the table name.
    QCOMPARE(a.calls[a.calls.size() - 3].section(' ', 2, 2), QString::fromLatin1(missing));
}

void TestPayrollBase::importBasesFailOnABase_data() {
    QTest::addColumn<bool>("payrollThere");
    QTest::addColumn<bool>("referenceThere");
    QTest::addColumn<QString>("failure");
    QTest::newRow("payroll base missing") << false << true << "Ошибка открытия базы зарплаты!";
    QTest::newRow("reference base missing") << true << false << "Ошибка открытия базы НСИ!";
    // When both fail, the payroll base is reported first, although both opens have been tried.
    QTest::newRow("both missing") << false << false << "Ошибка открытия базы зарплаты!";
}

void TestPayrollBase::importBasesFailOnABase() {
    QFETCH(bool, payrollThere);
    QFETCH(bool, referenceThere);
    QFETCH(QString, failure);
    const auto [payroll, reference] = importTables({});
    const QString p = payrollThere ? writeBase("base-p.bas", payroll) : path(QStringLiteral("none-p.bas"));
    const QString r =
        referenceThere ? writeBase("base-r.bas", reference) : path(QStringLiteral("none-r.bas"));
    RecordingAdapter a;
    QCOMPARE(openingFailure(a, {p, 0}, {r, 0}), failure);
    // Both opens are made before either result is looked at; what opened is closed again.
    QCOMPARE(a.calls.value(0).section(' ', 0, 0), QStringLiteral("openBase"));
    QCOMPARE(a.calls.value(1).section(' ', 0, 0), QStringLiteral("openBase"));
    // No table may be opened when a base is missing, not even from the base that did open.
    QCOMPARE(a.calls.filter(QStringLiteral("openTable")), QStringList());
    QVERIFY2(a.open.empty(), qPrintable(a.calls.join(" | ")));
}

void TestPayrollBase::keyedLookups() {
    const QString file =
        writeBase("lookups.bas", {payrollTable<ZplsRecord>({{40000, packed(2019, 6, 1), 300, 0xCB}}),
                                  payrollTable<ZplsfiRecord>({{40000, packed(2019, 6, 1), 4, 11},
                                                              {40000, packed(2019, 6, 1), 5, 12}})});
    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(file, PayrollOpenConstant, 0);
    const PayrollHandle zpls = a.openTable(base, "zpls");
    const PayrollHandle zplsfi = a.openTable(base, "zplsfi");

    // The lookup builds the key from employee and date and returns the decoded record, or nothing.
    // Changing either the month or the employee number by one must give nothing.
    const auto ls = lookupZpls(a, zpls, 40000, ymd(2019, 6, 1));
    QVERIFY(ls);
    QCOMPARE(ls->kd, quint16(300));
    QCOMPARE(ls->kind, quint8(0xCB));
    QVERIFY(!lookupZpls(a, zpls, 40000, ymd(2019, 7, 1)));
    QVERIFY(!lookupZpls(a, zpls, 40001, ymd(2019, 6, 1)));

    // The two records differ only in the fifth key byte, 4 and 5. A search with the four-byte key
    // of zpls would return the first of them, with kd 11, for both.
    const auto fi = lookupZplsfi(a, zplsfi, 40000, ymd(2019, 6, 1), 5);
    QVERIFY(fi);
    QCOMPARE(fi->kd, quint16(12));
    QCOMPARE(lookupZplsfi(a, zplsfi, 40000, ymd(2019, 6, 1), 4)->kd, quint16(11));
    QVERIFY(!lookupZplsfi(a, zplsfi, 40000, ymd(2019, 6, 1), 6));
    // A month before 1980 wraps into another key and simply finds nothing.
    QVERIFY(!lookupZplsfi(a, zplsfi, 40000, ymd(1975, 6, 1), 5));
    a.closeBase(base);
}

void TestPayrollBase::amountsBeyondRangeAreRefused_data() {
    QTest::addColumn<double>("summa");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    // Every ordered comparison with this value is false, so a check that asks only whether the
    // amount is too large would let it through. It has to be refused on purpose.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    // Finite by itself, but two such amounts add up to 3e308, above the largest double of about
    // 1.8e308, so a sum over them would be infinite.
    QTest::newRow("near the largest double") << 1.5e308;
    QTest::newRow("beyond what KOV stores") << -2e15;
}

// An accrual whose amount the database could not sum stops the import by name, never reaches a table.
void TestPayrollBase::amountsBeyondRangeAreRefused() {
    QFETCH(double, summa);
    // The encoder does not limit amounts, which is how the test gets such a value into a record;
    // the check belongs to decoding.
    const QByteArray r =
        encodeRecord(ZpzpRecord{40000, packed(2019, 6, 1), 1, 2, 300, 0, packed(2019, 6, 30), 12, summa});
    try {
        decodeRecord<ZpzpRecord>(r);
        QFAIL("the amount was decoded");
    } catch (const KovError& e) {
        QVERIFY2(
            e.text().startsWith(QStringLiteral("Таблица zpzp, поле summa: число вне допустимого диапазона")),
            qPrintable(e.text()));
    }
    // 1e15 is still accepted while -2e15 is not, which shows that large amounts pass as long as
    // they stay within the limit.
    QCOMPARE(decodeRecord<ZpzpRecord>(encodeRecord(ZpzpRecord{40000, packed(2019, 6, 1), 1, 2, 300, 0,
                                                              packed(2019, 6, 30), 12, 1e15}))
                 .summa,
             1e15);
}

// --- kovctl payroll-pack ---

void TestPayrollBase::kovctlPayrollPack() {
    const QString description = QFINDTESTDATA("data/payroll/refbase.json");
    const QString out = path(QStringLiteral("packed-refbase2.bas"));
    const KovctlResult r = runKovctl({}, {QStringLiteral("payroll-pack"), description, out}, {}, dir_.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // One line of output with the totals: two tables, three records of zpfin and two of zpkd, the
    // same numbers that descriptionFixturesReadBack finds in this description.
    QCOMPARE(r.out.size(), 1);
    QVERIFY2(r.out[0].startsWith(QStringLiteral("written ")) &&
                 r.out[0].endsWith(QStringLiteral("(2 tables, 5 records)")),
             qPrintable(r.out[0]));

    PayrollFileAdapter a;
    const PayrollHandle base = a.openBase(out, PayrollOpenConstant, 0);
    QVERIFY2(base, qPrintable(a.lastError()));
    std::vector<ZpkdRecord> kd;
    readToEnd<ZpkdRecord>(a, a.openTable(base, "zpkd"), [&](const ZpkdRecord& rec) { kd.push_back(rec); });
    QCOMPARE(kd,
             (std::vector<ZpkdRecord>{{12, QStringLiteral("Бухгалтер")}, {7, QStringLiteral("Уборщица")}}));
    a.closeBase(base);
    // The file is exactly what the writer makes of the description.
    QCOMPARE(readFile(out), PayrollBaseWriter::toBytes(parsePayrollBaseDescription(readFile(description))));
}

void TestPayrollBase::kovctlPayrollPackRefusesADescription() {
    const QString description =
        writeFile(path(QStringLiteral("bad-description.json")),
                  R"({"tables": [{"name": "zpkd", "records": [{"kd": 1}, {"kd": 70000}]}]})");
    const QString out = path(QStringLiteral("refused-out.bas"));
    KovctlResult r = runKovctl({}, {QStringLiteral("payroll-pack"), description, out}, {}, dir_.path());
    QCOMPARE(r.exitCode, 1);
    // The message comes out exactly as the description parser words it, with table, record and
    // field. The first record is valid, so the number 2 also shows that the count starts at 1.
    QCOMPARE(r.err.trimmed(), QStringLiteral("Таблица zpkd, запись 2, поле kd: значение 70000 вне 0..65535"));
    QVERIFY(!QFile::exists(out));

    // A base already there stays as it was.
    const QString existing = writeBase("existing.bas", smallBase());
    const QByteArray before = readFile(existing);
    r = runKovctl({}, {QStringLiteral("payroll-pack"), description, existing}, {}, dir_.path());
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(readFile(existing), before);

    // A description that is not there, and a missing argument.
    r = runKovctl({}, {QStringLiteral("payroll-pack"), path(QStringLiteral("none.json")), out}, {},
                  dir_.path());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("none.json")), qPrintable(r.err));
    r = runKovctl({}, {QStringLiteral("payroll-pack"), description}, {}, dir_.path());
    // Exit code 2 stands for a wrong command line and 1 for a command that was understood but
    // failed. Scripts can tell the two apart.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("usage: kovctl payroll-pack BASE.json OUT.bas")),
             qPrintable(r.err));
    QVERIFY(!QFile::exists(out));
}

// The base already there stays whole, and the failure is one line: never "written" over an empty file.
void TestPayrollBase::kovctlPayrollPackOnAFullDisk() {
    FullDisk disk;
    // The test needs a small volume it can fill. Where that cannot be set up, it is skipped with
    // the reason and not counted as a failure.
    if (!disk.available())
        QSKIP(qPrintable(disk.skipReason()));
    const QString description = QFINDTESTDATA("data/payroll/refbase.json");
    const QString out = disk.filePath(QStringLiteral("refbase2.bas"));
    const QByteArray before = "an earlier base";
    {
        QFile f(out);
        // The file has to be on the disk before the disk is filled. The enclosing block destroys
        // f, which flushes and closes it, ahead of the call to fill().
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(before) == before.size());
    }
    QVERIFY(disk.fill());
    const KovctlResult r = runKovctl({}, {QStringLiteral("payroll-pack"), description, out}, {}, dir_.path());
    QCOMPARE(r.exitCode, 1);
    // Nothing may be printed on standard output: the line "written" has to wait until the data has
    // really reached the disk, which a full disk may reveal only on flushing.
    QCOMPARE(r.out, QStringList{});
    QCOMPARE(r.err.trimmed(), QStringLiteral("Диск заполнен: %1 не записан, прежний файл сохранен").arg(out));
    QCOMPARE(readFile(out), before);
}

void TestPayrollBase::kovctlPayrollPackRefusesATargetThatIsNoFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << QStringLiteral("pipe");
    QTest::newRow("device") << QStringLiteral("device");
}

// Replaced by a regular file, a device node or a pipe would be gone; writing into it is no base either.
void TestPayrollBase::kovctlPayrollPackRefusesATargetThatIsNoFile() {
    QFETCH(QString, kind);
    const QString description = QFINDTESTDATA("data/payroll/refbase.json");
    // Each kind gets a name of its own, since creating a node fails when the name already exists.
    const QString out = path(QStringLiteral("node-") + kind);
    const QByteArray name = QFile::encodeName(out);
    if (kind == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0) { // as /dev/full
        QSKIP("making a device node needs root");
    }
    const KovctlResult r = runKovctl({}, {QStringLiteral("payroll-pack"), description, out}, {}, dir_.path());
    // A plain write-only open of the pipe would wait for a reader, and there is none. Ending with
    // code 1 therefore also shows that the kind of target is examined before it is opened that
    // way.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("не обычный файл")), qPrintable(r.err));
    struct stat st;
    // lstat looks at the entry itself without following links, so it shows whether the node is
    // still in place and still of the same kind after the refusal.
    QVERIFY(::lstat(name.constData(), &st) == 0);
    QVERIFY(kind == QLatin1String("pipe") ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
}

// Runs the tests on a core application, without a display. The .moc file included after it holds
// the generated code for the Q_OBJECT class, which is needed here because the class is defined in
// a source file and not in a header.
QTEST_GUILESS_MAIN(TestPayrollBase)
#include "test_payroll_base.moc"
