#include "engine/io/NumberText.h"

#include "engine/io/Rounding.h"

#include <QLocale>

QString groupedNumber(double value, int decimals) {
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    const double rounded = roundTo(value, decimals);
    QString text = russian.toString(rounded == 0 ? 0.0 : rounded, 'f', decimals);
    // Qt's Russian locale groups with a no-break space already; say so rather than depend on it.
    for (QChar& c : text)
        if (c.isSpace())
            c = QChar(0x00A0);
    return text;
}

QString groupedNumberPlain(double value, int decimals) {
    return withOrdinarySpaces(groupedNumber(value, decimals));
}

QString withOrdinarySpaces(QString text) {
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}
