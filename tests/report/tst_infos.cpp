// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/infos.h"
#include "toolkit/messages.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using zal::report::Tzal_infos;

// Tests of the Infos box: its fixed frame, each child control's text, place and font, the look of
// its links, and what each button does. Messages and opened addresses are caught into the two
// lists below, so no real message box or browser appears.
class TestInfos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void frame();
    void controls_data();
    void controls();
    void lookOfTheLinks();
    void closeButton();
    void contactMessage();
    void mailLink();
    void webLink();
    void freshBoxEachTime();
    void closeBoxEndsTheModalBox();

private:
    // Every message the box would show, appended by the interceptor that init installs.
    QList<zal::toolkit::MessageRecord> m_messages;
    // Every address the box asks to open, recorded in place of launching it.
    QList<QUrl> m_opened;
};

// Runs before each test function, so every test starts with empty lists and both hooks in place.
void TestInfos::init()
{
    m_messages.clear();
    m_opened.clear();
    zal::toolkit::setMessageInterceptor(
        [this](const zal::toolkit::MessageRecord &record) { m_messages.append(record); });
    zal::report::setUrlOpener([this](const QUrl &url) { m_opened.append(url); });
}

void TestInfos::cleanup()
{
    // Empty functions remove the hooks, whose lambdas capture this, so they cannot outlive the
    // test object.
    zal::toolkit::setMessageInterceptor({});
    zal::report::setUrlOpener({});
}

// Equal minimum and maximum sizes of 265 x 175 mean the box cannot be resized.
void TestInfos::frame()
{
    QWidget owner;
    Tzal_infos box(&owner);
    QCOMPARE(box.windowTitle(), QStringLiteral("Infos"));
    QCOMPARE(box.size(), QSize(265, 175));
    QCOMPARE(box.minimumSize(), QSize(265, 175));
    QCOMPARE(box.maximumSize(), QSize(265, 175));
    QCOMPARE(box.palette().color(QPalette::Window), QColor(231, 222, 207));
    const Qt::WindowFlags flags = box.windowFlags();
    // CustomizeWindowHint with only the close hint leaves the close box as the title bar's only
    // button.
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    // The widget passed to the constructor becomes the box's parent.
    QCOMPARE(box.parentWidget(), &owner);
    QCOMPARE(box.font().pixelSize(), 11);
}

// One row per child control, found by object name, with its geometry in the box's coordinates,
// font family, pixel size and boldness.
void TestInfos::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");

    // Texts given for the box, and ours where it leaves them open.
    QTest::addRow("Panel1, the title")
        << QStringLiteral("Panel1") << QStringLiteral("ZaL") << QRect(0, 0, 265, 33)
        << QStringLiteral("Arial") << 32 << true;
    // The expected text comes from the ZAL_PROJECT_VERSION macro, so this row follows whatever
    // version the build defines.
    QTest::addRow("StaticText2, the version the program was built as")
        << QStringLiteral("StaticText2") << QStringLiteral(ZAL_PROJECT_VERSION)
        << QRect(214, 4, 39, 23) << QStringLiteral("Arial") << 16 << true;
    QTest::addRow("Label9, the recommendations")
        << QStringLiteral("Label9") << QStringLiteral("Selon les recommandations publiées")
        << QRect(48, 32, 165, 12) << QStringLiteral("Arial") << 9 << false;
    QTest::addRow("SpeedButton2, the documentation credit")
        << QStringLiteral("SpeedButton2") << QStringLiteral("Documentation et projet ZAL")
        << QRect(40, 56, 193, 17) << QStringLiteral("MS Sans Serif") << 11 << false;
    QTest::addRow("Label5, a credit")
        << QStringLiteral("Label5") << QStringLiteral("Réalisation : équipe ZAL")
        << QRect(50, 80, 176, 13) << QStringLiteral("MS Sans Serif") << 11 << true;
    QTest::addRow("Label6, a second credit")
        << QStringLiteral("Label6") << QStringLiteral("et ses contributeurs")
        << QRect(131, 96, 97, 12) << QStringLiteral("Arial") << 9 << false;
    QTest::addRow("SpeedButton3, the e-mail address")
        << QStringLiteral("SpeedButton3") << QStringLiteral("contact@example.org")
        << QRect(8, 120, 121, 17) << QStringLiteral("Arial") << 11 << false;
    QTest::addRow("SpeedButton4, the web address")
        << QStringLiteral("SpeedButton4") << QStringLiteral("www.example.org")
        << QRect(144, 120, 113, 17) << QStringLiteral("Arial") << 11 << false;
    // text() keeps the ampersand that marks the mnemonic, so the expected text is "&Fermer", not
    // "Fermer".
    QTest::addRow("SpeedButton1, Fermer")
        << QStringLiteral("SpeedButton1") << QStringLiteral("&Fermer") << QRect(200, 149, 57, 22)
        << QStringLiteral("Arial") << 11 << true;
}

