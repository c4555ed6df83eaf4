// The workbook writer and reader: what is written is read back with its formats, the reader copes with
// workbooks of other producers, and broken or wrong files get a clear message.
#include "WorkbookSnapshot.h"

#include "engine/core/Db.h"
#include "engine/io/WorkbookModel.h"
#include "engine/io/XlsxReader.h"
#include "engine/io/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace {
using Parts = QList<QPair<QString, QByteArray>>;

QString fixture(const QString& name) {
    return QStringLiteral(KOV_SHARED_DIR "/fixtures/") + name;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// A zip package made of the given parts, as bytes.
QByteArray zipPackage(const Parts& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : parts) {
        zip_source_t* s = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        zip_file_add(zip, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(zip);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    QByteArray bytes(qsizetype(size), '\0');
    zip_source_read(buffer, bytes.data(), zip_uint64_t(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

// A workbook written by hand the way other producers write: prefixed elements, an absolute relationship
// target, sheets listed in another order than their files, rich text with phonetic hints, escaped
// characters, cells without addresses, formula results, an error value and inline rich text.
Parts handMadeParts() {
    const QByteArray ns = "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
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

Parts replacedPart(Parts parts, const QString& name, const QByteArray& data) {
    for (auto& p : parts)
        if (p.first == name)
            p.second = data;
    return parts;
}

QByteArray fixtureTruncatedTo(double share) {
    const QByteArray whole = fileBytes(fixture(QStringLiteral("mixed-openpyxl.xlsx")));
    return whole.left(qsizetype(whole.size() * share));
}

QByteArray fixtureWithChangedBytes() {
    QByteArray bytes = fileBytes(fixture(QStringLiteral("mixed-libreoffice.xlsx")));
    // The middle of the package lies inside a compressed part; spoiling it breaks that part only.
    for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i)
        bytes[i] = char(~bytes[i]);
    return bytes;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Opens the workbook and reads every sheet, so a failure anywhere in it shows.
void readWhole(const QString& path) {
    XlsxReader reader(path);
    for (int i = 0; i < reader.sheetNames().size(); ++i)
        reader.sheet(i);
}
} // namespace

class TestWorkbook : public QObject {
    Q_OBJECT
private slots:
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

    void thirdPartyWorkbooks_data();
    void thirdPartyWorkbooks();
    void handMadeWorkbook_data();
    void handMadeWorkbook();
    void noSuchSheet();
    void badFiles_data();
    void badFiles();

private:
    QTemporaryDir dir_;
};

void TestWorkbook::valuesReadBack_data() {
    QTest::addColumn<CellValue>("written");
    QTest::addColumn<QVariant>("read");
    QTest::newRow("cyrillic text") << CellValue(QStringLiteral("Оплата труда"))
                                   << QVariant(QStringLiteral("Оплата труда"));
    QTest::newRow("blanks around") << CellValue(QStringLiteral("  текст  "))
                                   << QVariant(QStringLiteral("  текст  "));
    QTest::newRow("digits as text stay text")
        << CellValue(QStringLiteral("211")) << QVariant(QStringLiteral("211"));
    QTest::newRow("line break") << CellValue(QStringLiteral("a\nb")) << QVariant(QStringLiteral("a\nb"));
    QTest::newRow("control character")
        << CellValue(QStringLiteral("a\x01z")) << QVariant(QStringLiteral("a\x01z"));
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
    QTest::newRow("a third") << CellValue(1.0 / 3) << QVariant(1.0 / 3);
}

void TestWorkbook::valuesReadBack() {
    QFETCH(CellValue, written);
    QFETCH(QVariant, read);
    Workbook book;
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("Лист"));
    if (const auto* text = std::get_if<QString>(&written))
        sheet.setText(2, 3, *text);
    else
        sheet.setNumber(2, 3, std::get<double>(written));
    sheet.setNumber(1, 1, 1); // something else on the sheet
    const QString path = dir_.filePath(QStringLiteral("values.xlsx"));
    writeXlsx(book, path);

    const XlsxSheet back = XlsxReader(path).sheet(0);
    const QVariant value = back.value(2, 3);
    QCOMPARE(value.typeId(), read.typeId());
    QCOMPARE(value, read);
    QCOMPARE(back.lastRow(), read.isValid() ? 2 : 1);
}

void TestWorkbook::sheetsKeepNamesAndOrder() {
    Workbook book;
    book.addSheet(QStringLiteral("Расчет")).setText(1, 1, QStringLiteral("первый"));
    book.addSheet(QStringLiteral("Распределенные")).setText(1, 1, QStringLiteral("второй"));
    const QString path = dir_.filePath(QStringLiteral("sheets.xlsx"));
    writeXlsx(book, path);

    XlsxReader reader(path);
    QCOMPARE(reader.sheetNames(), QStringList({QStringLiteral("Расчет"), QStringLiteral("Распределенные")}));
    QCOMPARE(reader.sheet(1).value(1, 1).toString(), QStringLiteral("второй"));
    QCOMPARE(reader.sheet(QStringLiteral("Распределенные")).value(1, 1).toString(), QStringLiteral("второй"));
    QCOMPARE(reader.sheet(QStringLiteral("Распределенные")).name(), QStringLiteral("Распределенные"));
}

void TestWorkbook::formatsReachTheFile_data() {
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
    QTest::newRow("row format, empty cell") << "Z3"
                                            << "b s16 hl vc";
    QTest::newRow("empty cell of a formatted range") << "E2"
                                                     << "hc vc w";
}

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
    s.setWrap({1, 5, 2, 5});
    s.setAlignment({1, 5, 2, 5}, HAlign::Center, VAlign::Center);
    s.setFill(CellRange::cell(1, 6), 8);
    s.setFill(CellRange::cell(1, 7), 3);
    const CellRange h1 = CellRange::cell(1, 8);
    s.setBold(h1);
    s.setHorizontalAlignment(h1, HAlign::Center);
    s.setBorders(h1, AllBorders);
    s.setFill(h1, 8);
    s.setText(3, 3, QStringLiteral("до"));
    s.formatRow(3, [](CellStyle& st) {
        st.bold = true;
        st.fontSize = 16;
        st.hAlign = HAlign::Left;
        st.vAlign = VAlign::Center;
    });
    s.setText(3, 2, QStringLiteral("после"));
    const QString path = dir_.filePath(QStringLiteral("formats.xlsx"));
    writeXlsx(book, path);

    int row = 0, column = 0;
    const QString letters = cell.left(1);
    row = cell.mid(1).toInt();
    column = letters[0].unicode() - 'A' + 1;
    QCOMPARE(WorkbookProbe(path).style(0, row, column).code(), format);
}

void TestWorkbook::borderKinds_data() {
    // The range B2:D4; expected sides of its cells row by row.
    QTest::addColumn<unsigned>("kinds");
    QTest::addColumn<QStringList>("sides");
    QTest::newRow("left edge") << unsigned(EdgeLeft) << QStringList{"L", "", "", "L", "", "", "L", "", ""};
    QTest::newRow("top edge") << unsigned(EdgeTop) << QStringList{"T", "T", "T", "", "", "", "", "", ""};
    QTest::newRow("bottom edge") << unsigned(EdgeBottom)
                                 << QStringList{"", "", "", "", "", "", "B", "B", "B"};
    QTest::newRow("right edge") << unsigned(EdgeRight) << QStringList{"", "", "R", "", "", "R", "", "", "R"};
    QTest::newRow("inside vertical") << unsigned(InsideVertical)
                                     << QStringList{"R", "LR", "L", "R", "LR", "L", "R", "LR", "L"};
    QTest::newRow("inside horizontal")
        << unsigned(InsideHorizontal) << QStringList{"B", "B", "B", "TB", "TB", "TB", "T", "T", "T"};
    QTest::newRow("all six") << unsigned(AllBorders) << QStringList(9, QStringLiteral("LTBR"));
}

void TestWorkbook::borderKinds() {
    QFETCH(unsigned, kinds);
    QFETCH(QStringList, sides);
    Workbook book;
    WorkbookSheet& s = book.addSheet(QStringLiteral("Рамки"));
    s.setBorders({2, 2, 4, 4}, kinds);
    const QString path = dir_.filePath(QStringLiteral("borders.xlsx"));
    writeXlsx(book, path);

    WorkbookProbe probe(path);
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c)
            QCOMPARE(probe.style(0, r, c).code(), sides[(r - 2) * 3 + (c - 2)]);
    QCOMPARE(probe.style(0, 1, 2).code(), QString()); // nothing outside the range
    QCOMPARE(probe.style(0, 3, 5).code(), QString());
}

void TestWorkbook::widthsHeightsAndMerges() {
    Workbook book;
    WorkbookSheet& s = book.addSheet(QStringLiteral("Размеры"));
    s.setColumnWidth(1, 1, 10);
    s.setColumnWidth(2, 2, 40);
    s.setColumnWidth(3, 5, 15);
    s.setRowHeight(1, 60);
    s.setRowHeight(3, 80);
    s.merge({1, 1, 1, 2});
    s.setBold(CellRange::cell(1, 1));
    s.setText(1, 1, QStringLiteral("Заголовок"));
    const QString path = dir_.filePath(QStringLiteral("sizes.xlsx"));
    writeXlsx(book, path);

    WorkbookProbe probe(path);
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
    QTest::newRow("no such folder") << "Лист"
                                    << "нет/такой/папки"
                                    << "Не удалось записать книгу";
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
    const QString path =
        dir_.filePath(folder.isEmpty() ? QStringLiteral("failed.xlsx") : folder + QStringLiteral("/f.xlsx"));
    try {
        writeXlsx(book, path);
        QFAIL("the workbook was written");
    } catch (const KovError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
    QVERIFY(!QFile::exists(path));
    // Nor is a half-written file left beside it.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList());
}

void TestWorkbook::replacesAnExistingFile() {
    const QString path = writeFile(dir_, QStringLiteral("old.xlsx"), "an older file");
    Workbook book;
    book.addSheet(QStringLiteral("Новый")).setNumber(1, 1, 7);
    writeXlsx(book, path);
    QCOMPARE(XlsxReader(path).sheet(0).value(1, 1), QVariant(7.0));
}

void TestWorkbook::thirdPartyWorkbooks_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    for (const char* file : {"mixed-openpyxl.xlsx", "mixed-libreoffice.xlsx"}) {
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
    const QJsonObject expected =
        QJsonDocument::fromJson(fileBytes(fixture(QStringLiteral("mixed-expected.json"))))
            .object()[key]
            .toObject();
    QVERIFY(!expected.isEmpty());

    XlsxReader reader(fixture(file));
    QCOMPARE(reader.sheetNames(), QStringList({QStringLiteral("Лист1"), QStringLiteral("Второй")}));
    const XlsxSheet byName = reader.sheet(sheet);
    const XlsxSheet byIndex = reader.sheet(index);

    QStringList found;
    for (const auto& [pos, cell] : byName.cells())
        if (cell.value.isValid())
            found << cellName(pos.first, pos.second);
    QStringList wanted = expected.keys();
    found.sort();
    wanted.sort();
    QCOMPARE(found, wanted);

    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QString name = it.key();
        int column = 0, i = 0;
        for (; name[i].isLetter(); ++i)
            column = column * 26 + (name[i].unicode() - 'A' + 1);
        const int row = name.mid(i).toInt();
        const QVariant got = byName.value(row, column);
        QCOMPARE(byIndex.value(row, column), got);
        const QJsonValue want = it.value();
        if (want.isBool()) {
            QCOMPARE(got.typeId(), QMetaType::Bool);
            QCOMPARE(got.toBool(), want.toBool());
        } else if (want.isDouble()) {
            QCOMPARE(got.typeId(), QMetaType::Double);
            QCOMPARE(got.toDouble(), want.toDouble());
        } else if (want.toString().startsWith(QLatin1String("date-serial "))) {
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
    QTest::newRow("cell without address follows") << first << 1 << 2 << QVariant(2.5);
    QTest::newRow("boolean false") << first << 1 << 3 << QVariant(false);
    QTest::newRow("formula text result") << first << 5 << 3 << QVariant(QStringLiteral("итог!"));
    QTest::newRow("error value") << first << 5 << 4 << QVariant(QStringLiteral("#DIV/0!"));
    QTest::newRow("inline rich text") << first << 5 << 5 << QVariant(QStringLiteral("в строке"));
    QTest::newRow("formatted empty cell") << first << 5 << 6 << QVariant();
    QTest::newRow("escaped line break") << first << 5 << 7 << QVariant(QStringLiteral("Строка\nвторая"));
    QTest::newRow("escaped escape") << first << 5 << 8 << QVariant(QStringLiteral("_x0041_"));
    QTest::newRow("empty shared string") << first << 5 << 9 << QVariant();
    QTest::newRow("absent cell") << first << 2 << 1 << QVariant();
    QTest::newRow("two-letter column, exponent") << QStringLiteral("Данные") << 10 << 27 << QVariant(-1500.0);
}

void TestWorkbook::handMadeWorkbook() {
    QFETCH(QString, sheet);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    const QString path = writeFile(dir_, QStringLiteral("handmade.xlsx"), zipPackage(handMadeParts()));
    XlsxReader reader(path);
    QCOMPARE(reader.sheetNames(), QStringList({QStringLiteral("Первый"), QStringLiteral("Данные")}));
    const XlsxSheet s = reader.sheet(sheet);
    QCOMPARE(s.value(row, column).typeId(), value.typeId());
    QCOMPARE(s.value(row, column), value);
    if (sheet == QLatin1String("Первый")) {
        QCOMPARE(s.styleIndex(5, 6), 3);
        QCOMPARE(s.lastRow(), 5);
        QCOMPARE(s.lastColumn(), 8);
    }
}

void TestWorkbook::noSuchSheet() {
    XlsxReader reader(fixture(QStringLiteral("mixed-openpyxl.xlsx")));
    QVERIFY_THROWS_EXCEPTION(KovError, reader.sheet(2));
    QVERIFY_THROWS_EXCEPTION(KovError, reader.sheet(-1));
    try {
        reader.sheet(QStringLiteral("лист1")); // names are exact
        QFAIL("a sheet was found");
    } catch (const KovError& e) {
        QCOMPARE(e.text(),
                 QStringLiteral("В книге %1 нет листа «лист1»")
                     .arg(QDir::toNativeSeparators(
                         QFileInfo(fixture(QStringLiteral("mixed-openpyxl.xlsx"))).absoluteFilePath())));
    }
}

void TestWorkbook::badFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString damaged = QStringLiteral("поврежден или записан не полностью");
    const QString notWorkbook = QStringLiteral("не является книгой Excel");
    QTest::newRow("truncated to a half") << fixtureTruncatedTo(0.5) << damaged;
    QTest::newRow("truncated by its last bytes") << fixtureTruncatedTo(0.99) << damaged;
    QTest::newRow("only the first bytes") << fixtureTruncatedTo(0.01) << damaged;
    QTest::newRow("bytes changed inside a part") << fixtureWithChangedBytes() << damaged;
    QTest::newRow("text file") << QByteArray("КОСГУ;Сумма\n211;100\n") << notWorkbook;
    QTest::newRow("empty file") << QByteArray() << notWorkbook;
    QTest::newRow("Excel 97-2003 workbook") << fileBytes(fixture(QStringLiteral("mixed-libreoffice.xls")))
                                            << QStringLiteral("книга Excel 97-2003 (.xls)");
    QTest::newRow("zip of other files")
        << zipPackage({{QStringLiteral("readme.txt"), "hello"}}) << notWorkbook;
    QTest::newRow("package of another document")
        << zipPackage(replacedPart(handMadeParts(), QStringLiteral("xl/workbook.xml"), "<document/>"))
        << notWorkbook;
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
}

void TestWorkbook::badFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = writeFile(dir_, QStringLiteral("bad.xlsx"), content);
    try {
        readWhole(path);
        QFAIL("the file was read");
    } catch (const KovError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
