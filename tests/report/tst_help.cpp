// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/help.h"
#include "toolkit/messages.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <memory>

namespace {

// A help file long enough that its topic lies well below the first screen.
QByteArray helpFile(const QString &topic, const QString &heading)
{
    // The meta charset declares UTF-8, so the accented heading decodes correctly; the tests check
    // that `toPlainText` contains "Présentation" with its accent intact.
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Aide</title></head>"
                                  "<body><h1>Début</h1>");
    // Eighty paragraphs ahead of the heading mean the browser must scroll to show it, which is why
    // the tests can require a scroll bar value above zero.
    for (int i = 0; i < 80; ++i)
        html += QStringLiteral("<p>Paragraphe %1 avant le sujet.</p>").arg(i);
    // The empty `<a name>` anchor is the target that a URL fragment such as "#IDH_110" scrolls to;
    // because it holds no text, the heading's block text is just the heading, which is what
    // `topLineText` compares.
    html += QStringLiteral("<h2><a name=\"%1\"></a>%2</h2>").arg(topic, heading);
    // Text after the heading gives the browser room to bring the heading to the very top; without
    // it, scrolling would stop at the end of the document and an earlier paragraph would show
    // first.
    for (int i = 0; i < 80; ++i)
        html += QStringLiteral("<p>Paragraphe %1 après le sujet.</p>").arg(i);
    html += QStringLiteral("</body></html>");
    return html.toUtf8();
}

// Returns true only when the file opens and every byte is written; Truncate matters because
// `readsTheFileAsItIsNow` rewrites the same path.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

// The text of the first line shown at the top of the browser.
QString topLineText(QTextBrowser *browser)
{
    // Takes the cursor a few pixels in from the viewport's top-left corner, so the result is the
    // whole paragraph drawn there, whichever character was hit.
    return browser->cursorForPosition(QPoint(4, 4)).block().text();
}

} // namespace

// Before each test, `init` gives it a fresh folder and a shown owner widget; messages that the
// help code reports are collected rather than shown, and `cleanup` drops both the interceptor and
// the owner.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensTheFileAtItsTopic();
    void secondCallShowsTheSameWindowAtTheTopic();
    void oneWindowPerOwner();
    void readsTheFileAsItIsNow();
    void ownerlessWindow();
    void isADialogClosedByEscape_data();
    void isADialogClosedByEscape();
    void missingOrUnreadableFile_data();
    void missingOrUnreadableFile();
    void helpFileFollowsTheExecutable();
    void shippedHelpFileOpensAtItsEntryTopic();

private:
    // Replaced by each `init`; replacing it destroys the previous test's folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns the help window as a child, which is why `findChild<QTextBrowser*>` on the owner
    // reaches a browser that sits in a separate window.
    std::unique_ptr<QWidget> m_owner;
    // Every record passed to the interceptor, in order; a test expects it empty on success and
    // holding exactly one record on failure.
    QList<zal::toolkit::MessageRecord> m_messages;
};

void TestHelp::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(300, 200);
    m_owner->show();
    m_messages.clear();
    // Capturing messages keeps an error box from blocking the test and lets the test check each
    // message's kind, title and text.
    zal::toolkit::setMessageInterceptor(
        [this](const zal::toolkit::MessageRecord &record) { m_messages.append(record); });
}

void TestHelp::cleanup()
{
    // The interceptor is removed before the owner goes, and resetting the owner deletes its help
    // window, so no window survives into the next test.
    zal::toolkit::setMessageInterceptor({});
    m_owner.reset();
}

