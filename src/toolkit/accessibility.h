// SPDX-License-Identifier: GPL-3.0-or-later
// Accessibility as the toolkit gives it: the accessible events it sends, so that what a screen
// reader is told can be checked without one, and the interfaces of its own widgets that Qt does
// not know.
#pragma once

class QAccessibleEvent;
class QAction;
class QAccessibleInterface;
class QString;
class QWidget;

namespace zal::toolkit {

// Sends `event` to assistive technology. Qt passes events to an update handler installed with
// QAccessible::installUpdateHandler only while assistive technology is active, which it never is
// on a headless platform: there the installed handler receives the event directly, so tests see
// every event the program sends. Without a handler and without assistive technology, nothing.
void sendAccessibleEvent(QAccessibleEvent *event);

// The part of `text` between two offsets, as QAccessibleTextInterface::text(start, end) gives it:
// offsets outside the text are brought within it, and a negative end stands for its end.
QString textSlice(const QString &text, int startOffset, int endOffset);

// The interfaces of the toolkit's own widgets, each written beside its widget. One accessibility
// factory, installed once as the application starts, hands them to Qt by the widget's class.
QAccessibleInterface *statusBarAccessible(QWidget *bar); // a TAdvStatus
QAccessibleInterface *readOnlyEditAccessible(QWidget *edit); // a TReadOnlyEdit
// The file name field of Qt's file dialog, read whole; nothing for another line edit.
QAccessibleInterface *fileDialogEditAccessible(QWidget *edit);
// Hands Qt the interface above for the file dialogs made from now on: call it, once the
// application object exists, before a file dialog is made.
void readFileDialogNamesWhole();
QAccessibleInterface *announcerAccessible(QWidget *announcer); // a TAnnouncer
QAccessibleInterface *spinEditAccessible(QWidget *spinEdit); // a TSpinEdit
// An entry of a menu that has a key of its own (Ctrl+P), named with it; nothing for the others.
QAccessibleInterface *menuEntryAccessible(QAction *action);

} // namespace zal::toolkit
