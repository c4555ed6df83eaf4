// Rounding, grouped numbers, byte exchange and DOS code-page conversion used by the calculation and the
// payroll reader.
#include "engine/io/ByteOrder.h"
#include "engine/io/CodePage866.h"
#include "engine/io/NumberText.h"
#include "engine/io/Rounding.h"

#include <QTest>

#include <cmath>

class TestOutside : public QObject {
    Q_OBJECT
private slots:
    void round2_data();
    void round2();
    void rnddInPlace();
    void groupedNumber_data();
    void groupedNumber();
    void swb_data();
    void swb();
    void oem_data();
    void oem();
    void oemEveryByteIsOneCharacter();
};

void TestOutside::round2_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("down") << 1.234 << 1.23;
    QTest::newRow("up") << 1.236 << 1.24;
    QTest::newRow("negative") << -1.236 << -1.24;
    // 2.675 has no exact binary form and is stored slightly below the half, so plain scaling and
    // rounding can give 2.67. The half has to be judged by the decimal value; 1.005 is the same
    // case.
    QTest::newRow("half stored below") << 2.675 << 2.68;
    QTest::newRow("half 1.005") << 1.005 << 1.01;
    QTest::newRow("negative half") << -1.005 << -1.01;
    // 0.125 is exact in binary, so this row fixes the rule for true halves: away from zero, giving
    // 0.13, where rounding to even would give 0.12.
    QTest::newRow("half 0.125") << 0.125 << 0.13;
    QTest::newRow("carry into units") << 9.995 << 10.0;
    QTest::newRow("carry from 99.999") << 99.999 << 100.0;
    // The counterpart of the half cases: whatever lifts 2.675 to 2.68 must not lift a sum that is
    // merely a little above 99.99.
    QTest::newRow("float sum just below 100") << 99.99000000000001 << 99.99;
    QTest::newRow("already two decimals") << 333.3 << 333.3;
    QTest::newRow("tiny negative to zero") << -0.004 << 0.0;
    QTest::newRow("below half") << 0.0049999 << 0.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("large") << 123456789.125 << 123456789.13;
    QTest::newRow("share of a third") << 100.0 / 3 << 33.33;
    QTest::newRow("two thirds") << 20.0 / 3 << 6.67;
}

void TestOutside::round2() {
    QFETCH(double, value);
    QFETCH(double, expected);
    // The global qualifier is needed because the slot has the same name and would hide the
    // function.
    const double r = ::round2(value);
    QCOMPARE(r, expected);
    // Negative zero compares equal to zero, so the check above cannot see it; only the sign bit
    // can. The second condition lets real negatives such as -1.24 through.
    QVERIFY(!std::signbit(r) || r != 0.0); // no negative zero
}

void TestOutside::groupedNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("millions") << 1234567.891 << 2 << QStringLiteral("1 234 567,89");
    QTest::newRow("below a thousand") << 999.994 << 2 << QStringLiteral("999,99");
    // Rounding has to come before grouping: 999.995 becomes 1000.00 first and only then needs a
    // separator.
    QTest::newRow("carry into a group") << 999.995 << 2 << QStringLiteral("1 000,00");
    QTest::newRow("half stored below") << 2.675 << 2 << QStringLiteral("2,68");
    QTest::newRow("negative") << -408812.886 << 2 << QStringLiteral("-408 812,89");
    // The minus sign must follow the rounded value, not the input, or this would read as -0,00.
    QTest::newRow("rounds to zero from below") << -0.004 << 2 << QStringLiteral("0,00");
    QTest::newRow("no decimals") << 1500000.0 << 0 << QStringLiteral("1 500 000");
    QTest::newRow("one decimal") << 12.25 << 1 << QStringLiteral("12,3");
}

void TestOutside::groupedNumber() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    // The expected texts use ordinary blanks, which is the plain form; the screen form is checked
    // against the same text below.
    QCOMPARE(groupedNumberPlain(value, decimals), expected);
    // On screen the groups hold together: no breakable space inside a number.
    const QString screen = ::groupedNumber(value, decimals);
    // replace() changes the string it is called on, so it works on a copy and the next check still
    // sees the original separators.
    QCOMPARE(QString(screen).replace(QChar(0x00A0), QLatin1Char(' ')), expected);
    QVERIFY(!screen.contains(QLatin1Char(' ')));
}

