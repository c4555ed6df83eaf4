// The workbook writer and reader: what is written is read back with its formats, the reader copes with
// workbooks of other producers, and broken or wrong files get a clear message.
#include "HandMadeWorkbooks.h"
#include "WorkbookSnapshot.h"

#include "engine/core/Db.h"
#include "engine/io/WorkbookModel.h"
#include "engine/io/WorkbookReader.h"
#include "engine/io/WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A sample file under tests/data.
QString fixture(const QString& name) {
    // QFINDTESTDATA looks the file up near the test's sources and build folder and gives an empty
    // string when it finds nothing. Stopping the whole run then keeps an absent sample from
    // looking like a fault of the reader.
    const QString path = QFINDTESTDATA(QStringLiteral("data/") + name);
    if (path.isEmpty())
        qFatal("no test data %s", qPrintable(name));
    return path;
}

// Aborts on an unreadable file instead of returning an empty array: empty bytes are themselves a
// case in badFiles, so a silent failure here could be taken for input.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// A workbook written by hand the way other producers write: prefixed elements, an absolute relationship
// target, sheets listed in another order than their files, rich text with phonetic hints, escaped
// characters, cells without addresses, formula results, an error value and inline rich text.
Parts handMadeParts() {
    // Binds the prefixes x and r, which the workbook and sheet parts below use on their elements
    // and on r:id. A reader that looked for the literal name "sheet" instead of resolving the
    // prefix would find nothing.
    const QByteArray ns = "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // Common beginning of the relationship types; the parts below append officeDocument, worksheet
    // or sharedStrings to it.
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The sheet list leads to the files through r:id: "Первый" is rId7, which is sheet2.xml, and
    // "Данные" is rId3, which is sheet1.xml. Tests that replace sheet1.xml therefore change the
    // second sheet, index 1. Shared strings by index: 0 is rich text giving "Жирный текст", 1
    // holds an escaped line break, 2 an escaped escape that reads as "_x0041_", 3 is empty. The
    // first row and its three cells carry no address, so they must come out as A1, B1 and C1.
    return {
        {QStringLiteral("[Content_Types].xml"),
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {QStringLiteral("_rels/.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
             rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<x:workbook " + ns +
             "><x:sheets><x:sheet name=\"Первый\" sheetId=\"1\" r:id=\"rId7\"/>"
             "<x:sheet name=\"Данные\" sheetId=\"2\" r:id=\"rId3\"/></x:sheets></x:workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId3\" Type=\"" +
             rel +
             "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId7\" Type=\"" +
             rel +
             "worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
             "<Relationship Id=\"rId9\" Type=\"" +
             rel + "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {QStringLiteral("xl/sharedStrings.xml"),
         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<si><r><rPr><b/></rPr><t>Жир</t></r><r><t xml:space=\"preserve\">ный текст</t></r>"
         "<rPh sb=\"0\" eb=\"1\"><t>ふり</t></rPh></si>"
         "<si><t>Строка_x000A_вторая</t></si><si><t>_x005F_x0041_</t></si><si><t></t></si></sst>"},
        {QStringLiteral("xl/worksheets/sheet2.xml"),
         "<x:worksheet " + ns +
             "><x:sheetData>"
             "<x:row><x:c t=\"s\"><x:v>0</x:v></x:c><x:c><x:v>2.5</x:v></x:c><x:c "
             "t=\"b\"><x:v>0</x:v></x:c></x:row>"
             "<x:row r=\"5\"><x:c r=\"C5\" t=\"str\"><x:f>A1&amp;\"!\"</x:f><x:v>итог!</x:v></x:c>"
             "<x:c r=\"D5\" t=\"e\"><x:v>#DIV/0!</x:v></x:c>"
             "<x:c r=\"E5\" t=\"inlineStr\"><x:is><x:r><x:t>в "
             "</x:t></x:r><x:r><x:t>строке</x:t></x:r></x:is></x:c>"
             "<x:c r=\"F5\" s=\"3\"/><x:c r=\"G5\" t=\"s\"><x:v>1</x:v></x:c><x:c r=\"H5\" "
             "t=\"s\"><x:v>2</x:v></x:c>"
             "<x:c r=\"I5\" t=\"s\"><x:v>3</x:v></x:c></x:row>"
             "</x:sheetData></x:worksheet>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<x:worksheet " + ns +
             "><x:sheetData><x:row r=\"10\"><x:c r=\"AA10\"><x:v>-1.5E+3</x:v></x:c></x:row>"
             "</x:sheetData></x:worksheet>"},
    };
}

// Takes the parts by value, so the caller's list stays as it was. A name that matches no part
// changes nothing and raises no error; it must be spelled exactly as in handMadeParts.
Parts replacedPart(Parts parts, const QString& name, const QByteArray& data) {
    for (auto& p : parts)
        if (p.first == name)
            p.second = data;
    return parts;
}

// `share` is a fraction of the file from 0 to 1, and the product is cut down to whole bytes: half
// of a file of 1001 bytes is its first 500.
QByteArray fixtureTruncatedTo(const char* name, double share) {
    const QByteArray whole = fileBytes(fixture(QStringLiteral("workbooks/") + QLatin1String(name)));
    return whole.left(qsizetype(whole.size() * share));
}

// The same package with every part name written with backslashes, as some Windows tools write them.
Parts withBackslashes(Parts parts) {
    // Changes the entry names alone. The targets inside the relationship parts keep their forward
    // slashes, so the reader has to bring the two spellings together to find a part.
    for (auto& p : parts)
        p.first.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return parts;
}

// The hand-made .xls: what FreeXL reads (texts) and what the reader takes from the records itself
// (formula results, booleans and errors, numbers in every form, a number formatted as a date).
QByteArray handMadeBinaryBytes() {
    // A formula text result long enough to go on in a Continue record, in two-byte characters there.
    const QByteArray continuedText = biff::formulaSpecial(6, 1, 0, 0) +
                                     biff::record(0x0207, QByteArray::fromHex("060000") + "abc") +
                                     biff::record(0x003C, QByteArray::fromHex("01160438044004"));
    // The packed numbers keep flags in their two lowest bits: 2 marks a whole number, 1 a value in
    // hundredths. So (211 << 2) | 2 is 211, (12345 << 2) | 3 is 123.45, and 0x3FE00000 with
    // neither flag is the upper half of the double 0.5. The special formula results of row 5 are a
    // boolean, an error or an empty text. In continuedText the String record announces six
    // characters but holds "abc"; the other three arrive in the Continue record, giving "abcЖир".
    // Row 7 stays empty for the absent cell.
    const QByteArray first =
        biff::label(1, 1, QStringLiteral("Оплата труда")) +
        biff::label(1, 2, QStringLiteral("  с пробелами ")) + biff::number(2, 1, 1234.56) +
        biff::number(2, 2, 43525.75, 1) + biff::rk(2, 3, (211 << 2) | 2) + biff::rk(2, 4, (12345 << 2) | 3) +
        biff::rk(2, 5, 0x3FE00000) + biff::mulRk(3, 1, {(1 << 2) | 2, (2 << 2) | 2, quint32(-3 * 4) | 2}) +
        biff::boolErr(4, 1, 1, false) + biff::boolErr(4, 2, 0, false) + biff::boolErr(4, 3, 0x07, true) +
        biff::formulaNumber(5, 1, -60.5) + biff::formulaSpecial(5, 2, 1, 1) +
        biff::formulaSpecial(5, 3, 1, 0) + biff::formulaSpecial(5, 4, 2, 0x2A) +
        biff::formulaSpecial(5, 5, 3, 0) + biff::formulaText(5, 6, QStringLiteral("итог")) + continuedText +
        biff::labelSst(8, 1, 0) + biff::labelSst(8, 2, 1);
    // Its number lies at row 3, column 3, where the first sheet holds -3, so values taken from the
    // wrong sheet would show.
    const QByteArray second = biff::label(1, 1, QStringLiteral("на втором листе")) + biff::number(3, 3, 42);
    // The cells of row 8 refer to these strings by position, 0 and 1; reordering them would break
    // the expectations in handMadeBinaryWorkbook_data.
    const QByteArray strings = biff::sharedStrings(
        {QStringLiteral("Общая строка"), QStringLiteral("Длинная строка через продолжение")}, 8);
    return compoundFile(
        {{QStringLiteral("Workbook"),
          biff::workbookStream({{QStringLiteral("Данные"), first}, {QStringLiteral("Второй"), second}},
                               strings)}});
}

// An .xls whose shared string claims more characters than its record and the next one hold.
QByteArray overlongSharedString() {
    // The head gives one string of 0x07D0 = 2000 characters, flagged as two bytes each. The 20
    // bytes here hold ten of them and the 20 bytes of the Continue record ten more, so a reader
    // trusting the count would run 1980 characters past the data.
    QByteArray table = QByteArray::fromHex("0100000001000000"
                                           "d00701") +
                       QByteArray(20, 'x');
    // One cell refers to string 0, so the sheet itself is ordinary and the string table is the
    // part at fault.
    const QByteArray sheet = biff::labelSst(1, 1, 0);
    return compoundFile({{QStringLiteral("Workbook"),
                          biff::workbookStream({{QStringLiteral("Лист1"), sheet}},
                                               biff::record(0x00FC, table) +
                                                   biff::record(0x003C, "\x01" + QByteArray(20, 'y')))}});
}

// A BIFF stream changed by `change` at the payload of its first record of `type`.
QByteArray patched(QByteArray stream, quint16 type, const std::function<void(char*, qsizetype)>& change) {
    // A record is a two-byte type and a two-byte length, both little-endian, then the payload. The
    // condition leaves room for a whole head, so the two reads below stay inside the stream.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 t = qFromLittleEndian<quint16>(stream.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        if (t == type) {
            // The callback edits the payload in place and gets its length; it can't make the
            // record longer or shorter, so the offsets of whatever follows still hold. Later
            // records of the same type are left alone.
            change(stream.data() + at + 4, length);
            return stream;
        }
        // Four bytes of head plus the payload lead to the next record.
        at += 4 + length;
    }
    // Reached when the stream holds no such record. qFatal doesn't return, so a test never goes on
    // with an unchanged stream that it believes damaged.
    qFatal("no record 0x%04x", type);
}

