// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/inerttext.h"

#include <QSet>

#ifdef ZAL_HAVE_ICU
#include <unicode/uchar.h>
#include <unicode/uspoof.h>
#endif

#include <algorithm>
#include <iterator>
#include <memory>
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
    std::optional<char32_t> unsafe;
    forEachCharacter(text, [&unsafe](char32_t c, bool whole) {
        if (!unsafe && (!whole || isControl(c) || isFormatCharacter(c)))
            unsafe = c;
    });
    return unsafe;
}

#ifdef ZAL_HAVE_ICU

// Characters that show nothing though they are not formatting characters: every
// default-ignorable code point by Unicode's own property (the combining grapheme joiner, Hangul
// fillers, variation selectors, the reserved ranges...), and the blank Braille pattern.
bool showsNothing(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || c == 0x2800;
}

// Unicode's identifier security (UTS #39) as ICU's spoof checker implements it, set up once: an
// id must be highly restrictive (one script, or Han with the Japanese or Korean scripts; digits
// and punctuation go with any), with digits of one system, no repeated or hidden combining mark.
struct SpoofChecker {
    USpoofChecker *checker = nullptr;
    SpoofChecker()
    {
        UErrorCode status = U_ZERO_ERROR;
        checker = uspoof_open(&status);
        uspoof_setRestrictionLevel(checker, USPOOF_HIGHLY_RESTRICTIVE);
        uspoof_setChecks(checker,
            USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS | USPOOF_INVISIBLE
                | USPOOF_HIDDEN_OVERLAY,
            &status);
        if (U_FAILURE(status)) {
            uspoof_close(checker);
            checker = nullptr;
        }
    }
    ~SpoofChecker() { uspoof_close(checker); }
    SpoofChecker(const SpoofChecker &) = delete;
    SpoofChecker &operator=(const SpoofChecker &) = delete;
};

// A configured checker checks from any thread.
const USpoofChecker *spoofChecker()
{
    static const SpoofChecker one;
    return one.checker;
}

const UChar *icuText(const QString &text)
{
    return reinterpret_cast<const UChar *>(text.utf16());
}

// UTS #39's skeleton of `text`: what it looks like, each character replaced by the one it is
// confusable with.
QString skeletonOf(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uspoof_getSkeleton(
        spoofChecker(), 0, icuText(text), int32_t(text.size()), nullptr, 0, &status);
    QString skeleton(length, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    uspoof_getSkeleton(spoofChecker(), 0, icuText(text), int32_t(text.size()),
        reinterpret_cast<UChar *>(skeleton.data()), length, &status);
    return U_FAILURE(status) ? QString() : skeleton;
}

bool hasLettersOfScript(const QString &text, QChar::Script wanted, bool other)
{
    const QList<uint> codes = text.toUcs4();
    return std::any_of(codes.cbegin(), codes.cend(), [&](uint code) {
        const QChar::Script script = QChar::script(code);
        if (script == QChar::Script_Common || script == QChar::Script_Inherited)
            return false;
        return other ? script != wanted : script == wanted;
    });
}

// A whole-script confusable with a Latin id: written in another script ("АВ4711" in Cyrillic,
// "Ꭰ4711" in Cherokee), it looks like an id in Latin letters (its skeleton has no letter of
// another script).
bool looksLatin(const QString &text)
{
    if (!hasLettersOfScript(text, QChar::Script_Latin, true))
        return false;
    const QString skeleton = skeletonOf(text);
    return !skeleton.isEmpty() && !hasLettersOfScript(skeleton, QChar::Script_Latin, true);
}

// Why ICU's spoof checker refuses the id, or empty.
QString spoofed(const QString &text)
{
    if (!spoofChecker())
        return QStringLiteral("l'identifiant du patient n'a pas pu être vérifié");
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<USpoofCheckResult, decltype(&uspoof_closeCheckResult)> result(
        uspoof_openCheckResult(&status), &uspoof_closeCheckResult);
    const int32_t failed
        = uspoof_check2(spoofChecker(), icuText(text), int32_t(text.size()), result.get(), &status);
    if (U_FAILURE(status))
        return QStringLiteral("l'identifiant du patient n'a pas pu être vérifié");
    if (failed & USPOOF_RESTRICTION_LEVEL)
        return QStringLiteral("l'identifiant du patient mêle des lettres de plusieurs écritures, "
                              "qui peuvent s'afficher pareil");
    if (failed & USPOOF_MIXED_NUMBERS)
        return QStringLiteral("l'identifiant du patient mêle des chiffres de plusieurs écritures");
    if (failed & (USPOOF_INVISIBLE | USPOOF_HIDDEN_OVERLAY))
        return QStringLiteral("l'identifiant du patient contient un signe caché par un autre");
    if (looksLatin(text))
        return QStringLiteral("l'identifiant du patient est écrit dans une autre écriture que le "
                              "latin, mais s'affiche comme un identifiant en lettres latines");
    return {};
}

#else

// Without ICU (the Windows build for now): the same characters by hand. Unicode's other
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

#endif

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

#ifndef ZAL_HAVE_ICU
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

QString spoofed(const QString &text)
{
    if (mixesLookalikeScripts(text))
        return QStringLiteral("l'identifiant du patient mêle des lettres de plusieurs écritures, "
                              "qui peuvent s'afficher pareil");
    return {};
}
#endif

} // namespace

bool recordIdsCheckedByUts39()
{
#ifdef ZAL_HAVE_ICU
    return spoofChecker() != nullptr;
#else
    return false;
#endif
}

bool isFormatCharacter(char32_t c)
{
    return QChar::category(c) == QChar::Other_Format;
}

QString inertText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    forEachCharacter(text, [&result](char32_t c, bool whole) {
        if (!whole || isFormatCharacter(c))
            return;
        if (isControl(c))
            result.append(QLatin1Char(' '));
        else
            appendCharacter(result, c);
    });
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
    if (const QString why = spoofed(text); !why.isEmpty())
        return { {}, why };
    return { text, {} };
}

} // namespace zal::exchange
