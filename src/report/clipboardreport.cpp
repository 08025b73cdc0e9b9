// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/clipboardreport.h"

#include "toolkit/announcer.h"
#include "toolkit/messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zal::report {

QString clipboardReport(const QList<ReportBlock> &blocks)
{
    const QString endOfLine = QStringLiteral("\r\n");
    QString text;
    for (const ReportBlock &block : blocks) {
        text += block.title + endOfLine;
        text += QStringLiteral("Groupe à risque : ") + block.verdict + endOfLine;
        text += QStringLiteral("Stratégie de dépistage : ") + endOfLine;
        for (const QString &line : block.advice)
            text += line + endOfLine;
        text += endOfLine;
    }
    return text;
}

QString clipboardReportHtml(const QList<ReportBlock> &blocks)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>");
    // Blanks are part of the texts (indented advice lines): they are kept, not collapsed. So no
    // blank may stand between the tags either: a receiver would add it to a text.
    const QString kept = QStringLiteral(" style=\"white-space:pre-wrap\"");
    for (const ReportBlock &block : blocks) {
        html += QStringLiteral("<h2%1>%2</h2>").arg(kept, block.title.toHtmlEscaped());
        html += QStringLiteral("<p%1>Groupe à risque : %2</p>")
                    .arg(kept, block.verdict.toHtmlEscaped());
        html += QStringLiteral("<p%1>Stratégie de dépistage : </p>").arg(kept);
        bool inList = false;
        for (const QString &line : block.advice) {
            if (line.isEmpty()) {
                if (inList)
                    html += QStringLiteral("</ul>");
                inList = false;
                continue;
            }
            if (!inList)
                html += QStringLiteral("<ul>");
            inList = true;
            html += QStringLiteral("<li%1>%2</li>").arg(kept, line.toHtmlEscaped());
        }
        if (inList)
            html += QStringLiteral("</ul>");
    }
    html += QStringLiteral("</body></html>");
    return html;
}

namespace {

// Without a graphical application object there is no clipboard to open, and asking Qt for one
// would only warn: says so in the error box and gives null.
QClipboard *openClipboard()
{
    QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
    if (!clipboard)
        toolkit::errorBox(QStringLiteral("Impossible d'ouvrir le Presse-papiers"));
    return clipboard;
}

} // namespace

bool putOnClipboard(const QString &text)
{
    QClipboard *clipboard = openClipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text, QClipboard::Clipboard);
    return true;
}

bool putReportOnClipboard(const QList<ReportBlock> &blocks)
{
    QClipboard *clipboard = openClipboard();
    if (!clipboard)
        return false;
    auto *data = new QMimeData;
    // QClipboard::setText stores exactly this: the text as text/plain in UTF-8.
    data->setText(clipboardReport(blocks));
    data->setHtml(clipboardReportHtml(blocks));
    clipboard->setMimeData(data, QClipboard::Clipboard);
    toolkit::announce(QStringLiteral("Compte rendu copié dans le presse-papier"));
    return true;
}

} // namespace zal::report