// A password-protected .xls: a FilePass record after the first BOF, and every payload after it
// encrypted (only the record heads, the BOF records and the sheets' offsets stay readable).
QByteArray encryptedBinaryWorkbook() {
    // The length 6 is given because the literal contains zero bytes: without it the array would
    // end before the first of them.
    QByteArray filePass("\x01\x00\x01\x00\x01\x00", 6);
    filePass.append(QByteArray(48, '\x5A'));
    QByteArray stream = biff::workbookStream(
        {{QStringLiteral("Лист1"), biff::label(1, 1, QStringLiteral("секрет")) + biff::number(2, 1, 7)}},
        biff::record(0x002F, filePass));
    // Becomes true after the FilePass record has been passed, so that record and what stands
    // before it stay in plain form.
    bool encrypted = false;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = qFromLittleEndian<quint16>(stream.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        // Payload bytes are XORed with a constant, which leaves lengths and positions as they
        // were. BOF records (0x0809) are skipped whole, and in the sheet list records (0x0085) the
        // first four bytes, the sheet's offset, are spared: a reader can still walk the stream and
        // find the sheets but can't make sense of their contents.
        if (encrypted && type != 0x0809)
            for (qsizetype i = type == 0x0085 ? 4 : 0; i < length; ++i)
                stream[at + 4 + i] = char(stream[at + 4 + i] ^ 0xA7);
        // Has to follow the XOR above. Set earlier, the flag would also scramble the FilePass
        // payload, by which the encryption is recognised.
        encrypted = encrypted || type == 0x002F;
        at += 4 + length;
    }
    return compoundFile({{QStringLiteral("Workbook"), stream}});
}

// Every cell of every sheet as "Sheet!A1=value", to compare two readings of one workbook.
QStringList allCells(const WorkbookReader& reader) {
    // The type name is part of each entry, so the number 1 and the text "1" give different lines,
    // as do false and 0. Cells that have a format but no value are left out.
    QStringList out;
    for (int i = 0; i < reader.sheetNames().size(); ++i) {
        // Kept in a local so that the sheet lives as long as the loop over its cells.
        const SheetValues sheet = reader.sheet(i);
        // The four pieces go into one arg() call, which replaces its placeholders in a single
        // pass. With chained calls, a cell text containing "%4" would itself be filled in.
        for (const auto& [at, cell] : sheet.cells())
            if (cell.value.isValid())
                out << QStringLiteral("%1!%2=%3:%4")
                           .arg(sheet.name(), cellName(at.first, at.second), cell.value.typeName(),
                                cell.value.toString());
    }
    return out;
}

QByteArray fixtureWithChangedBytes() {
    // Sixteen bytes from the middle on are inverted. Inverting changes a byte whatever its value,
    // and the length stays the same, so the package's directory still points to the right places.
    QByteArray bytes = fileBytes(fixture(QStringLiteral("workbooks/mixed-libreoffice.xlsx")));
    // The middle of the package lies inside a compressed part; spoiling it breaks that part only.
    for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i)
        bytes[i] = char(~bytes[i]);
    return bytes;
}

// WriteOnly empties an existing file first, so test rows can reuse one name without remains of a
// longer predecessor. A short write aborts the run, since it would look like a truncated workbook.
// The file is closed when `f` goes out of scope.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The package with the inflated size of part `name` stated as `size` in its local and central headers.
QByteArray withStatedSize(QByteArray zip, const QString& name, quint32 size) {
    // Counts the headers changed; the name is compared in the bytes it has in the package.
    const QByteArray wanted = name.toUtf8();
    int patched = 0;
    // Tries each offset, as the headers are found by signature and not by following the directory.
    // The 46 bytes are the fixed part of a central header, the longer of the two kinds. A local
    // header can't be missed by this limit, because the central directory comes after it.
    for (qsizetype at = 0; at + 46 <= zip.size(); ++at) {
        const quint32 signature = qFromLittleEndian<quint32>(zip.constData() + at);
        // Local header: name length at offset 26, inflated size at 22, name from 30. Comparing the
        // name as well keeps the other parts, and chance matches in compressed data, out.
        if (signature == 0x04034b50 &&
            zip.mid(at + 30, qFromLittleEndian<quint16>(zip.constData() + at + 26)) == wanted) {
            qToLittleEndian<quint32>(size, zip.data() + at + 22);
            ++patched;
        } else if (signature == 0x02014b50 &&
                   zip.mid(at + 46, qFromLittleEndian<quint16>(zip.constData() + at + 28)) == wanted) {
            // The central header has the same field two bytes later, at offset 24. The two must
            // agree, or the reader might refuse the package for the contradiction and not for the
            // stated size.
            qToLittleEndian<quint32>(size, zip.data() + at + 24);
            ++patched;
        }
    }
    // A part has one local and one central header. Any other count means that the part is absent
    // or that something else was overwritten, and the row would no longer test what it says.
    if (patched != 2)
        qFatal("part %s not found twice", qPrintable(name));
    return zip;
}

// A sheet part of `blanks` blanks between its elements: it compresses about a thousand times.
QByteArray inflatingSheet(qsizetype blanks) {
    // The blanks stand between elements, where they carry no data: the sheet has the single cell
    // A1 = 1 however large it grows.
    return "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + QByteArray(blanks, ' ') +
           "</sheetData></worksheet>";
}

// A BIFF stream whose first sheet states `rows` rows and `columns` columns.
QByteArray statingSize(const QByteArray& stream, quint32 rows, quint16 columns) {
    // Record 0x0200 holds the sheet's size. Its row limit lies at payload offset 4 (four bytes)
    // and its column limit at offset 10 (two bytes). The cell records aren't touched, so the
    // stated size and the real contents can be made to disagree.
    return patched(stream, 0x0200, [rows, columns](char* payload, qsizetype) {
        qToLittleEndian<quint32>(rows, payload + 4);
        qToLittleEndian<quint16>(columns, payload + 10);
    });
}

// Every cell the reader hands out row by row, as allCells writes them, and the rows in the order given.
QStringList cellsRowByRow(const WorkbookReader& reader, int index, QList<int>* rows = nullptr,
                          QList<double>* shares = nullptr) {
    // `rows` and `shares` are optional; callers that need just the cells leave them null.
    QStringList out;
    // The callback gets one row at a time, with its cells and the share of the sheet read so far,
    // and returns true to go on. An error in the sheet comes out of readRows as an exception, and
    // the entries gathered until then are lost with it.
    reader.readRows(index, [&](int row, const SheetValues& cells, double share) {
        if (rows)
            *rows << row;
        if (shares)
            *shares << share;
        for (const auto& [at, cell] : cells.cells()) {
            // Cells of another row would mean that rows were mixed up or a buffer not emptied in
            // between. qFatal is used because QFAIL returns without a value, which a callback
            // returning bool doesn't allow.
            if (at.first != row)
                qFatal("a cell of row %d handed out with row %d", at.first, row);
            if (cell.value.isValid())
                out << QStringLiteral("%1!%2=%3:%4")
                           .arg(cells.name(), cellName(at.first, at.second), cell.value.typeName(),
                                cell.value.toString());
        }
        return true;
    });
    return out;
}

// Opens the workbook and reads every sheet, so a failure anywhere in it shows.
void readWhole(const QString& path) {
    // The values are thrown away; what counts is the exception from the constructor or from a
    // sheet. Reading the first sheet alone wouldn't do: the .xlsx cases of badFiles that spoil a
    // sheet do so in sheet1.xml, which is the second one.
    WorkbookReader reader(path);
    for (int i = 0; i < reader.sheetNames().size(); ++i)
        reader.sheet(i);
}
} // namespace

// Qt Test runs the private slots one after another. A slot named like another with _data added
// fills the table from which QFETCH takes its values, and the test slot then runs once per row.
// The tests share nothing but the temporary folder, and several write the same file name again for
// each row, so a file has to be written and read within the same run of a slot.
class TestWorkbook : public QObject {
    Q_OBJECT
private slots:
    // The tests down to replacesAnExistingFile write workbooks with the project's own writer and
    // then look at the result.
    void valuesReadBack_data();
    void valuesReadBack();
    void sheetsKeepNamesAndOrder();
    void formatsReachTheFile_data();
    void formatsReachTheFile();
    void borderKinds_data();
    void borderKinds();
    void widthsHeightsAndMerges();
    void writeFailures_data();
    void writeFailures();
    void replacesAnExistingFile();

    // From here on the reader gets files that writeWorkbook didn't make: samples, hand-made
    // packages and damaged input.
    void thirdPartyWorkbooks_data();
    void thirdPartyWorkbooks();
    void handMadeWorkbook_data();
    void handMadeWorkbook();
    void backslashPartNames();
    void handMadeBinaryWorkbook_data();
    void handMadeBinaryWorkbook();
    void contentDecidesTheFormat();
    void rowByRow_data();
    void rowByRow();
    void rowByRowStops();
    void rowsOutOfOrder();
    void costWorkbooks_data();
    void costWorkbooks();
    void conversions_data();
    void conversions();
    void conversionFailureNamesTheCell();
    void cellsWithoutAUsableValue_data();
    void cellsWithoutAUsableValue();
    void sharedStringsAreBounded();
    void inputsThatAreNoWorkbookFile_data();
    void inputsThatAreNoWorkbookFile();
    void noSuchSheet();
    void badFiles_data();
    void badFiles();

private:
    // Removed with its contents when the test object is destroyed. It outlives the single tests,
    // so files written in a _data slot, as rowByRow_data does, are still there when the rows run.
    QTemporaryDir dir_;
};