void TestOutside::rnddInPlace() {
    double x = 1.236;
    _rndd(&x, 2);
    QCOMPARE(x, 1.24);
    double y = 2.5;
    // With 0 decimals 2.5 goes to 3, the same rule for halves as round2; rounding to even would
    // give 2.
    _rndd(&y, 0);
    QCOMPARE(y, 3.0);
    double nan = std::nan("");
    _rndd(&nan, 2);
    // Not-a-number has to come through unchanged in kind and must not turn into a figure that
    // looks valid.
    QVERIFY(std::isnan(nan));
    _rndd(nullptr, 2); // must not crash
}

void TestOutside::swb_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("two bytes") << QByteArray("\x01\x2C", 2) << QByteArray("\x2C\x01", 2);
    // The explicit length matters: without it QByteArray would stop at the zero byte and the input
    // would be empty.
    QTest::newRow("zero high byte") << QByteArray("\x00\xFF", 2) << QByteArray("\xFF\x00", 2);
    // The whole field is reversed. Swapping within pairs would give 02 01 04 03 instead.
    QTest::newRow("four bytes") << QByteArray("\x01\x02\x03\x04", 4) << QByteArray("\x04\x03\x02\x01", 4);
}

void TestOutside::swb() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    // _swb receives a bare pointer and a length, so the output must already have its full size.
    QByteArray out(input.size(), '\0');
    _swb(input.constData(), out.data(), static_cast<int>(input.size()));
    QCOMPARE(out, expected);
    // In place as well.
    QByteArray same = input;
    _swb(same.constData(), same.data(), static_cast<int>(same.size()));
    QCOMPARE(same, expected);
}

void TestOutside::oem_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("capitals") << QByteArray("\x80\x81\x9F") << QStringLiteral("АБЯ");
    QTest::newRow("lower first half") << QByteArray("\xA0\xAF") << QStringLiteral("ап");
    // In this code page the small letters are not contiguous: а to п sit at A0 to AF, р to я at E0
    // to EF, with box drawing between them. One fixed offset cannot cover both rows.
    QTest::newRow("lower second half") << QByteArray("\xE0\xEF") << QStringLiteral("ря");
    QTest::newRow("yo") << QByteArray("\xF0\xF1") << QStringLiteral("Ёё");
    QTest::newRow("ascii and digits") << QByteArray("Tab 12") << QStringLiteral("Tab 12");
    QTest::newRow("trailing blanks kept")
        << QByteArray("\x88\xA2\xA0\xAD\xAE\xA2   ") << QStringLiteral("Иванов   ");
    // Zero bytes are data here and do not end the text, so three bytes must give three characters.
    QTest::newRow("zero bytes kept") << QByteArray("\x8F\x0\x0", 3)
                                     << QString(QStringLiteral("П") + QChar(0) + QChar(0));
    QTest::newRow("numero sign") << QByteArray("\xFC") << QStringLiteral("№");
    QTest::newRow("box drawing") << QByteArray("\xC4\xB3") << QStringLiteral("─│");
    QTest::newRow("no-break space") << QByteArray("\xFF") << QString(QChar(0x00A0));
}

void TestOutside::oem() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(oemToUnicode(bytes), expected);
    // One character per byte, so the output is as long as the input. The length is passed as
    // quint16, which limits a call to 65535 bytes.
    QVector<QChar> out(bytes.size());
    _oemtal(bytes.constData(), out.data(), static_cast<quint16>(bytes.size()));
    // The length is given explicitly, so zero characters survive and the buffer needs no
    // terminator.
    QCOMPARE(QString(out.constData(), out.size()), expected);
}

void TestOutside::oemEveryByteIsOneCharacter() {
    QByteArray all(256, '\0');
    // Where char is signed, values from 128 up become negative, so the conversion must treat each
    // byte as unsigned.
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const QString text = oemToUnicode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256); // one to one: no two bytes alike
}

QTEST_GUILESS_MAIN(TestOutside)
#include "test_outside.moc"
