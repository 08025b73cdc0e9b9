// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

namespace zal::toolkit {

namespace {
MessageInterceptor &interceptor()
{
    static MessageInterceptor current;
    return current;
}

// The room a message box gives its text on a screen. Past half the screen's width (500 pixels at
// most) Qt wraps the text beside the icon, and the box keeps its margins and its button row below
// the text; both are counted generously, so a text that fits here fits the real box.
struct TextRoom {
    int width;
    int height;
};

TextRoom textRoom(const QScreen &screen, const QFontMetrics &metrics)
{
    const QRect available = screen.availableGeometry();
    const int wrapWidth = qMin(available.width() / 2, 500);
    const int width = qMax(10 * metrics.averageCharWidth(), wrapWidth - 120);
    const int height = available.height() - 120 - 4 * metrics.lineSpacing();
    return { width, qMax(metrics.lineSpacing(), height) };
}

bool fits(const QString &text, const QFontMetrics &metrics, TextRoom room)
{
    const QRect bounds = metrics.boundingRect(
        QRect(0, 0, room.width, 1 << 24), Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
    return bounds.height() <= room.height && bounds.width() <= room.width;
}
} // namespace

namespace {

bool isBidiControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

// A box's text is always plain text: a name or a file name from outside that holds "<b>" is
// shown as typed, never read as markup (QMessageBox's own functions guess rich text). Its
// paragraphs run left to right whatever script the text starts with.
void showBox(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setLayoutDirection(Qt::LeftToRight);
    box.exec();
}

} // namespace

QString applicationTitle()
{
    return QStringLiteral("ZAL");
}

void setMessageInterceptor(MessageInterceptor next)
{
    interceptor() = std::move(next);
}

QString withBidiControlsShown(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (isBidiControl(c.unicode()))
            shown += QStringLiteral("[U+%1]")
                         .arg(uint(c.unicode()), 4, 16, QLatin1Char('0'))
                         .toUpper();
        else
            shown += c;
    }
    return shown;
}

void errorBox(const QString &given)
{
    const QString text = withBidiControlsShown(given);
    if (interceptor()) {
        interceptor()({ MessageKind::Error, applicationTitle(), text });
        return;
    }
    showBox(QMessageBox::Critical, QApplication::activeWindow(), applicationTitle(), text);
}

QString boxText(const QString &message, const QString &quoted)
{
    const QString whole = message.arg(quoted);
    const QWidget *window = QApplication::activeWindow();
    const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return whole;
    const QFontMetrics metrics(QApplication::font("QMessageBoxLabel"));
    const TextRoom room = textRoom(*screen, metrics);
    if (fits(whole, metrics, room))
        return whole;

    // The longest start of the quoted text that still fits, by bisection.
    const auto shortened = [&](qsizetype length) {
        if (length > 0 && quoted.at(length - 1).isHighSurrogate())
            --length; // never half a character
        return message.arg(quoted.left(length) + QChar(0x2026));
    };
    qsizetype low = 0;
    qsizetype high = quoted.size() - 1;
    while (low < high) {
        const qsizetype middle = low + (high - low + 1) / 2;
        if (fits(shortened(middle), metrics, room))
            low = middle;
        else
            high = middle - 1;
    }
    return shortened(low);
}

void informationBox(QWidget *parent, const QString &title, const QString &given)
{
    const QString text = withBidiControlsShown(given);
    if (interceptor()) {
        interceptor()({ MessageKind::Information, title, text });
        return;
    }
    showBox(QMessageBox::Information, parent, title, text);
}

} // namespace zal::toolkit