void TestWorkbook::valuesReadBack_data() {
    // A CellValue holds a text or a double; the second column is what the reader must give back,
    // where an invalid QVariant stands for an empty cell.
    QTest::addColumn<CellValue>("written");
    QTest::addColumn<QVariant>("read");
    QTest::newRow("cyrillic text") << CellValue(QStringLiteral("Оплата труда"))
                                   << QVariant(QStringLiteral("Оплата труда"));
    // XML readers may drop blanks at the ends of a text unless the file marks them as significant.
    QTest::newRow("blanks around") << CellValue(QStringLiteral("  текст  "))
                                   << QVariant(QStringLiteral("  текст  "));
    // Cell texts such as codes must not become numbers on the way; the type is compared as well as
    // the value.
    QTest::newRow("digits as text stay text")
        << CellValue(QStringLiteral("211")) << QVariant(QStringLiteral("211"));
    QTest::newRow("line break") << CellValue(QStringLiteral("a\nb")) << QVariant(QStringLiteral("a\nb"));
    // XML 1.0 has no way to hold U+0001, so the character has to travel in escaped form. In the
    // literal the z ends the hex escape; a letter from a to f there would have been taken into it.
    QTest::newRow("control character")
        << CellValue(QStringLiteral("a\x01z")) << QVariant(QStringLiteral("a\x01z"));
    // This text looks just like the escape for "A". Unless the writer escapes its underscore, it
    // reads back as that letter.
    QTest::newRow("literal _x0041_") << CellValue(QStringLiteral("_x0041_"))
                                     << QVariant(QStringLiteral("_x0041_"));
    QTest::newRow("markup characters")
        << CellValue(QStringLiteral("<a & \"b\">")) << QVariant(QStringLiteral("<a & \"b\">"));
    QTest::newRow("empty text is an empty cell") << CellValue(QString()) << QVariant();
    QTest::newRow("zero") << CellValue(0.0) << QVariant(0.0);
    QTest::newRow("whole") << CellValue(160.0) << QVariant(160.0);
    QTest::newRow("amount") << CellValue(333.33) << QVariant(333.33);
    QTest::newRow("negative") << CellValue(-60.5) << QVariant(-60.5);
    QTest::newRow("tiny") << CellValue(1e-7) << QVariant(1e-7);
    QTest::newRow("large") << CellValue(123456789.13) << QVariant(123456789.13);
    // A third has no finite decimal form, so the writer must put down enough digits for the same
    // double to come back.
    QTest::newRow("a third") << CellValue(1.0 / 3) << QVariant(1.0 / 3);
}

void TestWorkbook::valuesReadBack() {
    QFETCH(CellValue, written);
    QFETCH(QVariant, read);
    Workbook book;
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("Лист"));
    // Picks the setter by what the variant holds, so a text goes through setText even if it
    // consists of digits.
    if (const auto* text = std::get_if<QString>(&written))
        sheet.setText(2, 3, *text);
    else
        sheet.setNumber(2, 3, std::get<double>(written));
    sheet.setNumber(1, 1, 1); // something else on the sheet
    const QString path = dir_.filePath(QStringLiteral("values.xlsx"));
    writeWorkbook(book, path);

    const SheetValues back = WorkbookReader(path).sheet(0);
    const QVariant value = back.value(2, 3);
    // Types are compared separately because variants of different numeric types can compare equal,
    // and because a text turned into a number is clearest when reported as a wrong type.
    QCOMPARE(value.typeId(), read.typeId());
    QCOMPARE(value, read);
    // An empty text leaves no value at row 2, so the last row is then that of the number written
    // at row 1. A cell without a value must not stretch the sheet.
    QCOMPARE(back.lastRow(), read.isValid() ? 2 : 1);
}

void TestWorkbook::sheetsKeepNamesAndOrder() {
    Workbook book;
    book.addSheet(QStringLiteral("Расчет")).setText(1, 1, QStringLiteral("первый"));
    book.addSheet(QStringLiteral("Распределенные")).setText(1, 1, QStringLiteral("второй"));
    const QString path = dir_.filePath(QStringLiteral("sheets.xlsx"));
    writeWorkbook(book, path);

    // Sheets come back in the order of the addSheet calls, and the index starts at 0, so sheet(1)
    // is the second one. Access by name must lead to the same sheet.
    WorkbookReader reader(path);
    QCOMPARE(reader.sheetNames(), QStringList({QStringLiteral("Расчет"), QStringLiteral("Распределенные")}));
    QCOMPARE(reader.sheet(1).value(1, 1).toString(), QStringLiteral("второй"));
    QCOMPARE(reader.sheet(QStringLiteral("Распределенные")).value(1, 1).toString(), QStringLiteral("второй"));
    QCOMPARE(reader.sheet(QStringLiteral("Распределенные")).name(), QStringLiteral("Распределенные"));
}

void TestWorkbook::formatsReachTheFile_data() {
    // The probe's codes as the rows below use them: b for bold, s with the font size, h and v with
    // the first letter of the alignment, w for wrapping, some of the letters LTBR for borders, f:
    // with the fill colour in hex. Parts are separated by blanks and come in a fixed order; a
    // default is left out, so a plain cell gives an empty string.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("format");
    QTest::newRow("plain") << "A1"
                           << "";
    QTest::newRow("bold") << "B1"
                          << "b";
    QTest::newRow("font size") << "C1"
                               << "s16";
    QTest::newRow("left, centred vertically") << "D1"
                                              << "hl vc";
    QTest::newRow("centred, wrapped") << "E1"
                                      << "hc vc w";
    // setFill takes a palette number and the file holds the colour itself: 8 must arrive as 00FFFF
    // and 3 as FF0000.
    QTest::newRow("fill 8 is turquoise") << "F1"
                                         << "f:00FFFF";
    QTest::newRow("fill 3 is red") << "G1"
                                   << "f:FF0000";
    QTest::newRow("formats add up") << "H1"
                                    << "b hc LTBR f:00FFFF";
    QTest::newRow("row format, cell written later") << "B3"
                                                    << "b s16 hl vc";
    QTest::newRow("row format, cell written before") << "C3"
                                                     << "b s16 hl vc";
    // No cell is ever written at Z3, so its format has to come from the row.
    QTest::newRow("row format, empty cell") << "Z3"
                                            << "b s16 hl vc";
    // E2 lies in the range E1:E2 but gets no text; the writer must store it for its format alone.
    QTest::newRow("empty cell of a formatted range") << "E2"
                                                     << "hc vc w";
}

// The whole workbook is built anew for each row of the table, and one cell of it is then checked.
// The order of the calls matters for row 3, see below.
void TestWorkbook::formatsReachTheFile() {
    QFETCH(QString, cell);
    QFETCH(QString, format);
    Workbook book;
    WorkbookSheet& s = book.addSheet(QStringLiteral("Форматы"));
    for (int c = 1; c <= 8; ++c)
        s.setText(1, c, QStringLiteral("x"));
    s.setBold(CellRange::cell(1, 2));
    s.setFontSize(CellRange::cell(1, 3), 16);
    s.setAlignment(CellRange::cell(1, 4), HAlign::Left, VAlign::Center);
    // The four numbers are first row, first column, last row, last column: here E1:E2.
    s.setWrap({1, 5, 2, 5});
    s.setAlignment({1, 5, 2, 5}, HAlign::Center, VAlign::Center);
    s.setFill(CellRange::cell(1, 6), 8);
    s.setFill(CellRange::cell(1, 7), 3);
    // Four setters in turn work on H1. Each must change its own property and leave the others as
    // they are, or the combined code "b hc LTBR f:00FFFF" won't come out.
    const CellRange h1 = CellRange::cell(1, 8);
    s.setBold(h1);
    s.setHorizontalAlignment(h1, HAlign::Center);
    s.setBorders(h1, AllBorders);
    s.setFill(h1, 8);
    // C3 is written before the row is formatted and B3 after it. Both must end up with the row's
    // format, so these statements can't be reordered without losing one of the two cases.
    s.setText(3, 3, QStringLiteral("до"));
    s.formatRow(3, [](CellStyle& st) {
        st.bold = true;
        st.fontSize = 16;
        st.hAlign = HAlign::Left;
        st.vAlign = VAlign::Center;
    });
    s.setText(3, 2, QStringLiteral("после"));
    const QString path = dir_.filePath(QStringLiteral("formats.xlsx"));
    writeWorkbook(book, path);

    int row = 0, column = 0;
    // One letter is taken for the column, so the table can use columns A to Z and no further. "Z3"
    // gives row 3 and column 90 - 65 + 1 = 26.
    const QString letters = cell.left(1);
    row = cell.mid(1).toInt();
    column = letters[0].unicode() - 'A' + 1;
    QCOMPARE(WorkbookProbe(path).style(0, row, column).code(), format);
}

void TestWorkbook::borderKinds_data() {
    // The range B2:D4; expected sides of its cells row by row.
    QTest::addColumn<unsigned>("kinds");
    // Nine entries in the order B2, C2, D2, B3 and so on; the letters within an entry follow the
    // order left, top, bottom, right as L, T, B, R.
    QTest::addColumn<QStringList>("sides");
    QTest::newRow("left edge") << unsigned(EdgeLeft) << QStringList{"L", "", "", "L", "", "", "L", "", ""};
    QTest::newRow("top edge") << unsigned(EdgeTop) << QStringList{"T", "T", "T", "", "", "", "", "", ""};
    QTest::newRow("bottom edge") << unsigned(EdgeBottom)
                                 << QStringList{"", "", "", "", "", "", "B", "B", "B"};
    QTest::newRow("right edge") << unsigned(EdgeRight) << QStringList{"", "", "R", "", "", "R", "", "", "R"};
    // A line between two cells belongs to both: it is the right side of one and the left side of
    // its neighbour. The middle column therefore gets both letters and the outer columns one each.
    QTest::newRow("inside vertical") << unsigned(InsideVertical)
                                     << QStringList{"R", "LR", "L", "R", "LR", "L", "R", "LR", "L"};
    QTest::newRow("inside horizontal")
        << unsigned(InsideHorizontal) << QStringList{"B", "B", "B", "TB", "TB", "TB", "T", "T", "T"};
    // Outer edges and inner lines together give each of the nine cells its four sides.
    QTest::newRow("all six") << unsigned(AllBorders) << QStringList(9, QStringLiteral("LTBR"));
}

