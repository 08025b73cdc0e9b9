// SPDX-License-Identifier: GPL-3.0-or-later
// The results of the shown sites on the clipboard: a plain text, and the same report as HTML for
// the programs that take rich text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zal::report {

// One site as the main window shows it: its title panel, its risk panel and its advice memo.
struct ReportBlock {
    QString title;
    QString verdict;
    QStringList advice; // the memo's lines in order; an empty string is an empty line
};

// The report text: one block per site, in the order given, every line ended by CR LF:
//   title
//   "Groupe à risque : " + verdict
//   "Stratégie de dépistage : "
//   each advice line, unchanged
//   an empty line
QString clipboardReport(const QList<ReportBlock> &blocks);

// The same report as an HTML document: per block, the title as a heading, "Groupe à risque : "
// and the verdict, "Stratégie de dépistage : " and the advice lines as a list (an empty line ends a
// list and the next lines start another). Every text is escaped and keeps its blanks.
QString clipboardReportHtml(const QList<ReportBlock> &blocks);

// Replaces whatever the clipboard holds by `text` as plain text. When there is no clipboard to
// open, says so in the standard error box and returns false.
bool putOnClipboard(const QString &text);

// Replaces whatever the clipboard holds by the report of `blocks`, in one go as plain text
// (clipboardReport(), byte for byte what putOnClipboard() puts) and as HTML
// (clipboardReportHtml()). Without a clipboard: the same error box as putOnClipboard(), false.
bool putReportOnClipboard(const QList<ReportBlock> &blocks);

} // namespace zal::report
