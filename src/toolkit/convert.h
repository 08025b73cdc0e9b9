// Whole-number conversion as the program's handlers use it.
#pragma once

#include <QString>
#include <optional>

namespace zal::toolkit {

// The text as a whole number: an optional sign followed by ASCII digits only, within the range of
// a 32-bit int. Blanks, other digit sets, exponents and hexadecimal are not whole numbers.
std::optional<int> parseWholeNumber(const QString &text);

// The conversion error's text for a text that is not a whole number.
QString conversionErrorText(const QString &text);

// Converts, or reports the conversion error in the error box and returns nothing: the calling
// handler stops there and the program goes on.
std::optional<int> strToIntOrReport(const QString &text);

} // namespace zal::toolkit