// Each row builds a fresh box.
void TestInfos::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);

    Tzal_infos box;
    auto *control = box.findChild<QWidget *>(name);
    QVERIFY(control);
    // Text is compared through whichever of QLabel or QToolButton the control is; any other widget
    // type fails the row.
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    else if (auto *button = qobject_cast<QToolButton *>(control))
        QCOMPARE(button->text(), text);
    else
        QFAIL("neither a label nor a button");
    QCOMPARE(control->geometry(), place);
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().pixelSize(), pixels);
    QCOMPARE(control->font().bold(), bold);
}

// Checks colours, tooltips, cursors and raise style rather than text.
void TestInfos::lookOfTheLinks()
{
    Tzal_infos box;
    auto *panel = box.findChild<QLabel *>(QStringLiteral("Panel1"));
    QVERIFY(panel);
    QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QVERIFY(panel->toolTip().contains(QStringLiteral("ZAL")));
    // StaticText2 must sit inside Panel1, not directly in the box.
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("StaticText2"))->parentWidget(), panel);
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("StaticText2"))->frameShadow(), QFrame::Sunken);

    const QList<std::pair<QString, QString>> links
        = { { QStringLiteral("SpeedButton3"), QStringLiteral("Mail") },
              { QStringLiteral("SpeedButton4"), QStringLiteral("Site web") } };
    // Both link buttons get the same checks; only the tooltip differs.
    for (const auto &[name, hint] : links) {
        auto *link = box.findChild<QToolButton *>(name);
        QVERIFY(link);
        QCOMPARE(link->toolTip(), hint);
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(link->autoRaise());
    }
    auto *close = box.findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
    QCOMPARE(close->cursor().shape(), Qt::PointingHandCursor);
    // Fermer shares the links' pointing hand but, unlike them, is not auto-raised.
    QVERIFY(!close->autoRaise());
}

// The box must be shown and exposed before the click, or there is no visibility change to check.
void TestInfos::closeButton()
{
    Tzal_infos box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.findChild<QToolButton *>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    QVERIFY(!box.isVisible());
    // Closing must neither show a message nor open an address.
    QVERIFY(m_messages.isEmpty());
    QVERIFY(m_opened.isEmpty());
}

// The documentation credit button shows one information message rather than opening a link.
void TestInfos::contactMessage()
{
    QWidget owner;
    Tzal_infos box(&owner);
    QTest::mouseClick(box.findChild<QToolButton *>(QStringLiteral("SpeedButton2")), Qt::LeftButton);

    QCOMPARE(m_messages.size(), 1);
    const zal::toolkit::MessageRecord &message = m_messages.first();
    QCOMPARE(message.kind, zal::toolkit::MessageKind::Information);
    QCOMPARE(message.title, QStringLiteral("Information"));
    // The message's lines are joined with CRLF, "\r\n", not a bare newline.
    QCOMPARE(message.text,
        QStringLiteral("Équipe du projet ZAL - Documentation\r\n"
                       "Tél. : 01 99 00 00 00 - Fax : 01 99 00 00 01\r\n"
                       "1, rue de l'Exemple - 99999 Exempleville"));
    QVERIFY(m_opened.isEmpty());
}

