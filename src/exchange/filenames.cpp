// SPDX-License-Identifier: GPL-3.0-or-later
// Ages from birth dates, and file names made from what a file says about the patient.
#include "exchange/exchange.h"
#include "exchange/inerttext.h"

#include <QRegularExpression>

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
    const qsizetype room = kLongestStem - suffix.size();
    QString name = fileNamePart(stem, room);
    if (name.isEmpty())
        name = QStringLiteral("patient");
    if (reservedOnWindows(name + suffix))
        name = fileNamePart(QLatin1Char('_') + name, room);
    return name + suffix;
}

} // namespace zal::exchange
