// SPDX-License-Identifier: GPL-3.0-or-later
// Keys as desktops give them, which Qt's widgets leave out.
#pragma once

class QWidget;

namespace zal::toolkit {

// While `owner` lives, Return and Enter press the focused push button (or tool button) of every
// window of the program, the main window's as the dialogs', as Space does: on the desktops the
// program is used on, Return presses the focused button. Check boxes and radio buttons keep
// their own keys.
void pressFocusedButtonOnReturn(QWidget *owner);

} // namespace zal::toolkit
