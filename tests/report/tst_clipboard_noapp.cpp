// SPDX-License-Identifier: GPL-3.0-or-later
// A program without a graphical application object has no clipboard to open.
#include "report/clipboardreport.h"
#include "toolkit/messages.h"

#include <QGuiApplication>
#include <QTest>

// Runs under QTEST_GUILESS_MAIN, so only a core application exists and the clipboard functions
// have no clipboard to reach.
class TestClipboardWithoutApplication : public QObject {
    Q_OBJECT
private slots:
    void reportsTheClipboardThatCannotBeOpened();
};

void TestClipboardWithoutApplication::reportsTheClipboardThatCannotBeOpened()
{
    // Guards the premise: with a graphical application present, the failures below would mean
    // something else.
    QVERIFY(!qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
    QList<zal::toolkit::MessageRecord> messages;
    // Captures messages instead of showing them. The lambda holds a reference to this local list,
    // so the interceptor is cleared before returning.
    zal::toolkit::setMessageInterceptor(
        [&messages](const zal::toolkit::MessageRecord &record) { messages.append(record); });

    QVERIFY(!zal::report::putOnClipboard(QStringLiteral("Mélanomes\r\n")));
    QCOMPARE(messages.size(), 1);
    // The rich report says the same, once.
    QVERIFY(!zal::report::putReportOnClipboard(
        { { QStringLiteral("Mélanomes"), QStringLiteral("A déterminer"), {} } }));
    QCOMPARE(messages.size(), 2);
    // Both clipboard calls report the same error text.
    QCOMPARE(messages.last().text, messages.first().text);

    QCOMPARE(messages.first().kind, zal::toolkit::MessageKind::Error);
    QCOMPARE(messages.first().title, QStringLiteral("ZAL"));
    QCOMPARE(messages.first().text, QStringLiteral("Impossible d'ouvrir le Presse-papiers"));
    zal::toolkit::setMessageInterceptor({});
}

QTEST_GUILESS_MAIN(TestClipboardWithoutApplication)
#include "tst_clipboard_noapp.moc"
