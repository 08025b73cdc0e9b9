// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible events as the toolkit sends them, so that what a screen reader is told can be checked
// without one.
#pragma once

class QAccessibleEvent;

namespace zal::toolkit {

// Sends `event` to assistive technology. Qt passes events to an update handler installed with
// QAccessible::installUpdateHandler only while assistive technology is active, which it never is
// on a headless platform: there the installed handler receives the event directly, so tests see
// every event the program sends. Without a handler and without assistive technology, nothing.
void sendAccessibleEvent(QAccessibleEvent *event);

} // namespace zal::toolkit