void TestWorkbook::borderKinds() {
    QFETCH(unsigned, kinds);
    QFETCH(QStringList, sides);
    Workbook book;
    WorkbookSheet& s = book.addSheet(QStringLiteral("Рамки"));
    s.setBorders({2, 2, 4, 4}, kinds);
    const QString path = dir_.filePath(QStringLiteral("borders.xlsx"));
    writeWorkbook(book, path);

    WorkbookProbe probe(path);
    // Row and column are turned into a position in the list: C3 is (3 - 2) * 3 + (3 - 2) = 4, the
    // middle entry.
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c)
            QCOMPARE(probe.style(0, r, c).code(), sides[(r - 2) * 3 + (c - 2)]);
    // B1 touches the top edge and E3 the right edge. The border must be stored in the range's own
    // cells and not also on these neighbours.
    QCOMPARE(probe.style(0, 1, 2).code(), QString()); // nothing outside the range
    QCOMPARE(probe.style(0, 3, 5).code(), QString());
}

void TestWorkbook::widthsHeightsAndMerges() {
    Workbook book;
    WorkbookSheet& s = book.addSheet(QStringLiteral("Размеры"));
    s.setColumnWidth(1, 1, 10);
    s.setColumnWidth(2, 2, 40);
    // One call sets three columns; the probe is expected to list them one by one, as 3, 4 and 5
    // with 15 each.
    s.setColumnWidth(3, 5, 15);
    s.setRowHeight(1, 60);
    s.setRowHeight(3, 80);
    s.merge({1, 1, 1, 2});
    // The format is set before the text, so writing a value must keep a format the cell already
    // has.
    s.setBold(CellRange::cell(1, 1));
    s.setText(1, 1, QStringLiteral("Заголовок"));
    const QString path = dir_.filePath(QStringLiteral("sizes.xlsx"));
    writeWorkbook(book, path);

    WorkbookProbe probe(path);
    // Comparing whole maps also shows that no other column or row got a size: row 2, which lies
    // between two rows with heights, must be absent.
    const std::map<int, double> widths{{1, 10}, {2, 40}, {3, 15}, {4, 15}, {5, 15}};
    QCOMPARE(probe.columnWidths(0), widths);
    const std::map<int, double> heights{{1, 60}, {3, 80}};
    QCOMPARE(probe.rowHeights(0), heights);
    QCOMPARE(probe.merges(0), QStringList{QStringLiteral("A1:B1")});
    QCOMPARE(probe.sheet(0).value(1, 1).toString(), QStringLiteral("Заголовок"));
    QCOMPARE(probe.style(0, 1, 1).code(), QStringLiteral("b"));
}

void TestWorkbook::writeFailures_data() {
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    // A valid sheet name in a folder that doesn't exist, so opening the target is what fails.
    QTest::newRow("no such folder") << "Лист"
                                    << "нет/такой/папки"
                                    << "Не удалось записать книгу";
    // Excel forbids a slash in sheet names and allows 31 characters at most; the next row exceeds
    // that with 40. Both names must be refused by the writer, as a file containing them would give
    // trouble later.
    QTest::newRow("sheet name with a slash") << "Затраты/часы"
                                             << ""
                                             << "недопустимое имя листа";
    QTest::newRow("sheet name too long") << QString(40, QLatin1Char('x')) << ""
                                         << "недопустимое имя листа";
}

void TestWorkbook::writeFailures() {
    QFETCH(QString, sheetName);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    Workbook book;
    book.addSheet(sheetName).setText(1, 1, QStringLiteral("x"));
    // An empty folder puts the file straight into the temporary folder. Otherwise the path leads
    // through folders that nobody creates, such as нет/такой/папки/f.xlsx.
    const QString path =
        dir_.filePath(folder.isEmpty() ? QStringLiteral("failed.xlsx") : folder + QStringLiteral("/f.xlsx"));
    try {
        writeWorkbook(book, path);
        QFAIL("the workbook was written");
    } catch (const KovError& e) {
        // The message is matched in part, but the path must appear in the form the platform uses,
        // so that users can find the file it means.
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
    // A refused workbook must not leave anything at the target, for it could be taken for a
    // finished one.
    QVERIFY(!QFile::exists(path));
    // Nor is a half-written file left beside it.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList());
}

void TestWorkbook::replacesAnExistingFile() {
    // The older file isn't a workbook at all. It has to be replaced as a whole: reading back 7
    // would fail if any of it remained or if the writer had tried to open it.
    const QString path = writeFile(dir_, QStringLiteral("old.xlsx"), "an older file");
    Workbook book;
    book.addSheet(QStringLiteral("Новый")).setNumber(1, 1, 7);
    writeWorkbook(book, path);
    QCOMPARE(WorkbookReader(path).sheet(0).value(1, 1), QVariant(7.0));
}

void TestWorkbook::thirdPartyWorkbooks_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    // Three files, two sheets each, so six rows. They are compared with the same expected values,
    // which means that the producer and the format must make no difference to what the reader
    // returns.
    for (const char* file : {"mixed-openpyxl.xlsx", "mixed-libreoffice.xlsx", "mixed-libreoffice.xls"}) {
        QTest::addRow("%s, first sheet", file)
            << QString::fromLatin1(file) << QStringLiteral("Лист1") << 0 << "sheet1";
        QTest::addRow("%s, second sheet", file)
            << QString::fromLatin1(file) << QStringLiteral("Второй") << 1 << "sheet2";
    }
}

void TestWorkbook::thirdPartyWorkbooks() {
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(int, index);
    QFETCH(QString, key);
    // The JSON maps cell addresses to values, with one object per sheet under "sheet1" and
    // "sheet2".
    const QJsonObject expected =
        QJsonDocument::fromJson(fileBytes(fixture(QStringLiteral("workbooks/mixed-expected.json"))))
            .object()[key]
            .toObject();
    // Broken JSON or a mistyped key gives an empty object without an error; this names the cause
    // before the comparisons fail less clearly.
    QVERIFY(!expected.isEmpty());

    WorkbookReader reader(fixture(QStringLiteral("workbooks/") + file));
    QCOMPARE(reader.sheetNames(), QStringList({QStringLiteral("Лист1"), QStringLiteral("Второй")}));
    const SheetValues byName = reader.sheet(sheet);
    const SheetValues byIndex = reader.sheet(index);

    // The addresses are compared first, so a cell too many is noticed as well as one too few.
    // Cells with a format alone are skipped, because the JSON lists values.
    QStringList found;
    for (const auto& [pos, cell] : byName.cells())
        if (cell.value.isValid())
            found << cellName(pos.first, pos.second);
    QStringList wanted = expected.keys();
    // Sorted as texts, A10 comes before A2. That is no harm here, as both lists are sorted the
    // same way.
    found.sort();
    wanted.sort();
    QCOMPARE(found, wanted);

    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QString name = it.key();
        // Column letters are read as a number in base 26 with A as 1: "AA10" gives 1 * 26 + 1 =
        // 27, and the digits after the letters give row 10.
        int column = 0, i = 0;
        for (; name[i].isLetter(); ++i)
            column = column * 26 + (name[i].unicode() - 'A' + 1);
        const int row = name.mid(i).toInt();
        const QVariant got = byName.value(row, column);
        QCOMPARE(byIndex.value(row, column), got);
        const QJsonValue want = it.value();
        // The JSON type decides which type the reader must return, so a boolean stored as 0 or 1
        // doesn't pass for a number.
        if (want.isBool()) {
            QCOMPARE(got.typeId(), QMetaType::Bool);
            QCOMPARE(got.toBool(), want.toBool());
        } else if (want.isDouble()) {
            QCOMPARE(got.typeId(), QMetaType::Double);
            QCOMPARE(got.toDouble(), want.toDouble());
        } else if (want.toString().startsWith(QLatin1String("date-serial "))) {
            // Dates are returned as the serial number in the cell, not as a date. The JSON marks
            // them with the prefix "date-serial ", 12 characters long, which mid(12) cuts off.
            QCOMPARE(got.typeId(), QMetaType::Double);
            QCOMPARE(got.toDouble(), want.toString().mid(12).toDouble());
        } else {
            QCOMPARE(got.typeId(), QMetaType::QString);
            QCOMPARE(got.toString(), want.toString());
        }
    }
}

void TestWorkbook::handMadeWorkbook_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    const QString first = QStringLiteral("Первый");
    QTest::newRow("rich text without phonetic hints")
        << first << 1 << 1 << QVariant(QStringLiteral("Жирный текст"));
    // The cell has no address and must be placed one column after the cell before it, in B1.
    QTest::newRow("cell without address follows") << first << 1 << 2 << QVariant(2.5);
    QTest::newRow("boolean false") << first << 1 << 3 << QVariant(false);
    QTest::newRow("formula text result") << first << 5 << 3 << QVariant(QStringLiteral("итог!"));
    QTest::newRow("error value") << first << 5 << 4 << QVariant(QStringLiteral("#DIV/0!"));
    QTest::newRow("inline rich text") << first << 5 << 5 << QVariant(QStringLiteral("в строке"));
    // F5 has a style and no value: it must read as empty, while handMadeWorkbook checks that its
    // style index survives.
    QTest::newRow("formatted empty cell") << first << 5 << 6 << QVariant();
    QTest::newRow("escaped line break") << first << 5 << 7 << QVariant(QStringLiteral("Строка\nвторая"));
    QTest::newRow("escaped escape") << first << 5 << 8 << QVariant(QStringLiteral("_x0041_"));
    QTest::newRow("empty shared string") << first << 5 << 9 << QVariant();
    QTest::newRow("absent cell") << first << 2 << 1 << QVariant();
    // AA is column 27, and the stored text -1.5E+3 is -1500.
    QTest::newRow("two-letter column, exponent") << QStringLiteral("Данные") << 10 << 27 << QVariant(-1500.0);
}

