// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/builders.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QShortcut>

namespace zal::toolkit {

QFont formFont()
{
    // The lambda runs on the first call only, and the function-local static is initialised once
    // even if several threads call in at the same time. A family installed after that first call
    // is not picked up.
    static const QString family = [] {
        const QString preferred = QStringLiteral("MS Sans Serif");
        return QFontDatabase::hasFamily(preferred) ? preferred : QStringLiteral("Arial");
    }();
    QFont font(family);
    // A pixel size rather than a point size keeps the text height independent of the screen's DPI,
    // so captions stay within their fixed places.
    font.setPixelSize(11);
    return font;
}

QFont arialFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

QString toQString(const std::string &text)
{
    // Passing the length stops the conversion from looking for a terminator, so a NUL byte inside
    // the string is kept.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QStringList toQStringList(const std::vector<std::string> &lines)
{
    QStringList list;
    list.reserve(qsizetype(lines.size()));
    for (const std::string &line : lines)
        list.append(toQString(line));
    return list;
}

QString withShortcut(const QString &tooltip, const char *shortcutName)
{
    // With two string arguments, arg() replaces %1 and %2 in a single pass. A tooltip that itself
    // contains "%2" is therefore left as it is.
    return QStringLiteral("%1 (%2)").arg(tooltip, QString::fromUtf8(shortcutName));
}

namespace {
QShortcut *windowShortcut(QWidget *window, const QKeySequence &keys)
{
    // Only shortcuts whose parent is the window itself are searched, as addButtonShortcut creates
    // them; shortcuts parented to child widgets never match.
    for (QShortcut *shortcut : window->findChildren<QShortcut *>(Qt::FindDirectChildrenOnly)) {
        if (shortcut->key() == keys)
            return shortcut;
    }
    return nullptr;
}
} // namespace

// Two shortcuts of the same keys in one window would cancel each other out (Qt calls them
// ambiguous): a second button of the same keys shares the first one's shortcut.
void addButtonShortcut(QWidget *window, QAbstractButton *button, const QKeySequence &keys)
{
    QShortcut *shortcut = windowShortcut(window, keys);
    if (!shortcut) {
        shortcut = new QShortcut(keys, window);
        // The name comes from the first button given these keys; buttons that share the shortcut
        // later leave it unchanged.
        shortcut->setObjectName(button->objectName() + QStringLiteral("Shortcut"));
    }
    // Each button adds its own connection, with the button as context, so deleting a button
    // removes only its connection. The test inside the lambda decides which of the sharing buttons
    // react.
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
}

void setEnabled(std::initializer_list<QWidget *> controls, bool enabled)
{
    for (QWidget *control : controls)
        control->setEnabled(enabled);
}

ControlBuilder::ControlBuilder(std::optional<QFont> font)
    : m_font(std::move(font))
{ }

template <typename Control>
Control *ControlBuilder::place(Control *control, const char *name, QRect rect) const
{
    // The names are read as Latin-1, so they are expected to be plain ASCII identifiers.
    control->setObjectName(QString::fromLatin1(name));
    if (m_font)
        control->setFont(*m_font);
    // Controls are placed at absolute positions with no layout, so `rect` is in the parent's
    // coordinates and never changes on its own.
    control->setGeometry(rect);
    return control;
}

TCheckBox *ControlBuilder::checkBox(
    QWidget *parent, const char *name, const QString &caption, QRect place) const
{
    return this->place(new TCheckBox(caption, parent), name, place);
}

TRadioButton *ControlBuilder::radioButton(
    QWidget *parent, const char *name, const QString &caption, QRect place) const
{
    return this->place(new TRadioButton(caption, parent), name, place);
}

QGroupBox *ControlBuilder::groupBox(
    QWidget *parent, const char *name, const QString &caption, QRect place) const
{
    return this->place(new QGroupBox(caption, parent), name, place);
}

TRadioGroup *ControlBuilder::radioGroup(QWidget *parent, const char *name, const QString &caption,
    const QStringList &items, QRect place, int columns) const
{
    return this->place(new TRadioGroup(caption, items, parent, columns), name, place);
}

QLabel *ControlBuilder::reminderLabel(
    QWidget *parent, const char *name, const QString &text, QRect place) const
{
    QLabel *label = this->place(new QLabel(text, parent), name, place);
    QPalette pal = label->palette();
    // WindowText is the palette role QLabel draws its text with; the copy keeps the label's other
    // colours.
    pal.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(pal);
    return label;
}

} // namespace zal::toolkit
