// SPDX-License-Identifier: GPL-3.0-or-later
// The program's help: an HTML file beside the executable, shown in a small viewer of our own.
#pragma once

#include <QString>

class QWidget;

namespace zal::report {

// "zal.hlp" in the folder that holds the executable, whatever the current folder is.
QString helpFilePath();

// The entry topic of the help file.
inline constexpr const char *helpEntryTopic = "IDH_110";

// Shows `file` (HTML) scrolled to the anchor named `topic` in a non-modal help window owned by
// `owner`: a dialog, which Escape closes. Each owner has one such window: a second call shows the
// same window again, at the topic asked, and brings it to the front. A file that is missing or
// cannot be read is reported in the standard error box, and no window is shown.
void showHelpTopic(QWidget *owner, const QString &file, const QString &topic);

} // namespace zal::report