void TestWorkbook::handMadeWorkbook() {
    QFETCH(QString, sheet);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    const QString path = writeFile(dir_, QStringLiteral("handmade.xlsx"), zipPackage(handMadeParts()));
    WorkbookReader reader(path);
    QCOMPARE(reader.sheetNames(), QStringList({QStringLiteral("Первый"), QStringLiteral("Данные")}));
    const SheetValues s = reader.sheet(sheet);
    // A variant holding false can compare equal to one holding 0.0, so the type is checked before
    // the value.
    QCOMPARE(s.value(row, column).typeId(), value.typeId());
    QCOMPARE(s.value(row, column), value);
    if (sheet == QLatin1String("Первый")) {
        // The index is the one in the file, s="3" on F5, kept although the cell has no value. The
        // last column is H, 8: I5 refers to the empty shared string and doesn't count as filled.
        QCOMPARE(s.styleIndex(5, 6), 3);
        QCOMPARE(s.lastRow(), 5);
        QCOMPARE(s.lastColumn(), 8);
    }
}

void TestWorkbook::backslashPartNames() {
    const QString plain = writeFile(dir_, QStringLiteral("plain.xlsx"), zipPackage(handMadeParts()));
    const QString windows =
        writeFile(dir_, QStringLiteral("backslashes.xlsx"), zipPackage(withBackslashes(handMadeParts())));
    const QStringList expected = allCells(WorkbookReader(plain));
    // Guards the comparison that follows: if neither file could be read properly, two empty lists
    // would be equal.
    QVERIFY(expected.contains(QStringLiteral("Первый!A1=QString:Жирный текст")));
    QCOMPARE(allCells(WorkbookReader(windows)), expected);
}

void TestWorkbook::handMadeBinaryWorkbook_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    const QString first = QStringLiteral("Данные");
    QTest::newRow("text") << first << 1 << 1 << QVariant(QStringLiteral("Оплата труда"));
    QTest::newRow("text keeps its blanks") << first << 1 << 2 << QVariant(QStringLiteral("  с пробелами "));
    QTest::newRow("number") << first << 2 << 1 << QVariant(1234.56);
    // The cell carries a date format, yet the reader must hand out the bare serial number; the
    // fraction .75 is three quarters of a day.
    QTest::newRow("number formatted as a date stays a serial number")
        << first << 2 << 2 << QVariant(43525.75);
    QTest::newRow("packed whole number") << first << 2 << 3 << QVariant(211.0);
    QTest::newRow("packed hundredths") << first << 2 << 4 << QVariant(123.45);
    QTest::newRow("packed double") << first << 2 << 5 << QVariant(0.5);
    QTest::newRow("run of numbers, first") << first << 3 << 1 << QVariant(1.0);
    QTest::newRow("run of numbers, last, negative") << first << 3 << 3 << QVariant(-3.0);
    QTest::newRow("boolean true") << first << 4 << 1 << QVariant(true);
    QTest::newRow("boolean false") << first << 4 << 2 << QVariant(false);
    QTest::newRow("error value") << first << 4 << 3 << QVariant(QStringLiteral("#DIV/0!"));
    QTest::newRow("formula number") << first << 5 << 1 << QVariant(-60.5);
    QTest::newRow("formula true") << first << 5 << 2 << QVariant(true);
    QTest::newRow("formula false") << first << 5 << 3 << QVariant(false);
    QTest::newRow("formula error") << first << 5 << 4 << QVariant(QStringLiteral("#N/A"));
    // The formula's result is an empty text. It reads as an empty cell, the same as an empty
    // shared string in the .xlsx.
    QTest::newRow("formula empty text") << first << 5 << 5 << QVariant();
    QTest::newRow("formula text") << first << 5 << 6 << QVariant(QStringLiteral("итог"));
    QTest::newRow("formula text continued") << first << 6 << 1 << QVariant(QStringLiteral("abcЖир"));
    QTest::newRow("shared string") << first << 8 << 1 << QVariant(QStringLiteral("Общая строка"));
    QTest::newRow("shared string continued")
        << first << 8 << 2 << QVariant(QStringLiteral("Длинная строка через продолжение"));
    QTest::newRow("absent cell") << first << 7 << 1 << QVariant();
    QTest::newRow("second sheet") << QStringLiteral("Второй") << 3 << 3 << QVariant(42.0);
}

void TestWorkbook::handMadeBinaryWorkbook() {
    QFETCH(QString, sheet);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    const QString path = writeFile(dir_, QStringLiteral("handmade.xls"), handMadeBinaryBytes());
    WorkbookReader reader(path);
    // The format is checked first; the values that follow then surely come from the .xls branch of
    // the reader.
    QCOMPARE(reader.format(), WorkbookReader::Format::Xls);
    QCOMPARE(reader.sheetNames(), QStringList({QStringLiteral("Данные"), QStringLiteral("Второй")}));
    const SheetValues s = reader.sheet(sheet);
    QCOMPARE(s.value(row, column).typeId(), value.typeId());
    QCOMPARE(s.value(row, column), value);
    if (sheet == QLatin1String("Данные")) {
        // Row 8 comes from the shared strings and column 6 from the formula text in row 5, so both
        // kinds of record must count towards the sheet's extent.
        QCOMPARE(s.lastRow(), 8);
        QCOMPARE(s.lastColumn(), 6);
    }
}

void TestWorkbook::contentDecidesTheFormat() {
    // Misnamed files read by what they hold.
    const QString xlsNamedXlsx =
        writeFile(dir_, QStringLiteral("really-xls.xlsx"),
                  fileBytes(fixture(QStringLiteral("workbooks/mixed-libreoffice.xls"))));
    const QString xlsxNamedXls =
        writeFile(dir_, QStringLiteral("really-xlsx.xls"),
                  fileBytes(fixture(QStringLiteral("workbooks/mixed-openpyxl.xlsx"))));
    // Each file bears the other format's extension, so a reader going by the name would choose
    // wrongly for both.
    const WorkbookReader binary(xlsNamedXlsx);
    const WorkbookReader package(xlsxNamedXls);
    QCOMPARE(binary.format(), WorkbookReader::Format::Xls);
    QCOMPARE(package.format(), WorkbookReader::Format::Xlsx);
    // The samples have the same contents, so the two formats must agree on the sheet names, the
    // cells and the type of each value.
    QCOMPARE(allCells(binary), allCells(package));
}

void TestWorkbook::rowByRow_data() {
    QTest::addColumn<QString>("path");
    // The names contain Cyrillic letters, hence fromUtf8. Both formats are covered, from different
    // producers.
    for (const char* file :
         {"workbooks/mixed-openpyxl.xlsx", "workbooks/mixed-libreoffice.xlsx",
          "workbooks/mixed-libreoffice.xls", "costs/ПР_03_2019.xlsx", "costs/НА_04_2019.xls"})
        QTest::newRow(file) << fixture(QString::fromUtf8(file));
    // Written here and not in the test, because the table holds paths. The hand-made package adds
    // what the samples may not have: a row and cells without addresses and a jump from row 1 to
    // row 5.
    QTest::newRow("hand-made") << writeFile(dir_, QStringLiteral("rows.xlsx"), zipPackage(handMadeParts()));
    QTest::newRow("hand-made .xls") << writeFile(dir_, QStringLiteral("rows.xls"), handMadeBinaryBytes());
}

void TestWorkbook::rowByRow() {
    QFETCH(QString, path);
    const WorkbookReader reader(path);
    QStringList whole;
    QStringList byRows;
    for (int i = 0; i < reader.sheetNames().size(); ++i) {
        // Fresh lists for each sheet, as row numbers and shares start over with the next one.
        QList<int> rows;
        QList<double> shares;
        byRows << cellsRowByRow(reader, i, &rows, &shares);
        // Ascending order here and no repeated number in the next check together mean that a row
        // is handed out once, with its cells complete.
        QVERIFY(std::is_sorted(rows.begin(), rows.end()));
        QCOMPARE(QSet<int>(rows.begin(), rows.end()).size(), rows.size());
        // The share serves as progress: it may stand still but not go back, and the last row must
        // report exactly 1. A sheet without rows makes no calls, so an empty list is accepted.
        QVERIFY(std::is_sorted(shares.begin(), shares.end()));
        QVERIFY(shares.isEmpty() || (shares.first() >= 0 && shares.last() == 1.0));
    }
    whole = allCells(reader);
    // Without this, a reader that returned nothing in both ways would pass.
    QVERIFY(!whole.isEmpty());
    // The order of the entries counts too, so reading by rows must visit the cells as the whole
    // sheet lists them.
    QCOMPARE(byRows, whole);
}

void TestWorkbook::rowByRowStops() {
    const WorkbookReader reader(fixture(QStringLiteral("costs/ОБ_03_2019.xlsx")));
    QList<int> rows;
    // Returning false ends the reading. Rows 1 to 5 are let through before the marker is
    // converted: a heading in column B isn't a number, and wholeNumber would throw on it. An empty
    // marker converts to 0 and stops the reading as well.
    reader.readRows(0, [&rows](int row, const SheetValues& cells, double) {
        rows << row;
        return row < 6 || cells.wholeNumber(row, 2) != 0;
    });
    // The row on which the callback says stop has still been handed out, and none comes after it.
    QCOMPARE(rows.last(), 13); // the row whose marker is 0
    QCOMPARE(rows.first(), 1);
}

