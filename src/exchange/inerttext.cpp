// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/inerttext.h"

#include <QSet>

#include <algorithm>
#include <iterator>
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

// Characters that show nothing though they are not formatting characters: Unicode's other
// default-ignorable code points (the combining grapheme joiner, Hangul fillers, variation
// selectors, the reserved ranges) and the blank Braille pattern.
bool showsNothing(char32_t c)
{
    struct Range {
        char32_t first;
        char32_t last;
    };
    // clang-format off
    static constexpr Range kRanges[] = {
        {0x034F, 0x034F}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F},
        {0x2800, 0x2800}, {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0},
        {0xFFF0, 0xFFF8}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    // clang-format on
    return std::any_of(std::begin(kRanges), std::end(kRanges),
        [c](const Range &range) { return c >= range.first && c <= range.last; });
}

// Why a record id's character may be taken for another, or empty: a blank other than the space,
// a combining mark (drawn on the character before it), a compatibility character that draws like
// another (fullwidth digits and letters, ligatures, superscripts).
QString drawsLikeAnother(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Separator_Space && c != U' ')
        return QStringLiteral("un blanc qui n'est pas une espace");
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing
        || category == QChar::Mark_SpacingCombining)
        return QStringLiteral("un signe qui se combine au caractère précédent");
    const QString alone = QString::fromUcs4(&c, 1);
    if (alone.normalized(QString::NormalizationForm_KC) != alone)
        return QStringLiteral("un caractère qui s'affiche comme un autre");
    return {};
}

// Letters of two scripts among Latin, Greek and Cyrillic, whose capitals draw alike ("D4711"
// with a Cyrillic "D" is another id that shows the same).
bool mixesLookalikeScripts(const QString &text)
{
    QSet<QChar::Script> scripts;
    for (const uint code : text.toUcs4()) {
        const QChar::Script script = QChar::script(code);
        if (script == QChar::Script_Latin || script == QChar::Script_Greek
            || script == QChar::Script_Cyrillic)
            scripts.insert(script);
    }
    return scripts.size() > 1;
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
                .arg(QString::number(text.size()), QString::number(kLongestName)) };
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
                .arg(QString::number(text.size()), QString::number(kLongestRecordId)) };
    for (const uint code : text.toUcs4()) {
        if (showsNothing(code))
            return { {},
                QStringLiteral("l'identifiant du patient contient un caractère qui ne s'affiche "
                               "pas (%1)")
                    .arg(codePoint(code)) };
        if (const QString why = drawsLikeAnother(code); !why.isEmpty())
            return { {},
                QStringLiteral("l'identifiant du patient contient %1 (%2)")
                    .arg(why, codePoint(code)) };
    }
    if (mixesLookalikeScripts(text))
        return { {},
            QStringLiteral("l'identifiant du patient mêle des lettres latines, grecques ou "
                           "cyrilliques, qui s'affichent pareil") };
    return { text, {} };
}

} // namespace zal::exchange
