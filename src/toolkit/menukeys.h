// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the menu bar from the keyboard, the same with a screen reader running as without one.
#pragma once

class QMenuBar;
class QWidget;

namespace zal::toolkit {

// F10, anywhere in `window`, opens the first menu of `bar`, as desktops do; Qt gives the key no
// meaning of its own. The menus' own letters (Alt+O) stay Qt's.
void addMenuBarKey(QWidget *window, QMenuBar *bar);

// While a menu of `bar` is open, the bar holds the window's keyboard focus, and it hands it back
// (as a focus change a screen reader hears) once the last menu has closed. Qt gives the focus
// back to the window's focused control each time it moves from one menu to the next (Right from
// "Options" to "?"), and tells screen readers so: the control was heard instead of the menu. And
// when a menu closes, Qt gives the control its focus without telling them: Orca still took the
// entry last chosen for the focus, and the same entry, shown again, went unspoken.
void keepFocusOnMenuBar(QMenuBar *bar);

} // namespace zal::toolkit