void TestHelp::opensTheFileAtItsTopic()
{
    const QString file = m_dir->filePath(QStringLiteral("zal.hlp"));
    QVERIFY(writeFile(file, helpFile(QStringLiteral("IDH_110"), QStringLiteral("Présentation"))));

    zal::report::showHelpTopic(m_owner.get(), file, QStringLiteral("IDH_110"));

    QVERIFY(m_messages.isEmpty());
    auto *browser = m_owner->findChild<QTextBrowser *>();
    QVERIFY(browser);
    QWidget *window = browser->window();
    // The browser's window is not the owner itself, so the help appears in a separate window of
    // its own.
    QVERIFY(window != m_owner.get());
    QVERIFY(window->isVisible());
    // Not modal, so the owner stays usable while the help is open.
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Aide - ZAL"));
    QCOMPARE(browser->source().toLocalFile(), QFileInfo(file).absoluteFilePath());
    QCOMPARE(browser->source().fragment(), QStringLiteral("IDH_110"));
    // Read as UTF-8 HTML, and scrolled down to the topic's heading.
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Présentation")));
    // Retried because the scroll to the anchor may only land after layout, on a later pass of the
    // event loop.
    QTRY_COMPARE(topLineText(browser), QStringLiteral("Présentation"));
    QVERIFY(browser->verticalScrollBar()->value() > 0);
}

void TestHelp::secondCallShowsTheSameWindowAtTheTopic()
{
    const QString file = m_dir->filePath(QStringLiteral("zal.hlp"));
    QVERIFY(writeFile(file, helpFile(QStringLiteral("IDH_110"), QStringLiteral("Présentation"))));
    zal::report::showHelpTopic(m_owner.get(), file, QStringLiteral("IDH_110"));
    auto *browser = m_owner->findChild<QTextBrowser *>();
    QVERIFY(browser);
    QWidget *window = browser->window();

    // The user scrolls away and closes the window; the command shows the topic again.
    QTRY_COMPARE(topLineText(browser), QStringLiteral("Présentation"));
    // Scrolling back to the top first makes the second call prove that it scrolls to the topic
    // again, rather than leaving the view where it was.
    browser->verticalScrollBar()->setValue(0);
    // Closing an owned help window only hides it; the checks below expect the same browser object
    // afterwards.
    window->close();
    QVERIFY(!window->isVisible());

    zal::report::showHelpTopic(m_owner.get(), file, QStringLiteral("IDH_110"));

    // A second call reuses the existing window instead of adding a second browser.
    QCOMPARE(m_owner->findChildren<QTextBrowser *>().size(), 1);
    QCOMPARE(m_owner->findChild<QTextBrowser *>(), browser);
    QVERIFY(window->isVisible());
    QTRY_COMPARE(topLineText(browser), QStringLiteral("Présentation"));
    QVERIFY(m_messages.isEmpty());
}

void TestHelp::oneWindowPerOwner()
{
    const QString file = m_dir->filePath(QStringLiteral("zal.hlp"));
    QVERIFY(writeFile(file, helpFile(QStringLiteral("IDH_110"), QStringLiteral("Présentation"))));
    QWidget otherOwner;
    otherOwner.show();

    zal::report::showHelpTopic(m_owner.get(), file, QStringLiteral("IDH_110"));
    zal::report::showHelpTopic(&otherOwner, file, QStringLiteral("IDH_110"));
    // The third call, for the first owner again, must find that owner's existing window rather
    // than the other owner's.
    zal::report::showHelpTopic(m_owner.get(), file, QStringLiteral("IDH_110"));

    QCOMPARE(m_owner->findChildren<QTextBrowser *>().size(), 1);
    QCOMPARE(otherOwner.findChildren<QTextBrowser *>().size(), 1);
    QVERIFY(m_owner->findChild<QTextBrowser *>() != otherOwner.findChild<QTextBrowser *>());
}

