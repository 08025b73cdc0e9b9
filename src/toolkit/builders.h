// SPDX-License-Identifier: GPL-3.0-or-later
// The form fonts and the builders that make a form's controls: each control named (its
// objectName), captioned and placed at its fixed position. Pages and questionnaire dialogs build
// their questions through the same builder, each with its own font.
#pragma once

#include "toolkit/controls.h"

#include <QFont>
#include <QKeySequence>
#include <QRect>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QGroupBox;
class QLabel;

namespace zal::toolkit {

// The font of the forms: "MS Sans Serif" where it is installed; elsewhere Arial (Liberation Sans
// on Debian), whose metrics keep the captions within their fixed places. The family is looked up
// once, which spares a search for substitutes on every font the window resolves.
QFont formFont();
// Arial at a pixel size, the font of the pages' and dialogs' own texts.
QFont arialFont(int pixelSize, bool bold = false);

// UTF-8 texts of the rules as Qt strings.
QString fromUtf8(const char *text);
QString toQString(const std::string &text);
// A caption of the rules' questions, as the pages and the dialogs show it.
inline QString caption(const char *utf8)
{
    return fromUtf8(utf8);
}
QStringList toQStringList(const std::vector<std::string> &lines);

// The keyboard shortcuts of the buttons that never take the focus: "Valider" and the resets.
// Their French names are shown in the buttons' tooltips.
inline const QKeySequence kValidateShortcut(Qt::CTRL | Qt::Key_Return);
inline const QKeySequence kResetShortcut(Qt::CTRL | Qt::Key_Delete);
inline constexpr const char *kValidateShortcutName = "Ctrl+Entrée";
inline constexpr const char *kResetShortcutName = "Ctrl+Suppr";
// "caption (Ctrl+...)": a tooltip that names the shortcut.
QString withShortcut(const QString &tooltip, const char *shortcutName);
// Gives `button` its shortcut: pressing it anywhere in `window` clicks the button while the
// button is visible and enabled, without moving the focus. Buttons given the same keys share
// them: the one visible at the time is clicked.
void addButtonShortcut(QWidget *window, QAbstractButton *button, const QKeySequence &keys);

// Enables or greys out questions together (follow-up questions opened by an answer).
void setEnabled(std::initializer_list<QWidget *> controls, bool enabled);

// Makes the controls of one form. With a font, every control gets it; without, each control
// inherits its parent's.
class ControlBuilder {
public:
    explicit ControlBuilder(std::optional<QFont> font = std::nullopt);

    TCheckBox *checkBox(
        QWidget *parent, const char *name, const QString &caption, QRect place) const;
    TRadioButton *radioButton(
        QWidget *parent, const char *name, const QString &caption, QRect place) const;
    QGroupBox *groupBox(
        QWidget *parent, const char *name, const QString &caption, QRect place) const;
    TRadioGroup *radioGroup(QWidget *parent, const char *name, const QString &caption,
        const QStringList &items, QRect place, int columns = 1) const;
    // A red reminder line ("Rappel" boxes).
    QLabel *reminderLabel(
        QWidget *parent, const char *name, const QString &text, QRect place) const;

private:
    template <typename Control>
    Control *place(Control *control, const char *name, QRect rect) const;

    std::optional<QFont> m_font;
};

} // namespace zal::toolkit
