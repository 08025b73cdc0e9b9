// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-number conversion as the program's handlers use it.
#pragma once

#include <QString>
#include <optional>

namespace zal::toolkit {

// The text as a whole number: an optional sign followed by ASCII digits only, within the range of
// a 32-bit int. Blanks before and after it (anything QChar::isSpace calls a blank) are not part
// of the number and are ignored, as a pasted " 40" shows 40 on screen; a blank inside it, a text
// of blanks only, other digit sets, exponents and hexadecimal are not whole numbers.
std::optional<int> parseWholeNumber(const QString &text);

// The conversion error's text for a text that is not a whole number, as the error box shows it:
// the text is quoted whole unless it is too long for the box to fit the screen (see boxText).
QString conversionErrorText(const QString &text);

// The age field's text is read in one of two ways, each handler using the one it needs:

// As the field's value: the text as a whole number, not clamped, or `minimum` (the field's) when
// the text is not one. Never shows a box.
int valueOrMinimum(const QString &text, int minimum);

// As its conversion: converts, or reports the conversion error in the error box and returns
// nothing: the calling handler stops there and the program goes on.
std::optional<int> strToIntOrReport(const QString &text);

} // namespace zal::toolkit
