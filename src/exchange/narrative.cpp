// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/narrative.h"

namespace zal::exchange {

namespace {

// Whether XML 1.0 can hold the character: tab, line feed, carriage return, and no other control
// character; no lone half of a surrogate pair, no U+FFFE or U+FFFF.
bool xmlCanHold(char32_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return !(c >= 0xd800 && c <= 0xdfff) && c != 0xfffe && c != 0xffff;
}

// The text as XHTML character data: escaped, and only the characters XML can hold.
QString xhtmlText(const QString &text)
{
    QString held;
    held.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (xmlCanHold(c))
            held.append(QString::fromUcs4(&c, 1));
    }
    return held.toHtmlEscaped();
}

} // namespace

QJsonObject narrative(const QString &heading, const QStringList &lines)
{
    QString div = QStringLiteral("<div xmlns=\"http://www.w3.org/1999/xhtml\"><p>")
        + xhtmlText(heading) + QStringLiteral("</p>");
    if (!lines.isEmpty()) {
        div += QStringLiteral("<ul>");
        for (const QString &line : lines)
            div += QStringLiteral("<li>") + xhtmlText(line) + QStringLiteral("</li>");
        div += QStringLiteral("</ul>");
    }
    div += QStringLiteral("</div>");
    return QJsonObject { { QStringLiteral("status"), QStringLiteral("generated") },
        { QStringLiteral("div"), div } };
}

} // namespace zal::exchange
