// The results of the shown sites as a plain text on the clipboard.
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

// Replaces whatever the clipboard holds by `text` as plain text. When there is no clipboard to
// open, says so in the standard error box and returns false.
bool putOnClipboard(const QString &text);

} // namespace zal::report
