// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside (a name, a record id, from a file or the command line) made inert before it
// reaches the screen, a printout, an export or a file name: no control character, no invisible
// formatting character that could turn the text around ("Age : 52 ans" shown as "sna 25 : egA"),
// and no more of it than the header holds.
#pragma once

#include <QString>

namespace zal::exchange {

// The longest patient name and record id taken from outside (in UTF-16 units): the header's
// name field holds kLongestName; a practice software's identifiers are far shorter than
// kLongestRecordId.
inline constexpr qsizetype kLongestName = 100;
inline constexpr qsizetype kLongestRecordId = 64;

// Bidirectional controls and every other invisible formatting character (Unicode category Cf:
// U+202A–U+202E, U+2066–U+2069, U+200E, U+200F, U+061C, zero-width characters, U+FEFF…).
bool isFormatCharacter(char32_t c);

// Calls `visit(code, whole)` for each character of `text` in order: a surrogate pair as its one
// code point, with `whole` true; half of a pair (which a text field can hold) as its lone code
// unit, with `whole` false. The one walk over UTF-16 that the sanitizers share.
template <typename Visit> void forEachCharacter(const QString &text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(c, text.at(i + 1)), true);
            ++i;
        } else {
            visit(char32_t(c.unicode()), !c.isSurrogate());
        }
    }
}

// `text` with the character `c` appended (not through QString::fromUcs4, which takes a leading
// U+FEFF for a byte order mark and drops it).
inline void appendCharacter(QString &text, char32_t c)
{
    if (c < 0x10000) {
        text.append(QChar(char16_t(c)));
    } else {
        text.append(QChar(QChar::highSurrogate(c)));
        text.append(QChar(QChar::lowSurrogate(c)));
    }
}

// `text` with its control characters (tabs, line breaks…) turned into blanks, its formatting
// characters and half characters (lone surrogates) removed, its blanks collapsed and trimmed.
QString inertText(const QString &text);

// What is taken from outside, or the French reason it is refused, without a capital or a final
// full stop ("le nom du patient a 150 caractères, 100 au plus sont admis").
struct OutsideText {
    QString text;
    QString refusal;
};

// A patient's name: made inert; refused when longer than kLongestName.
OutsideText patientNameFromOutside(const QString &name);
// Whether record ids are checked by Unicode's identifier security (UTS #39) through ICU's spoof
// checker (below); false in a build without ICU (the Windows one for now), where hand-written rules
// stand in and the whole-script and mixed-digit checks are not made.
bool recordIdsCheckedByUts39();

// A record id: refused when it holds a control or formatting character (an identifier is not
// altered: the practice software must find its record by it), a character that shows nothing
// (every default-ignorable code point, the Hangul fillers, the blank Braille pattern) or that
// draws like another (a blank other than the space, a combining mark, a compatibility character
// such as a fullwidth digit, Latin letters mixed with Greek or Cyrillic ones), or when longer
// than kLongestRecordId; blanks around it are dropped.
OutsideText recordIdFromOutside(const QString &id);

} // namespace zal::exchange