void TestWorkbook::rowsOutOfOrder() {
    // Spreadsheet applications write rows in ascending order; read row by row, a file that does not is
    // damaged (read whole, the order does not matter).
    const QString path = writeFile(
        dir_, QStringLiteral("unordered.xlsx"),
        zipPackage(replacedPart(handMadeParts(), QStringLiteral("xl/worksheets/sheet1.xml"),
                                "<worksheet><sheetData><row r=\"7\"><c r=\"B7\"><v>2</v></c></row>"
                                "<row r=\"6\"><c r=\"B6\"><v>1</v></c></row></sheetData></worksheet>")));
    // Sheet index 1 is "Данные", the one stored in sheet1.xml, whose rows now come as 7 and then
    // 6.
    const WorkbookReader reader(path);
    QCOMPARE(reader.sheet(1).value(6, 2), QVariant(1.0));
    try {
        cellsRowByRow(reader, 1);
        QFAIL("rows out of order were read");
    } catch (const KovError& e) {
        // The message names both rows, so the place can be found in the file.
        QVERIFY2(e.text().contains(QStringLiteral("строка 6 записана после строки 7")), qPrintable(e.text()));
    }
}

void TestWorkbook::costWorkbooks_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("openpyxl") << QStringLiteral("costs/ПР_03_2019.xlsx");
    QTest::newRow("LibreOffice") << QStringLiteral("costs/ОБ_03_2019.xlsx");
    QTest::newRow("Excel 97-2003") << QStringLiteral("costs/НА_04_2019.xls");
}

void TestWorkbook::costWorkbooks() {
    QFETCH(QString, file);
    // The cost import's reading: the first sheet from row 6 until column B converts to 0; marker (B),
    // service (C), KOSGU (E), kind (F), article (G), amount (H), quantity (I), material (J), material
    // code (K), unit (L).
    const SheetValues sheet = WorkbookReader(fixture(file)).sheet(0);
    // An empty marker also converts to 0 and ends the table. The limit of 100 rows keeps the loop
    // finite if the end marker is misread.
    QStringList rows;
    for (int row = 6; sheet.wholeNumber(row, 2) != 0 && row < 100; ++row) {
        // Fifteen significant digits are enough to show the amounts as typed, without the tail of
        // their binary form: 152340.17 stays 152340.17.
        QStringList fields{QString::number(sheet.wholeNumber(row, 2)),
                           sheet.text(row, 3),
                           QString::number(sheet.wholeNumber(row, 5)),
                           QString::number(sheet.wholeNumber(row, 6)),
                           sheet.text(row, 7),
                           QString::number(sheet.number(row, 8), 'g', 15),
                           QString::number(sheet.number(row, 9), 'g', 15)};
        for (int column = 10; column <= 12; ++column)
            fields << sheet.text(row, column);
        rows << fields.join(QLatin1Char('|'));
    }
    // The one list applies to the three files, whichever program saved them. It includes an empty
    // service, rows without quantity or material, which give 0 and empty texts, a code without its
    // material, and a negative amount.
    const QStringList expected{
        "1|Организация экскурсий|211|4|Заработная плата|152340.17|0|||",
        "1|Организация экскурсий|213|4|Начисления на выплаты|46006.73|0|||",
        "1||223|4|Коммунальные услуги|38211|0|||",
        "1|Публичный показ|340|4|Увеличение стоимости материальных запасов|1250.5|12|Бумага "
        "А4|00-000123|пачка",
        "1|Публичный показ|340|4|Увеличение стоимости материальных запасов|749.5|8|Бумага А4|00-000123|пачка",
        "1|Хранение фондов|225|2|Работы, услуги по содержанию имущества|9000|0||12|",
        "1|ОУ|226|4|Прочие работы, услуги|-300.25|0|||",
    };
    QCOMPARE(rows, expected);
}

void TestWorkbook::conversions_data() {
    // The value a cell holds; then its text, its whole number and its number (an invalid QVariant where
    // the conversion refuses the cell).
    QTest::addColumn<QVariant>("cell");
    // The three columns belong to text(), wholeNumber() and number(). They are independent: a cell
    // may have a text and a number and still be refused as a whole number.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("whole");
    QTest::addColumn<QVariant>("number");
    // No-break space, tab, control character and line end stand at the ends and must all be
    // trimmed, while the blank between the two words stays.
    const QString blanks = QStringLiteral("\u00A0\t Оплата труда\x01\r\n ");
    QTest::newRow("empty cell") << QVariant() << "" << QVariant(0) << QVariant(0.0);
    QTest::newRow("text with blanks and control characters")
        << QVariant(blanks) << "Оплата труда" << QVariant() << QVariant();
    QTest::newRow("blanks only") << QVariant(QStringLiteral(" \t\u00A0")) << "" << QVariant(0)
                                 << QVariant(0.0);
    QTest::newRow("blanks inside stay")
        << QVariant(QStringLiteral(" a  b ")) << "a  b" << QVariant() << QVariant();
    QTest::newRow("numeric text") << QVariant(QStringLiteral(" 211 ")) << "211" << QVariant(211)
                                  << QVariant(211.0);
    // A comma counts as the decimal sign when the text is converted, but text() returns the cell
    // as it was typed. Halves are rounded away from zero: 12.5 gives 13 and, in the next row, -2.5
    // gives -3.
    QTest::newRow("numeric text with a decimal comma")
        << QVariant(QStringLiteral("12,5")) << "12,5" << QVariant(13) << QVariant(12.5);
    QTest::newRow("negative numeric text, half rounds away from zero")
        << QVariant(QStringLiteral("-2.5")) << "-2.5" << QVariant(-3) << QVariant(-2.5);
    QTest::newRow("numeric text with an exponent")
        << QVariant(QStringLiteral("1e3")) << "1e3" << QVariant(1000) << QVariant(1000.0);
    // With a comma read as the decimal sign, "1,234.5" has two of them. It is refused, since
    // guessing could change an amount a thousandfold.
    QTest::newRow("group separator is not a number")
        << QVariant(QStringLiteral("1,234.5")) << "1,234.5" << QVariant() << QVariant();
    QTest::newRow("material code is not a number")
        << QVariant(QStringLiteral("00-000123")) << "00-000123" << QVariant() << QVariant();
    QTest::newRow("error value is not a number")
        << QVariant(QStringLiteral("#DIV/0!")) << "#DIV/0!" << QVariant() << QVariant();
    QTest::newRow("whole number") << QVariant(211.0) << "211" << QVariant(211) << QVariant(211.0);
    QTest::newRow("amount") << QVariant(1234.56) << "1234.56" << QVariant(1235) << QVariant(1234.56);
    QTest::newRow("half rounds up") << QVariant(2.5) << "2.5" << QVariant(3) << QVariant(2.5);
    QTest::newRow("negative half rounds down") << QVariant(-2.5) << "-2.5" << QVariant(-3) << QVariant(-2.5);
    QTest::newRow("just under a half") << QVariant(0.49) << "0.49" << QVariant(0) << QVariant(0.49);
    // An int ends at 2147483647, so 3e9 can't be returned as a whole number, while number() still
    // accepts it.
    QTest::newRow("too large for a whole number")
        << QVariant(3e9) << "3000000000" << QVariant() << QVariant(3e9);
    // What no amount can be, or beyond what KOV stores: the database's sums of it would overflow.
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << "inf" << QVariant()
                              << QVariant();
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << "nan" << QVariant()
                                  << QVariant();
    QTest::newRow("near the largest double") << QVariant(1.5e308) << "1.5e+308" << QVariant() << QVariant();
    QTest::newRow("beyond what KOV stores") << QVariant(-2e15) << "-2e+15" << QVariant() << QVariant();
    // 1e15 itself is accepted; the row above, -2e15, shows that the bound applies to negative
    // numbers too.
    QTest::newRow("largest stored") << QVariant(1e15) << "1e+15" << QVariant() << QVariant(1e15);
    QTest::newRow("true") << QVariant(true) << "ИСТИНА" << QVariant(1) << QVariant(1.0);
    QTest::newRow("false") << QVariant(false) << "ЛОЖЬ" << QVariant(0) << QVariant(0.0);
}

void TestWorkbook::conversions() {
    QFETCH(QVariant, cell);
    QFETCH(QString, text);
    QFETCH(QVariant, whole);
    QFETCH(QVariant, number);
    SheetValues::Cells cells;
    // An invalid value adds no cell at all, so the row "empty cell" asks for an address that the
    // sheet doesn't contain.
    if (cell.isValid())
        cells[{6, 2}].value = cell;
    // The sheet is built in memory, without a workbook. The file name and sheet name are there for
    // the messages; no such file needs to exist.
    const SheetValues sheet(dir_.filePath(QStringLiteral("costs.xlsx")), QStringLiteral("Лист1"), cells);

    QCOMPARE(sheet.text(6, 2), text);
    // An invalid QVariant in the table means that the conversion must throw, not that it returns
    // 0: a refused cell must not pass for an empty one.
    if (whole.isValid())
        QCOMPARE(sheet.wholeNumber(6, 2), whole.toInt());
    else
        QVERIFY_THROWS_EXCEPTION(KovError, sheet.wholeNumber(6, 2));
    if (number.isValid())
        QCOMPARE(sheet.number(6, 2), number.toDouble());
    else
        QVERIFY_THROWS_EXCEPTION(KovError, sheet.number(6, 2));
}