void TestHelp::readsTheFileAsItIsNow()
{
    const QString file = m_dir->filePath(QStringLiteral("zal.hlp"));
    QVERIFY(writeFile(file, helpFile(QStringLiteral("IDH_110"), QStringLiteral("Ancien sujet"))));
    zal::report::showHelpTopic(m_owner.get(), file, QStringLiteral("IDH_110"));
    auto *browser = m_owner->findChild<QTextBrowser *>();
    QVERIFY(browser);

    // Rewritten between the two calls, so the second call must reload from disk instead of keeping
    // the first text.
    QVERIFY(writeFile(file, helpFile(QStringLiteral("IDH_110"), QStringLiteral("Nouveau sujet"))));
    zal::report::showHelpTopic(m_owner.get(), file, QStringLiteral("IDH_110"));

    QVERIFY(browser->toPlainText().contains(QStringLiteral("Nouveau sujet")));
    QVERIFY(!browser->toPlainText().contains(QStringLiteral("Ancien sujet")));
    QTRY_COMPARE(topLineText(browser), QStringLiteral("Nouveau sujet"));

    // Gone since: reported, and the window shown before is left as it is.
    QVERIFY(QFile::remove(file));
    // With the file gone, a single message is reported and the window already shown stays in
    // place.
    zal::report::showHelpTopic(m_owner.get(), file, QStringLiteral("IDH_110"));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_owner->findChildren<QTextBrowser *>().size(), 1);
}

void TestHelp::ownerlessWindow()
{
    const QString file = m_dir->filePath(QStringLiteral("zal.hlp"));
    QVERIFY(writeFile(file, helpFile(QStringLiteral("IDH_110"), QStringLiteral("Présentation"))));
    // Finds help windows among the top-level widgets by the browser they contain, since an
    // ownerless window has no parent to search from.
    const auto helpWindows = [] {
        QList<QWidget *> windows;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->findChild<QTextBrowser *>())
                windows.append(window);
        }
        return windows;
    };

    zal::report::showHelpTopic(nullptr, file, QStringLiteral("IDH_110"));
    // The second ownerless call must reuse the first window, so only one exists afterwards.
    zal::report::showHelpTopic(nullptr, file, QStringLiteral("IDH_110"));
    QCOMPARE(helpWindows().size(), 1);
    QPointer<QWidget> window = helpWindows().first();
    QVERIFY(window->isVisible());

    // Nobody owns it, so closing it frees it; the next call opens a new one.
    window->close();
    // The QPointer turns null once the window is deleted, which may happen only on a later pass of
    // the event loop, hence the retry.
    QTRY_VERIFY(!window);
    zal::report::showHelpTopic(nullptr, file, QStringLiteral("IDH_110"));
    QCOMPARE(helpWindows().size(), 1);
    // Closing it here frees this ownerless window, so it does not linger into later tests.
    helpWindows().first()->close();
}

// Assistive technology announces a dialog as a window, by its title; Escape closes it as any
// dialog, from the text it shows.
void TestHelp::isADialogClosedByEscape_data()
{
    QTest::addColumn<bool>("owned");
    QTest::addRow("owned") << true;
    QTest::addRow("ownerless") << false;
}

void TestHelp::isADialogClosedByEscape()
{
    QFETCH(bool, owned);
    QWidget *owner = owned ? m_owner.get() : nullptr;
    const QString file = m_dir->filePath(QStringLiteral("zal.hlp"));
    QVERIFY(writeFile(file, helpFile(QStringLiteral("IDH_110"), QStringLiteral("Présentation"))));
    zal::report::showHelpTopic(owner, file, QStringLiteral("IDH_110"));

    // The owner is a window too, and holds the dialog: only a dialog is a candidate.
    QPointer<QDialog> window;
    // The owner is a top-level window too; only a visible dialog that holds a browser is taken as
    // the help window.
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(candidate);
        if (dialog && dialog->isVisible() && dialog->findChild<QTextBrowser *>())
            window = dialog;
    }
    QVERIFY(window);
    QCOMPARE(window->parentWidget(), owner);
    QVERIFY(!window->isModal());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(window);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Dialog);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Aide - ZAL"));

    auto *browser = window->findChild<QTextBrowser *>();
    // Activating the window and focusing the browser sends the Escape key press to the place where
    // a dialog handles it.
    QApplication::setActiveWindow(window);
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Escape);
    if (owned) {
        // The QPointer is still set because an owned window closed by Escape is hidden, not freed.
        QVERIFY(window && !window->isVisible());
        zal::report::showHelpTopic(owner, file, QStringLiteral("IDH_110"));
        QVERIFY(window->isVisible()); // the same window again
        QCOMPARE(m_owner->findChildren<QTextBrowser *>().size(), 1);
    } else {
        QTRY_VERIFY(!window); // nobody owns it: closed is freed
    }
    QVERIFY(m_messages.isEmpty());
}

