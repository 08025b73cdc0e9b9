// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/inerttext.h"

#include <optional>

namespace zal::exchange {

namespace {

bool isControl(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

QString codePoint(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

// The first character that inertText would remove or turn into a blank, if any.
std::optional<char32_t> firstUnsafe(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(++i));
            if (isFormatCharacter(code))
                return code;
        } else if (c.isSurrogate() || isControl(c.unicode()) || isFormatCharacter(c.unicode())) {
            return c.unicode();
        }
    }
    return std::nullopt;
}

} // namespace

bool isFormatCharacter(char32_t c)
{
    return QChar::category(c) == QChar::Other_Format;
}

QString inertText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const QChar low = text.at(++i);
            if (!isFormatCharacter(QChar::surrogateToUcs4(c, low)))
                result.append(c).append(low);
        } else if (isControl(c.unicode())) {
            result.append(QLatin1Char(' '));
        } else if (!c.isSurrogate() && !isFormatCharacter(c.unicode())) {
            result.append(c);
        }
    }
    return result.simplified();
}

OutsideText patientNameFromOutside(const QString &name)
{
    const QString text = inertText(name);
    if (text.size() > kLongestName)
        return { {},
            QStringLiteral("le nom du patient a %1 caractères, %2 au plus sont admis")
                .arg(text.size())
                .arg(kLongestName) };
    return { text, {} };
}

OutsideText recordIdFromOutside(const QString &id)
{
    const QString text = id.trimmed();
    if (const std::optional<char32_t> unsafe = firstUnsafe(text))
        return { {},
            QStringLiteral("l'identifiant du patient contient un caractère invisible ou de "
                           "contrôle (%1)")
                .arg(codePoint(*unsafe)) };
    if (text.size() > kLongestRecordId)
        return { {},
            QStringLiteral("l'identifiant du patient a %1 caractères, %2 au plus sont admis")
                .arg(text.size())
                .arg(kLongestRecordId) };
    return { text, {} };
}

} // namespace zal::exchange
