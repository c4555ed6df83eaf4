#pragma once

#include <QByteArrayView>
#include <QString>

// DOS code page 866, in which the payroll system stores its texts. Every byte becomes exactly one character:
// a zero byte stays U+0000 and a blank stays a blank, so fixed-width fields keep their trailing blanks.
QChar oemCharToUnicode(unsigned char byte);
QString oemToUnicode(QByteArrayView bytes);

// The payroll utility routine, in the Unicode program: converts `count` bytes of src into dst.
void _oemtal(const char* src, QChar* dst, quint16 count);