// The e-mail caption is opened as a mailto URL whose path is the address itself.
void TestInfos::mailLink()
{
    Tzal_infos box;
    QTest::mouseClick(box.findChild<QToolButton *>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first().toString(), QStringLiteral("mailto:contact@example.org"));
    QCOMPARE(m_opened.first().scheme(), QStringLiteral("mailto"));
    QCOMPARE(m_opened.first().path(), QStringLiteral("contact@example.org"));
    QVERIFY(m_messages.isEmpty());
}

void TestInfos::webLink()
{
    Tzal_infos box;
    auto *link = box.findChild<QToolButton *>(QStringLiteral("SpeedButton4"));
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first(), QUrl(QStringLiteral("https://www.example.org")));

    // The link opens the address its caption shows, as it shows it when it has a scheme.
    link->setText(QStringLiteral("http://www.example.org/aide"));
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened.last(), QUrl(QStringLiteral("http://www.example.org/aide")));
    QVERIFY(m_messages.isEmpty());
}

// Answers the modal box from inside its event loop: notes what is shown, then closes it with
// "&Fermer" (or, should the global not point at it, by other means, so the test cannot hang).
struct ModalAnswer {
    // A QPointer becomes null when the box is deleted, so after showInfos returns the test can
    // tell whether the box was destroyed.
    QPointer<Tzal_infos> box;
    // Whether the global box was the active modal widget when answered.
    bool boxWasTheModalWindow = false;
    QWidget *owner = nullptr;
    // Set when the "seen" property was already on the box, which would mean the same object was
    // shown a second time.
    bool markedBefore = false;

    void answer(bool byCloseBox)
    {
        // Read before anything is closed, while the box's modal loop is still running.
        QWidget *modal = QApplication::activeModalWidget();
        // zal::report::zal_infos is read only while showInfos is running, inside its modal loop.
        box = zal::report::zal_infos;
        // With no global box, any modal widget is still closed so the modal loop ends and the test
        // returns.
        if (!box) {
            if (modal)
                modal->close();
            return;
        }
        boxWasTheModalWindow = modal == box;
        owner = box->parentWidget();
        markedBefore = box->property("seen").isValid();
        box->setProperty("seen", true);
        if (byCloseBox)
            box->close(); // what the title bar's close box does
        else
            QTest::mouseClick(
                box->findChild<QToolButton *>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    }
};

// showInfos returns only once the box closes, so the answer is queued with a zero-delay timer
// before each call; the timer fires inside showInfos's modal loop.
void TestInfos::freshBoxEachTime()
{
    QWidget owner;
    // The list is never resized, so references captured by the queued lambdas stay valid.
    QList<ModalAnswer> answers(2);

    QVERIFY(!zal::report::zal_infos);
    for (ModalAnswer &answer : answers) {
        QTimer::singleShot(0, this, [&answer] { answer.answer(false); });
        zal::report::showInfos(&owner);
        // After each run the global is null again, before the next one starts.
        QVERIFY(!zal::report::zal_infos);
    }

    for (const ModalAnswer &answer : answers) {
        QVERIFY(answer.boxWasTheModalWindow);
        // Each box is gone once closed, so the second run cannot reuse the first.
        QVERIFY(!answer.box); // deleted once closed
        QCOMPARE(answer.owner, &owner);
        QVERIFY(!answer.markedBefore); // not the box of the first run shown again
    }
    // No Infos box is left as a child of the owner.
    QVERIFY(owner.findChildren<Tzal_infos *>().isEmpty());
}

// close() is what the title bar's close box calls; it must end the modal loop and delete the box,
// just as Fermer does.
void TestInfos::closeBoxEndsTheModalBox()
{
    QWidget owner;
    ModalAnswer answer;
    // Queued before showInfos for the same reason as in freshBoxEachTime.
    QTimer::singleShot(0, this, [&answer] { answer.answer(true); });
    zal::report::showInfos(&owner);

    QVERIFY(answer.boxWasTheModalWindow);
    QCOMPARE(answer.owner, &owner);
    QVERIFY(!answer.box);
    // The global is cleared after the box closes this way too.
    QVERIFY(!zal::report::zal_infos);
    QVERIFY(owner.findChildren<Tzal_infos *>().isEmpty());
}

QTEST_MAIN(TestInfos)
#include "tst_infos.moc"
