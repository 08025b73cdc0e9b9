// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the menu bar from the keyboard, the same with a screen reader running as without one.
#pragma once

class QMenuBar;
class QWidget;

namespace zal::toolkit {

// F10, anywhere in `window`, opens the first menu of `bar`, as desktops do; Qt gives the key no
// meaning of its own. The menus' own letters (Alt+O) stay Qt's.
void addMenuBarKey(QWidget *window, QMenuBar *bar);

} // namespace zal::toolkit
