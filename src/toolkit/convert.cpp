// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/convert.h"

#include "toolkit/messages.h"

#include <limits>

namespace zal::toolkit {

// Blanks are trimmed from both ends before the sign is read, so " -5 " parses while "- 5" fails on
// the blank after the sign.
std::optional<int> parseWholeNumber(const QString &text)
{
    qsizetype pos = 0;
    qsizetype end = text.size();
    while (pos < end && text.at(pos).isSpace())
        ++pos;
    while (end > pos && text.at(end - 1).isSpace())
        --end;
    bool negative = false;
    if (pos < end && (text.at(pos) == u'+' || text.at(pos) == u'-')) {
        negative = text.at(pos) == u'-';
        ++pos;
    }
    // An empty text, one of blanks only, or a lone "+" or "-" ends here with no value.
    if (pos == end)
        return std::nullopt;
    long long magnitude = 0;
    // A negative number may reach one past the positive maximum, so "-2147483648" is accepted
    // while "2147483648" is rejected.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    for (; pos < end; ++pos) {
        const char16_t c = text.at(pos).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Checking after every digit keeps magnitude at most limit*10+9, so a long run of digits
        // can never overflow the long long.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QString conversionErrorText(const QString &text)
{
    return boxText(QStringLiteral("'%1' n'est pas une valeur entière correcte."), text);
}

int valueOrMinimum(const QString &text, int minimum)
{
    return parseWholeNumber(text).value_or(minimum);
}

std::optional<int> strToIntOrReport(const QString &text)
{
    std::optional<int> value = parseWholeNumber(text);
    if (!value)
        errorBox(conversionErrorText(text));
    return value;
}

} // namespace zal::toolkit