void TestWorkbook::conversionFailureNamesTheCell() {
    const QString path =
        writeFile(dir_, QStringLiteral("ПР_03_2019.xlsx"),
                  zipPackage(replacedPart(handMadeParts(), QStringLiteral("xl/worksheets/sheet1.xml"),
                                          "<worksheet><sheetData><row r=\"6\"><c r=\"E6\" "
                                          "t=\"inlineStr\"><is><t>21l</t></is></c></row>"
                                          "</sheetData></worksheet>")));
    const SheetValues sheet = WorkbookReader(path).sheet(QStringLiteral("Данные"));
    // The message shows the absolute path in native form, so the expected text is built the same
    // way.
    const QString where = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    try {
        // The cell holds "21l", with a letter at the end that looks like the digit 1. The value is
        // quoted in the message so that the user can spot it.
        sheet.wholeNumber(6, 5);
        QFAIL("a text became a number");
    } catch (const KovError& e) {
        QCOMPARE(e.text(),
                 QStringLiteral("В книге %1 на листе «Данные» в ячейке E6 не число: «21l»").arg(where));
    }
    try {
        SheetValues::Cells cells;
        // 5e9 is within the range that number() accepts but beyond an int, so the refusal comes
        // from wholeNumber() alone and has its own wording.
        cells[{7, 2}].value = 5e9;
        SheetValues(path, QStringLiteral("Данные"), cells).wholeNumber(7, 2);
        QFAIL("a number too large became a whole number");
    } catch (const KovError& e) {
        QCOMPARE(e.text(),
                 QStringLiteral("В книге %1 на листе «Данные» в ячейке B7 слишком большое число: 5000000000")
                     .arg(where));
    }
}

void TestWorkbook::cellsWithoutAUsableValue_data() {
    QTest::addColumn<QByteArray>("cellXml"); // cell B6
    QTest::addColumn<QString>("refusal");    // empty: read as empty text and 0
    // Shared by the rows in which a value is announced or calculated but absent. The message tells
    // the user what to do, as saving the workbook in a spreadsheet program fills in the results.
    const QString noValue = QStringLiteral("в ячейке B6 формула без вычисленного значения: откройте книгу и "
                                           "сохраните ее");
    const QString outOfRange = QStringLiteral("в ячейке B6 число вне допустимого диапазона");
    QTest::newRow("formula never calculated") << QByteArray("<c r=\"B6\"><f>SUM(A1:A5)</f></c>") << noValue;
    QTest::newRow("empty value") << QByteArray("<c r=\"B6\"><v></v></c>") << noValue;
    QTest::newRow("empty shared string index") << QByteArray("<c r=\"B6\" t=\"s\"><v/></c>") << noValue;
    // A conversion from text may take INF and NaN for valid doubles, so they need a refusal of
    // their own, by range.
    QTest::newRow("infinity") << QByteArray("<c r=\"B6\"><v>INF</v></c>") << outOfRange;
    QTest::newRow("not a number") << QByteArray("<c r=\"B6\"><v>NaN</v></c>") << outOfRange;
    // Differs from a formula without a result: the type str says that the result is a text, and
    // that text is empty. It is a proper value, read as empty text and 0.
    QTest::newRow("formula of empty text")
        << QByteArray("<c r=\"B6\" t=\"str\"><f>A1</f><v></v></c>") << QString();
    QTest::newRow("formatted empty cell") << QByteArray("<c r=\"B6\" s=\"3\"/>") << QString();
}

// Read as 0, such a cell put 0,00 where the workbook meant an amount.
void TestWorkbook::cellsWithoutAUsableValue() {
    QFETCH(QByteArray, cellXml);
    QFETCH(QString, refusal);
    const QString path =
        writeFile(dir_, QStringLiteral("ПР_03_2019.xlsx"),
                  zipPackage(replacedPart(handMadeParts(), QStringLiteral("xl/worksheets/sheet1.xml"),
                                          "<worksheet><sheetData><row r=\"6\">" + cellXml +
                                              "</row></sheetData></worksheet>")));
    // Reading the sheet succeeds even with such a cell; the refusal comes when the value is asked
    // for. A cell that nobody converts therefore doesn't block the workbook.
    const SheetValues sheet = WorkbookReader(path).sheet(QStringLiteral("Данные"));
    if (refusal.isEmpty()) {
        QCOMPARE(sheet.text(6, 2), QString());
        QCOMPARE(sheet.number(6, 2), 0.0);
        return;
    }
    try {
        sheet.number(6, 2);
        QFAIL("the cell was read as a number");
    } catch (const KovError& e) {
        // The file, the sheet and the cell must all be named; the address B6 is part of the
        // refusal text itself.
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())) &&
                     e.text().contains(QStringLiteral("«Данные»")) && e.text().contains(refusal),
                 qPrintable(e.text()));
    }
}

// A small workbook whose shared strings would take gigabytes of memory is refused once they pass the bound,
// not read whole: 3.5 million short strings, about 75 MB of text in the file.
void TestWorkbook::sharedStringsAreBounded() {
    QByteArray strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    const int count = 3500000;
    strings.reserve(qsizetype(count) * 22 + 16);
    // Counting from 10000000 to 13499999 keeps each string at eight digits and makes them all
    // different, so sharing equal strings wouldn't save any memory.
    for (int i = 0; i < count; ++i)
        strings += "<si><t>" + QByteArray::number(10000000 + i) + "</t></si>";
    strings += "</sst>";
    const QString path =
        writeFile(dir_, QStringLiteral("strings.xlsx"),
                  zipPackage(replacedPart(handMadeParts(), QStringLiteral("xl/sharedStrings.xml"), strings)));
    // Frees the text before the reader starts, so that the test doesn't hold it alongside the
    // memory the reader takes.
    strings.clear();
    try {
        // The refusal must come from the constructor, before a sheet is asked for.
        WorkbookReader reader(path);
        QFAIL("the workbook was opened");
    } catch (const KovError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("общие строки занимают в памяти более 256 МБ")),
                 qPrintable(e.text()));
    }
}

void TestWorkbook::inputsThatAreNoWorkbookFile_data() {
    // A word that tells the test what to create at the path; the test's last branch takes any word
    // it doesn't know for the sparse file.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    const QString notAFile = QStringLiteral("это не обычный файл (устройство, канал или сокет)");
    QTest::newRow("pipe named like a workbook") << QStringLiteral("pipe") << notAFile;
    QTest::newRow("link to a device") << QStringLiteral("device") << notAFile;
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("это папка, а не файл");
    QTest::newRow("3 GB sparse file") << QStringLiteral("sparse")
                                      << QStringLiteral("файл занимает 3072 МБ, книга для загрузки может "
                                                        "занимать не более 256 МБ");
}

// Each is refused before a byte of it is read: a pipe would wait for a writer forever, a device or a huge
// file would be read for minutes.
void TestWorkbook::inputsThatAreNoWorkbookFile() {
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    // Each kind has its own path, since a pipe or a link can't be created where something already
    // exists. The ending is .xlsx throughout, so the name gives no reason for refusal.
    const QString path = dir_.filePath(QStringLiteral("ПР_03_2019-%1.xlsx").arg(kind));
    // The system calls below take bytes, and the name contains Cyrillic letters.
    const QByteArray name = QFile::encodeName(path);
    // The last branch writes the two bytes "PK", with which a zip package begins, and stretches
    // the file to 3 * 2^30 bytes, which is 3072 MB. File systems with sparse files keep no blocks
    // for the gap. The 3 is widened to 64 bits first, because the shift would overflow an int.
    if (kind == QLatin1String("pipe"))
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    else if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(::truncate((QFile::encodeName(writeFile(dir_, QFileInfo(path).fileName(), "PK"))).constData(),
                           qint64(3) << 30) == 0);
    try {
        WorkbookReader reader(path);
        QFAIL("the input was opened as a workbook");
    } catch (const KovError& e) {
        QCOMPARE(e.text(), QStringLiteral("Не удалось открыть файл %1: %2")
                               .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), refusal));
    }
}

void TestWorkbook::noSuchSheet() {
    WorkbookReader reader(fixture(QStringLiteral("workbooks/mixed-openpyxl.xlsx")));
    // The sample has two sheets with the indexes 0 and 1, so 2 is the first one past the end. Both
    // bad indexes must throw instead of giving an empty sheet.
    QVERIFY_THROWS_EXCEPTION(KovError, reader.sheet(2));
    QVERIFY_THROWS_EXCEPTION(KovError, reader.sheet(-1));
    try {
        reader.sheet(QStringLiteral("лист1")); // names are exact
        QFAIL("a sheet was found");
    } catch (const KovError& e) {
        QCOMPARE(
            e.text(),
            QStringLiteral("В книге %1 нет листа «лист1»")
                .arg(QDir::toNativeSeparators(
                    QFileInfo(fixture(QStringLiteral("workbooks/mixed-openpyxl.xlsx"))).absoluteFilePath())));
    }
}