void TestHelp::missingOrUnreadableFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("makeUnreadable");
    QTest::addRow("no such file") << QStringLiteral("zal.hlp") << false;
    QTest::addRow("a folder by that name") << QStringLiteral("folder/zal.hlp") << false;
    QTest::addRow("file without read permission") << QStringLiteral("zal.hlp") << true;
}

void TestHelp::missingOrUnreadableFile()
{
    QFETCH(QString, fileName);
    QFETCH(bool, makeUnreadable);

    const QString file = m_dir->filePath(fileName);
    // `mkpath` creates a folder at the full path itself, so the help path names a directory rather
    // than a file.
    if (fileName.startsWith(QStringLiteral("folder/")))
        QVERIFY(QDir(m_dir->path()).mkpath(fileName));
    if (makeUnreadable) {
        QVERIFY(writeFile(file, helpFile(QStringLiteral("IDH_110"), QStringLiteral("Sujet"))));
        // Leaves only write permission for the owner; the probe below skips the case when the
        // process can read it anyway.
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        QFile probe(file);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
    }

    zal::report::showHelpTopic(m_owner.get(), file, QStringLiteral("IDH_110"));

    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().kind, zal::toolkit::MessageKind::Error);
    QCOMPARE(m_messages.first().title, QStringLiteral("ZAL"));
    // The path appears with native separators, between guillemets padded by non-breaking spaces.
    QCOMPARE(m_messages.first().text,
        QStringLiteral("Le fichier d'aide «\u00a0%1\u00a0» est introuvable ou illisible.")
            .arg(QDir::toNativeSeparators(file)));
    // A failed read creates no browser at all, not even an empty window.
    QVERIFY(m_owner->findChildren<QTextBrowser *>().isEmpty());
    QVERIFY(m_owner->isVisible()); // the program goes on
}

void TestHelp::helpFileFollowsTheExecutable()
{
    const QString before = QDir::currentPath();
    // The current folder is moved to the temporary folder, so a path resolved against it would
    // point there; the check at the end proves the path follows the executable instead.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const QString path = zal::report::helpFilePath();
    QVERIFY(QDir::setCurrent(before));

    QCOMPARE(QFileInfo(path).absolutePath(),
        QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("zal.hlp"));
    QVERIFY(!path.startsWith(m_dir->path()));
}

void TestHelp::shippedHelpFileOpensAtItsEntryTopic()
{
    // The build puts the program's help file beside this test; open it from another folder.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // Opened from another folder, so the file is found beside the executable rather than through
    // the current folder.
    zal::report::showHelpTopic(m_owner.get(), zal::report::helpFilePath(),
        QString::fromLatin1(zal::report::helpEntryTopic));
    QVERIFY(QDir::setCurrent(before));

    QVERIFY2(m_messages.isEmpty(), m_messages.isEmpty() ? "" : qPrintable(m_messages.first().text));
    auto *browser = m_owner->findChild<QTextBrowser *>();
    QVERIFY(browser);
    QCOMPARE(browser->source().fragment(), QStringLiteral("IDH_110"));
    const QString text = browser->toPlainText();
    // Decoded as UTF-8, and about the program's own commands.
    for (const QString &word :
        { QStringLiteral("Synthèse"), QStringLiteral("Wizard"), QStringLiteral("Valider"),
            QStringLiteral("Revenir en arrière"), QStringLiteral("Presse-papier"),
            QStringLiteral("Imprimer"), QStringLiteral("Compte rendu PDF…"),
            QStringLiteral("Export FHIR…"), QStringLiteral("Infos") })
        QVERIFY2(text.contains(word), qPrintable(word));
    // No replacement character, so every byte of the shipped file decoded as valid UTF-8.
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
    QVERIFY(browser->document()->toHtml().contains(QStringLiteral("IDH_110")));
}

// Uses a full application object, because these tests create widgets, dialogs and accessibility
// interfaces.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
