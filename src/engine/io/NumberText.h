#pragma once

#include <QString>

// Money, hours and percentages as an economist reads them: grouped the Russian way, "1 234 567,89". The
// groups are joined by a no-break space, so a narrow column never wraps a number in two. Rounding is the
// calculation's own (half away from zero), and a value that rounds to zero is shown as 0,00, never -0,00.
QString groupedNumber(double value, int decimals = 2);

// The same with ordinary spaces, for text that is read by programs as well as people (kovctl's output).
QString groupedNumberPlain(double value, int decimals = 2);

// A text made for the screen (the check's lines, a run's diagnostics) with its no-break spaces made
// ordinary ones, as kovctl prints it.
QString withOrdinarySpaces(QString text);
