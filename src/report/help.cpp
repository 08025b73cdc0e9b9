// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/help.h"

#include "toolkit/messages.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zal::report {

namespace {

const QString helpWindowName = QStringLiteral("zal_help");

// The help window of an ownerless call, which deletes itself when closed since no owner will.
QPointer<QWidget> &ownerlessHelpWindow()
{
    static QPointer<QWidget> window;
    return window;
}

QWidget *findHelpWindow(QWidget *owner)
{
    if (!owner)
        return ownerlessHelpWindow();
    return owner->findChild<QWidget *>(helpWindowName, Qt::FindDirectChildrenOnly);
}

// A dialog, so that assistive technology announces it as a window, and Escape closes it.
QWidget *createHelpWindow(QWidget *owner)
{
    auto *window = new QDialog(owner);
    window->setObjectName(helpWindowName);
    window->setWindowTitle(QStringLiteral("Aide - ZAL"));
    window->setWindowModality(Qt::NonModal);
    window->resize(560, 480);

    auto *browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("helpBrowser"));
    browser->setOpenExternalLinks(false);
    // A caret the arrows, Page Down and Ctrl+Home move, line by line: a screen reader reads the
    // line it lands on, as in any document, rather than the whole text at once.
    browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);

    if (!owner) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        ownerlessHelpWindow() = window;
    }
    return window;
}

// The caret starts at the topic, so reading starts where the window shows.
void placeCaretAtAnchor(QTextBrowser &browser, const QString &anchor)
{
    const QTextDocument &document = *browser.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorNames().contains(anchor)) {
                QTextCursor caret(block);
                browser.setTextCursor(caret);
                browser.scrollToAnchor(anchor);
                return;
            }
        }
    }
}

bool isReadable(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return false;
    QFile probe(file);
    return probe.open(QIODevice::ReadOnly);
}

} // namespace

QString helpFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zal.hlp");
}

void showHelpTopic(QWidget *owner, const QString &file, const QString &topic)
{
    if (!isReadable(file)) {
        toolkit::errorBox(QStringLiteral("Le fichier d'aide «\u00a0%1\u00a0» est introuvable ou "
                                         "illisible.")
                              .arg(QDir::toNativeSeparators(file)));
        return;
    }

    QWidget *window = findHelpWindow(owner);
    if (!window)
        window = createHelpWindow(owner);
    auto *browser = window->findChild<QTextBrowser *>();

    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    url.setFragment(topic);
    // The file is read again on every call, so a help file changed meanwhile shows as it is now;
    // the ".hlp" name tells the browser nothing about the format, hence the explicit type.
    browser->clear();
    browser->setSource(url, QTextDocument::HtmlResource);
    placeCaretAtAnchor(*browser, topic);

    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace zal::report
