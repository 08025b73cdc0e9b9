#include "report/clipboardreport.h"

#include "toolkit/messages.h"

#include <QClipboard>
#include <QGuiApplication>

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

bool putOnClipboard(const QString &text)
{
    // Without a graphical application object there is no clipboard to open, and asking Qt for
    // one would only warn.
    QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
    if (!clipboard) {
        toolkit::errorBox(QStringLiteral("Impossible d'ouvrir le Presse-papiers"));
        return false;
    }
    clipboard->setText(text, QClipboard::Clipboard);
    return true;
}

} // namespace zal::report
