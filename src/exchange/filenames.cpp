// SPDX-License-Identifier: GPL-3.0-or-later
// Ages from birth dates, and file names made from what a file says about the patient.
#include "exchange/exchange.h"
#include "exchange/inerttext.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

namespace zal::exchange {

namespace {

constexpr qsizetype kLongestStem = 80;

// Characters Windows refuses in a file name, besides the control characters; '/' for Linux too.
bool forbiddenInFileName(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control
        || forbidden.contains(c);
}

// Windows' device names, which it refuses as a name whatever follows after a dot ("NUL.txt").
bool reservedOnWindows(const QString &name)
{
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9¹²³]|LPT[1-9¹²³])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return reserved.match(name).hasMatch();
}

QString withoutForbiddenCharacters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(c);
            result.append(text.at(++i));
        } else {
            result.append(c.isSurrogate() || forbiddenInFileName(c) ? QLatin1Char('_') : c);
        }
    }
    // "..", and a leading dot that hides the file on Linux.
    static const QRegularExpression dots(QStringLiteral("\\.{2,}"));
    result.replace(dots, QStringLiteral("_"));
    return result;
}

QString withoutFormatCharacters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const QChar low = text.at(++i);
            if (!isFormatCharacter(QChar::surrogateToUcs4(c, low)))
                result.append(c).append(low);
        } else if (!isFormatCharacter(c.unicode())) {
            result.append(c);
        }
    }
    return result;
}

// Windows drops dots and blanks at the end of a name; blanks at either end only mislead.
QString trimmedForWindows(QString text)
{
    while (!text.isEmpty() && (text.back() == QLatin1Char('.') || text.back().isSpace()))
        text.chop(1);
    while (!text.isEmpty() && (text.front() == QLatin1Char('.') || text.front().isSpace()))
        text.remove(0, 1);
    return text;
}

// At most `length` UTF-16 units, never half a character.
QString cut(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    const bool splitsPair = text.at(length - 1).isHighSurrogate();
    return text.left(splitsPair ? length - 1 : length);
}

// Escaped as "%XX" (a code below 256) or "%uXXXX": '%' itself is escaped, so that no
// escape can be read as a character of the text, nor the reverse.
QString escaped(char16_t code)
{
    const bool small = code < 0x100;
    return (small ? QStringLiteral("%") : QStringLiteral("%u"))
        + QString::number(uint(code), 16).rightJustified(small ? 2 : 4, QLatin1Char('0')).toUpper();
}

// What a file name cannot hold as it is, on Linux or Windows: control characters, separators,
// the characters Windows refuses, and the escape and cut marks ('%', '~').
bool escapedInFileName(QChar c)
{
    static const QString marks = QStringLiteral("%~");
    return c.isSurrogate() || forbiddenInFileName(c) || (c.unicode() >= 0x80 && c.unicode() < 0xa0)
        || marks.contains(c);
}

// Dots and blanks at the ends (Windows drops them at the end; a leading dot hides the file).
bool escapedAtAnEnd(QChar c)
{
    return c == QLatin1Char('.') || c.isSpace();
}

// The text as units of a file name, one per character (a pair of surrogates is one).
QStringList escapedUnits(const QString &text)
{
    QStringList units;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            units << text.mid(i, 2);
            ++i;
        } else {
            units << (escapedInFileName(c) ? escaped(c.unicode()) : QString(c));
        }
    }
    if (escapedAtAnEnd(text.front()))
        units.front() = escaped(text.front().unicode());
    if (escapedAtAnEnd(text.back()))
        units.back() = escaped(text.back().unicode());
    return units;
}

// Too long a name keeps its beginning and a short hash of the whole text after a '~' (which the
// text cannot hold unescaped), so that two long texts alike at first stay apart.
QStringList cutWithHash(const QStringList &units, qsizetype room, const QString &text)
{
    const QString mark = QLatin1Char('~')
        + QString::fromLatin1(
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
    QStringList kept;
    qsizetype length = 0;
    for (const QString &unit : units) {
        if (length + unit.size() > room - mark.size())
            break;
        kept << unit;
        length += unit.size();
    }
    kept << mark;
    return kept;
}

} // namespace

int ageAt(const QDate &birthDate, const QDate &date)
{
    if (!birthDate.isValid() || !date.isValid() || date < birthDate)
        return -1;
    int age = date.year() - birthDate.year();
    const bool birthdayToCome = date.month() < birthDate.month()
        || (date.month() == birthDate.month() && date.day() < birthDate.day());
    return birthdayToCome ? age - 1 : age;
}

QString fileNamePart(const QString &text, qsizetype longest)
{
    // Invisible characters first, so that none turns the name around on screen.
    const QString part
        = trimmedForWindows(withoutForbiddenCharacters(withoutFormatCharacters(text)));
    return trimmedForWindows(cut(part, longest));
}

QString safeFileStem(const QString &stem, const QDate &date)
{
    const QString suffix
        = date.isValid() ? QLatin1Char('_') + date.toString(Qt::ISODate) : QString();
    const QString text = withoutFormatCharacters(stem);
    if (text.isEmpty())
        return QStringLiteral("patient") + suffix;
    QStringList units = escapedUnits(text);
    if (reservedOnWindows(text + suffix))
        units.front() = escaped(text.front().unicode());
    const qsizetype room = kLongestStem - suffix.size();
    if (units.join(QString()).size() > room)
        units = cutWithHash(units, room, text);
    return units.join(QString()) + suffix;
}

} // namespace zal::exchange