void TestWorkbook::badFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Three messages for three situations: the file was a workbook but is broken, it never was
    // one, or it needs a password. The rows below also check that these aren't confused.
    const QString damaged = QStringLiteral("поврежден или записан не полностью");
    const QString notWorkbook = QStringLiteral("не является книгой Excel (.xlsx, .xlsm, .xls)");
    const QString password = QStringLiteral("защищена паролем");
    QTest::newRow("truncated to a half") << fixtureTruncatedTo("mixed-openpyxl.xlsx", 0.5) << damaged;
    // A zip package has its directory at the end, so losing the last hundredth is enough to make
    // it unreadable, though nearly all the data is there.
    QTest::newRow("truncated by its last bytes")
        << fixtureTruncatedTo("mixed-openpyxl.xlsx", 0.99) << damaged;
    QTest::newRow("only the first bytes") << fixtureTruncatedTo("mixed-openpyxl.xlsx", 0.01) << damaged;
    QTest::newRow("bytes changed inside a part") << fixtureWithChangedBytes() << damaged;
    QTest::newRow("text file") << QByteArray("КОСГУ;Сумма\n211;100\n") << notWorkbook;
    QTest::newRow("empty file") << QByteArray() << notWorkbook;
    QTest::newRow("zip of other files")
        << zipPackage({{QStringLiteral("readme.txt"), "hello"}}) << notWorkbook;
    QTest::newRow("package of another document")
        << zipPackage(replacedPart(handMadeParts(), QStringLiteral("xl/workbook.xml"), "<document/>"))
        << notWorkbook;
    // The cells of the first sheet still refer to strings 0 to 3, while the table is now empty. An
    // index without a string must be an error and not an empty cell.
    QTest::newRow("missing shared string")
        << zipPackage(replacedPart(handMadeParts(), QStringLiteral("xl/sharedStrings.xml"), "<sst/>"))
        << damaged;
    QTest::newRow("broken sheet XML")
        << zipPackage(replacedPart(handMadeParts(), QStringLiteral("xl/worksheets/sheet1.xml"),
                                   "<worksheet><sheetData>"))
        << damaged;
    QTest::newRow("number that is not one")
        << zipPackage(replacedPart(
               handMadeParts(), QStringLiteral("xl/worksheets/sheet1.xml"),
               "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>abc</v></c></row></sheetData></worksheet>"))
        << damaged;
    // A password-protected .xlsx isn't a zip package: the encrypted package is stored in a
    // compound file, the container that .xls uses too. The reader tells it by these stream names.
    QTest::newRow("password-protected .xlsx")
        << compoundFile({{QStringLiteral("EncryptionInfo"), QByteArray("\x04\x00\x04\x00", 4)},
                         {QStringLiteral("EncryptedPackage"), QByteArray(600, '\x33')}})
        << password;

    QTest::newRow(".xls truncated to a half") << fixtureTruncatedTo("mixed-libreoffice.xls", 0.5) << damaged;
    QTest::newRow(".xls truncated by its last bytes")
        << fixtureTruncatedTo("mixed-libreoffice.xls", 0.99) << damaged;
    QTest::newRow(".xls, only the first bytes")
        << fixtureTruncatedTo("mixed-libreoffice.xls", 0.01) << damaged;
    QTest::newRow("password-protected .xls") << encryptedBinaryWorkbook() << password;
    QTest::newRow("compound file of another document")
        << compoundFile({{QStringLiteral("WordDocument"), "text"}}) << notWorkbook;
    // A sheet with a text in A1 and a number in A2; the .xls rows below start from this sheet or
    // the stream made of it and spoil one thing each.
    const QByteArray sheet = biff::label(1, 1, QStringLiteral("текст")) + biff::number(2, 1, 7);
    const QByteArray stream = biff::workbookStream({{QStringLiteral("Лист1"), sheet}});
    // The last four bytes are the closing EOF record, a head without payload.
    QTest::newRow(".xls sheet without its end")
        << compoundFile({{QStringLiteral("Workbook"), stream.chopped(4)}}) << damaged;
    // The closing record is replaced by one with 9000 bytes of payload, while BIFF8 allows 8224.
    QTest::newRow(".xls record longer than records may be")
        << compoundFile({{QStringLiteral("Workbook"),
                          stream.chopped(4) + biff::record(0x0203, QByteArray(9000, '\0'))}})
        << damaged;
    // The sheet's offset in the list moves by two bytes, so it no longer points to the start of a
    // record.
    QTest::newRow(".xls sheet list pointing elsewhere")
        << compoundFile({{QStringLiteral("Workbook"),
                          patched(stream, 0x0085,
                                  [](char* payload, qsizetype) { payload[0] = char(payload[0] + 2); })}})
        << damaged;
    // A number record needs 14 bytes: two each for row, column and format and eight for the value.
    // With four, reading the value would run past the record.
    QTest::newRow(".xls cell record cut short")
        << compoundFile({{QStringLiteral("Workbook"),
                          biff::workbookStream({{QStringLiteral("Лист1"),
                                                 sheet + biff::record(0x0203, QByteArray(4, '\0'))}})}})
        << damaged;
    QTest::newRow(".xls shared string longer than its records") << overlongSharedString() << damaged;
    // The offset below depends on how compoundFile lays out the file: a header of 512 bytes, then
    // the allocation table with four bytes per sector. Entry 3 names sector 3 as its own
    // successor, so a reader that follows the chain without a limit would not finish. If that
    // layout changes, the offset must change with it.
    QByteArray looping = compoundFile({{QStringLiteral("Workbook"), stream}});
    qToLittleEndian<quint32>(3, looping.data() + 512 + 3 * 4); // the stream's second sector leads to itself
    QTest::newRow(".xls sector chain that loops") << looping << damaged;

    // Bounds against hostile files: nothing is inflated or allocated beyond them.
    const QString sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
    // 0xE0000000 is 3758096384 bytes, or 3584 MB. The part is really tiny, so the refusal must
    // come from the stated size, before memory is set aside for it.
    QTest::newRow("part stating 3.5 GB inflated")
        << withStatedSize(zipPackage(handMadeParts()), sheetPart, 0xE0000000u)
        << QStringLiteral("часть xl/worksheets/sheet1.xml слишком велика: 3584 МБ после распаковки");
    // 20 << 20 is 20971520 blanks, honestly stated in the headers. The expected text stops before
    // the factor, which depends on how well the package was compressed.
    QTest::newRow("part inflating a thousand times")
        << zipPackage(replacedPart(handMadeParts(), sheetPart, inflatingSheet(20 << 20)))
        << QStringLiteral("часть xl/worksheets/sheet1.xml при распаковке вырастает в");
    // An ordinary sheet whose headers then state ten bytes fewer than it has. The reader must stop
    // at the stated size, not rely on it and write on.
    const QByteArray ordinarySheet = inflatingSheet(100);
    QTest::newRow("part inflating beyond what it states")
        << withStatedSize(zipPackage(replacedPart(handMadeParts(), sheetPart, ordinarySheet)), sheetPart,
                          quint32(ordinarySheet.size() - 10))
        << QStringLiteral("данных больше, чем записано в архиве");
    // A sheet has 1048576 rows, so this is the first number beyond the last one.
    QTest::newRow("row beyond the last a sheet may have")
        << zipPackage(
               replacedPart(handMadeParts(), sheetPart,
                            "<worksheet><sheetData><row r=\"1048577\"><c><v>1</v></c></row></sheetData>"
                            "</worksheet>"))
        << QStringLiteral("неверный номер строки «1048577»");
    // The row has no number here, so the cell's own address has to be checked too.
    QTest::newRow("cell beyond the last row a sheet may have")
        << zipPackage(
               replacedPart(handMadeParts(), sheetPart,
                            "<worksheet><sheetData><row><c r=\"B1048577\"><v>1</v></c></row></sheetData>"
                            "</worksheet>"))
        << QStringLiteral("неверный адрес ячейки «B1048577»");
    // The last column is XFD, number 16384; XFE is the next.
    QTest::newRow("cell beyond the last column a sheet may have")
        << zipPackage(replacedPart(handMadeParts(), sheetPart,
                                   "<worksheet><sheetData><row><c r=\"XFE1\"><v>1</v></c></row></sheetData>"
                                   "</worksheet>"))
        << QStringLiteral("неверный адрес ячейки «XFE1»");
    // 65536 rows by 256 columns are the format's own limits and give 16777216 cells, each figure
    // being allowed by itself. What is refused is their product compared with what the sheet
    // holds.
    QTest::newRow(".xls sheet stating the largest size with three cells")
        << compoundFile({{QStringLiteral("Workbook"), statingSize(stream, 65536, 256)}})
        << QStringLiteral("листы книги заявляют 16777216 ячеек");
    // Each of the 40 sheets will state 4000 rows and 10 columns, 40000 cells, which makes 1600000
    // together. The bound must therefore be kept over the whole workbook and not sheet by sheet.
    QList<biff::Sheet> manySheets;
    for (int i = 0; i < 40; ++i)
        manySheets << biff::Sheet{QStringLiteral("Лист%1").arg(i), sheet};
    QByteArray manyLarge = biff::workbookStream(manySheets);
    // The same walk as in `patched`, which stops at the first match; here the size record of each
    // sheet has to be changed.
    for (qsizetype at = 0; at + 4 <= manyLarge.size();) {
        const quint16 type = qFromLittleEndian<quint16>(manyLarge.constData() + at);
        if (type == 0x0200) {
            // Offsets from the start of the record: four bytes of head plus 4 for the rows, and
            // four plus 10 for the columns, the same fields that statingSize sets.
            qToLittleEndian<quint32>(4000, manyLarge.data() + at + 8);
            qToLittleEndian<quint16>(10, manyLarge.data() + at + 14);
        }
        at += 4 + qFromLittleEndian<quint16>(manyLarge.constData() + at + 2);
    }
    QTest::newRow(".xls of many sheets stating more than they hold")
        << compoundFile({{QStringLiteral("Workbook"), manyLarge}})
        << QStringLiteral("листы книги заявляют 1600000 ячеек");
    // 4000000000 doesn't fit a signed 32-bit integer. Read as one, it would be negative and could
    // slip under an upper limit.
    QTest::newRow(".xls sheet stating more rows than the format has")
        << compoundFile({{QStringLiteral("Workbook"), statingSize(stream, 4000000000u, 1)}})
        << QStringLiteral("размеры листа 4000000000 строк, 1 столбцов больше допустимых");
    // With a stated size of one row and one column, the text in A1 fits and the number in row 2 is
    // the first cell outside.
    QTest::newRow(".xls cell beyond its sheet's stated size")
        << compoundFile({{QStringLiteral("Workbook"), statingSize(stream, 1, 1)}})
        << QStringLiteral("ячейка в строке 2, столбце 1 лежит за пределами размеров листа");
}

void TestWorkbook::badFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // The .xls contents get this name as well, which contentDecidesTheFormat shows to make no
    // difference.
    const QString path = writeFile(dir_, QStringLiteral("bad.xlsx"), content);
    try {
        // Some faults show when the workbook is opened and others when a sheet is read. The test
        // accepts either, as long as a KovError comes out; another kind of exception isn't caught
        // here.
        readWhole(path);
        QFAIL("the file was read");
    } catch (const KovError& e) {
        // The failed text is printed along with the check, so a changed wording can be seen in the
        // test log.
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
