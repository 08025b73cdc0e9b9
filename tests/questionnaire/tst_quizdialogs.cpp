// SPDX-License-Identifier: GPL-3.0-or-later
// The questionnaire dialogs on their own: the shared frame, the keyboard, each dialog's questions,
// reset and "Valider" against the real site pages.
#include "expectedtexts.h"
#include "quizfixture.h"
#include "toolkit/glyphs.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace zal;
using namespace zal::testing;
using namespace zal::testing::expected;

namespace {

// The verdict these tests expect whenever the age or the answers leave a patient outside a site's
// screening; rows for four of the dialogs use it.
const QString kNotConcerned = u"Non concerné"_s;
// The increased-risk breast advice followed by the mammography lines. breastValider expects it at
// 40, 45, 50 and 55, and the plain kSeinIncreasedAdvice at 35 and 39, so the mammography lines
// join between 39 and 40.
const QStringList kSeinIncreasedFrom40 = kSeinIncreasedAdvice + kSeinIncreasedMammography;
// Likewise for the average breast risk: the rows at 55 expect these lines, and those at 30 and 35
// expect kSeinAverageAdvice alone.
const QStringList kSeinAverageFrom50 = kSeinAverageAdvice + kSeinAverageMammography;

// Shows the dialog and waits until it is the active window, so that QApplication::focusWidget()
// reports the dialog's own focus. A failed QVERIFY here returns from this helper only: the test is
// marked failed, but its caller carries on.
void showActive(QuizDialog *dialog)
{
    dialog->show();
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
}

// The tab order as a list of names; a radio item is named after its group and index.
QStringList tabChain(QWidget *dialog)
{
    // The focus chain is circular, so walking it from the widget after the dialog until it comes
    // back to the dialog visits each widget once.
    QStringList names;
    for (QWidget *w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain()) {
        // Only the focus policy is tested, not visibility or enabled state, so hidden or greyed
        // controls keep their place. The reset button, which has Qt::NoFocus, never shows up.
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        // A radio item's parent is its group, and the item's index is found by comparing it with
        // each of the group's items. Item 1 of "tabac" becomes "tabac[1]".
        if (auto *group = qobject_cast<TRadioGroup *>(w->parentWidget())) {
            for (int i = 0; i < group->count(); ++i) {
                if (group->item(i) == w)
                    names << QStringLiteral("%1[%2]").arg(group->objectName()).arg(i);
            }
        } else {
            // Any other stop goes in under its object name; an unnamed one would show up as an
            // empty entry.
            names << w->objectName();
        }
    }
    // The list ends just before the dialog itself, in forward Tab order.
    return names;
}

// Sets every answer of a dialog away from its initial value.
void changeEveryAnswer(QWidget *dialog)
{
    // Every box is ticked and every group moved to its last item. A control already in that state
    // stays as it was, so callers that need a real change check for it, as
    // resetRestoresInitialAnswersOnly does.
    for (TCheckBox *box : dialog->findChildren<TCheckBox *>())
        box->setChecked(true);
    for (TRadioGroup *group : dialog->findChildren<TRadioGroup *>())
        group->setItemIndex(group->count() - 1);
}

// Presses "Valider" with a real mouse click, so the button's own clicked handling runs, as it
// would for a user.
void validate(QuizDialog *dialog)
{
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
}

// Maps a dialog name to the page that receives its verdict. Every other name, "qpeau" among them,
// falls through to the skin page. The melanoma page that qpeau also writes to is added separately
// where it is needed.
const pages::SitePage *pageOf(const QuizFixture &f, const QString &dialogName)
{
    if (dialogName == QLatin1String("qorl"))
        return f.pages.mouth;
    if (dialogName == QLatin1String("qcolo"))
        return f.pages.colorectal;
    if (dialogName == QLatin1String("qut"))
        return f.pages.cervix;
    if (dialogName == QLatin1String("qsein"))
        return f.pages.breast;
    // The fallback also covers an unknown name, and no test passes one.
    return f.pages.skin;
}

} // namespace

// Qt Test runs each private slot as a test function. A slot named X_data adds the columns and rows
// for X, and each QFETCH in X reads the current row's value for that column.
class TestQuizDialogs : public QObject {
    Q_OBJECT
private slots:
    void frame_data();
    void frame();
    // The _data slots that only call dialogNames() run their test once for each dialog in
    // kDialogNames.
    void buttonPictures_data() { dialogNames(); }
    void buttonPictures();
    void keyboardOrder_data();
    void keyboardOrder();
    void controlsFitAboveTheBottomPanel_data() { dialogNames(); }
    void controlsFitAboveTheBottomPanel();

    void resetRestoresInitialAnswersOnly_data() { dialogNames(); }
    void resetRestoresInitialAnswersOnly();
    void escapeDoesNothing_data() { dialogNames(); }
    void escapeDoesNothing();
    void enterPressesValider_data() { dialogNames(); }
    void enterPressesValider();
    // The tests about the back button use dialogNamesWithBack(), because qpeau has no BitBtn2.
    void enterOnTheBackButtonGoesBack_data() { dialogNamesWithBack(); }
    void enterOnTheBackButtonGoesBack();
    void reopenedAfterBackOnTheQuestions_data() { dialogNamesWithBack(); }
    void reopenedAfterBackOnTheQuestions();
    void closedByTheWindowManagerCopiesNothing_data() { dialogNames(); }
    void closedByTheWindowManagerCopiesNothing();
    void validerTwiceLeavesOneSetOfLines_data() { dialogNames(); }
    void validerTwiceLeavesOneSetOfLines();
    void dialogAsksItsPagesQuestions_data() { dialogNames(); }
    void dialogAsksItsPagesQuestions();
    void pagesGiveBackTheAnswersTheyWereGiven();
    void greyedOutForThePatient_data();
    void greyedOutForThePatient();

    void skinInitialState_data();
    void skinInitialState();
    void skinValider_data();
    void skinValider();

    void mouthInitialStateAndHints();
    void mouthTobaccoMirror();
    void mouthValider_data();
    void mouthValider();

    void colorectalGynaecologicalBoxForWomenOnly_data();
    void colorectalGynaecologicalBoxForWomenOnly();
    void colorectalValider_data();
    void colorectalValider();

    void cervixFollowUps();
    void cervixValider_data();
    void cervixValider();

    void breastUnder35();
    void breastValider_data();
    void breastValider();

private:
    // Both helpers must run inside a _data slot, since QTest::addColumn and QTest::newRow add to
    // the data table being built.
    static void dialogNames();
    static void dialogNamesWithBack();
};

// One "name" column, with one row per dialog, and each row's tag is the dialog's name.
void TestQuizDialogs::dialogNames()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : kDialogNames)
        QTest::newRow(qPrintable(name)) << name;
}

void TestQuizDialogs::dialogNamesWithBack()
{
    QTest::addColumn<QString>("name");
    // mid(1) drops the first entry, "qpeau". frame_data gives that dialog an invalid back rect,
    // and frame() checks that its BitBtn2 is null.
    for (const QString &name : kDialogNames.mid(1))
        QTest::newRow(qPrintable(name)) << name;
}

// ---- The frame ----------------------------------------------------------------------------

void TestQuizDialogs::frame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("colour");
    // The height of the bottom panel. Subtracted from the fixed height of 449, it gives the
    // panel's top edge.
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<QRect>("reset");
    // A default-constructed QRect is invalid and marks a dialog without a back button. The reset,
    // back and Valider rects are relative to the bottom panel.
    QTest::addColumn<QRect>("back");
    QTest::addColumn<QRect>("valider");

    // The two window colours used by the dialogs; each row names the one its dialog must have.
    const QColor grey(209, 207, 218);
    const QColor beige(231, 222, 207);
    // The only row without a back rect. Its Valider button takes most of the panel's width
    // instead.
    QTest::newRow("qpeau") << u"qpeau"_s << u"ZAL - Peau"_s << 322 << grey << 30
                           << QRect(2, 2, 41, 25) << QRect() << QRect(151, 2, 169, 25);
    QTest::newRow("qorl") << u"qorl"_s << u"Bouche & OroPharynx"_s << 233 << beige << 32
                          << QRect(1, 2, 41, 29) << QRect(64, 2, 41, 29) << QRect(136, 2, 97, 28);
    QTest::newRow("qcolo") << u"qcolo"_s << u"COLO-RECTAL"_s << 282 << grey << 31
                           << QRect(2, 2, 41, 28) << QRect(88, 2, 41, 28) << QRect(152, 2, 129, 28);
    QTest::newRow("qut") << u"qut"_s << u"Col utérus"_s << 268 << grey << 30 << QRect(2, 2, 41, 27)
                         << QRect(82, 2, 41, 26) << QRect(149, 2, 116, 27);
    QTest::newRow("qsein") << u"qsein"_s << u"Sein"_s << 303 << beige << 30 << QRect(2, 2, 41, 27)
                           << QRect(80, 2, 41, 26) << QRect(148, 2, 153, 27);
}

void TestQuizDialogs::frame()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(QColor, colour);
    QFETCH(int, panelHeight);
    QFETCH(QRect, reset);
    QFETCH(QRect, back);
    QFETCH(QRect, valider);

    // The fixture must exist first, because every dialog takes the fixture's window as both host
    // and parent. The dialog is declared after f, so it is destroyed before the window that would
    // otherwise delete it as a child.
    QuizFixture f;
    const auto dialog = f.makeDialog(name);
    QCOMPARE(dialog->objectName(), name);
    QCOMPARE(dialog->windowTitle(), caption);
    // All five dialogs share the height of 449; only the width comes from the row.
    QCOMPARE(dialog->size(), QSize(width, 449));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize()); // not resizable
    QCOMPARE(dialog->palette().color(QPalette::Window), colour);
    QCOMPARE(dialog->font().family(), toolkit::formFont().family()); // the main window's
    QCOMPARE(dialog->font().pixelSize(), 11);
    // Parented to the main window, which also owns the pages the dialog writes to.
    QCOMPARE(dialog->parentWidget(), &f.window);

    // A title bar without any button.
    const Qt::WindowFlags flags = dialog->windowFlags();
    // CustomizeWindowHint is what lets the flags drop the system menu and the close, minimise,
    // maximise and help buttons while keeping the title.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));

    const QFrame *panel = dialog->bottomPanel();
    // The panel spans the full width at the bottom of the client area. For qorl, a height of 32
    // gives QRect(0, 417, 233, 32).
    QCOMPARE(panel->geometry(), QRect(0, 449 - panelHeight, width, panelHeight));
    QCOMPARE(panel->frameShadow(), QFrame::Sunken);

    QCOMPARE(dialog->SpeedButton2->objectName(), u"SpeedButton2"_s);
    QCOMPARE(dialog->SpeedButton2->parentWidget(), panel);
    // The geometry is in the panel's coordinates, the panel being its parent as checked just
    // above.
    QCOMPARE(dialog->SpeedButton2->geometry(), reset);
    QCOMPARE(dialog->SpeedButton2->toolTip(), u"Remise à zéro (Ctrl+Suppr)"_s);
    // With NoFocus, a click on the reset button leaves the focus on the question, and the button
    // never appears in keyboardOrder's lists.
    QCOMPARE(dialog->SpeedButton2->focusPolicy(), Qt::NoFocus);
    QVERIFY(!dialog->SpeedButton2->autoRaise());
    QVERIFY(dialog->SpeedButton2->text().isEmpty());
    QVERIFY(!dialog->SpeedButton2->icon().isNull());
    QCOMPARE(dialog->SpeedButton2->cursor().shape(), Qt::PointingHandCursor);

    // The button exists exactly when the row gives a valid rect. In the else branch the dialog's
    // BitBtn2 member must also be null, which the tests later rely on when they test it.
    QCOMPARE(dialog->findChild<QPushButton *>(u"BitBtn2"_s) != nullptr, back.isValid());
    if (back.isValid()) {
        QCOMPARE(dialog->BitBtn2->geometry(), back);
        QCOMPARE(dialog->BitBtn2->toolTip(), u"Revenir en arrière"_s);
        QVERIFY(dialog->BitBtn2->text().isEmpty());
        QVERIFY(!dialog->BitBtn2->icon().isNull());
        // Not the default button, so Return on a question reaches BitBtn1 rather than going back.
        QVERIFY(!dialog->BitBtn2->isDefault());
        QCOMPARE(dialog->BitBtn2->cursor().shape(), Qt::PointingHandCursor);
    } else {
        QVERIFY(dialog->BitBtn2 == nullptr);
    }

    QCOMPARE(dialog->BitBtn1->objectName(), u"BitBtn1"_s);
    QCOMPARE(dialog->BitBtn1->geometry(), valider);
    QCOMPARE(dialog->BitBtn1->text(), u"Valider"_s);
    // Valider has its own font, bold Arial at 16 pixels, unlike the dialog's 11-pixel form font.
    QCOMPARE(dialog->BitBtn1->font().family(), u"Arial"_s);
    QCOMPARE(dialog->BitBtn1->font().pixelSize(), 16);
    QVERIFY(dialog->BitBtn1->font().bold());
    QCOMPARE(dialog->BitBtn1->toolTip(), u"Continuer"_s);
    // As the default button, BitBtn1 is what Return presses from any question; enterPressesValider
    // relies on this.
    QVERIFY(dialog->BitBtn1->isDefault());
    QVERIFY(!dialog->BitBtn1->icon().isNull());

    // Centred on the screen, not over its owner.
    dialog->show();
    // Read after show(), since the frame geometry, title bar included, is only known once the
    // window is mapped. It is compared with the screen's full geometry, not its available area.
    const QRect screen = dialog->screen()->geometry();
    QVERIFY(qAbs(dialog->frameGeometry().center().x() - screen.center().x()) <= 16);
    QVERIFY(qAbs(dialog->frameGeometry().center().y() - screen.center().y()) <= 32);
}

// The pictures are the main window's own, drawn for the device pixels and greyed when disabled.
void TestQuizDialogs::buttonPictures()
{
    QFETCH(QString, name);
    QuizFixture f;
    const auto dialog = f.makeDialog(name);
    // Pairs the picture a button shows with the glyph it must match, and the logical size to draw
    // both at.
    struct Case {
        QIcon shown;
        QIcon expected;
        QSize size;
    };
    QList<Case> cases = { { dialog->SpeedButton2->icon(), toolkit::glyphs::dustbin(), { 16, 16 } },
        { dialog->BitBtn1->icon(), toolkit::glyphs::checkMark(), { 16, 16 } } };
    // Only dialogs with a back button add its case. Its glyph is drawn at 18×18, the other two at
    // 16×16.
    if (dialog->BitBtn2)
        cases.append({ dialog->BitBtn2->icon(), toolkit::glyphs::circularArrows(), { 18, 18 } });
    QCOMPARE(dialog->SpeedButton2->iconSize(), QSize(16, 16));
    if (dialog->BitBtn2)
        QCOMPARE(dialog->BitBtn2->iconSize(), QSize(18, 18));

    for (const Case &c : cases) {
        // Asks for a rendering at device pixel ratio 2. A 16×16 picture must then be at least 32
        // pixels wide while still reporting 16×16 device-independent pixels.
        const QPixmap drawn = c.shown.pixmap(c.size, 2.0);
        QCOMPARE(drawn.deviceIndependentSize(), QSizeF(c.size));
        QVERIFY(drawn.width() >= 2 * c.size.width()); // drawn for the device pixels
        const QImage normal = drawn.toImage();
        // The shown icon must match the glyph pixel for pixel at that ratio.
        QCOMPARE(normal, c.expected.pixmap(c.size, 2.0).toImage());
        // The Disabled rendering must differ from the normal one, so that a greyed button really
        // looks greyed.
        QVERIFY(normal != c.shown.pixmap(c.size, 2.0, QIcon::Disabled).toImage());
        // Counts pixels more than half opaque (alpha above 128). Requiring more of them than the
        // image is wide, for example more than 32 in a 32-pixel-wide picture, rules out a blank or
        // nearly transparent image.
        int inked = 0;
        for (int y = 0; y < normal.height(); ++y) {
            for (int x = 0; x < normal.width(); ++x)
                inked += normal.pixelColor(x, y).alpha() > 128;
        }
        QVERIFY(inked > normal.width()); // a picture, not a blank
    }
}

void TestQuizDialogs::keyboardOrder_data()
{
    // A radio group is one stop, on its checked item.
    QTest::addColumn<QString>("name");
    // The expected Tab order, which need not follow the numbering. In qpeau, pcb7 and pcb8 come
    // between pcb3 and pcb4, and mela4 comes last before BitBtn1.
    QTest::addColumn<QStringList>("order");
    QTest::newRow("qpeau") << u"qpeau"_s
                           << QStringList { u"pcb1"_s, u"pcb2"_s, u"pcb3"_s, u"pcb7"_s, u"pcb8"_s,
                                  u"pcb4"_s, u"pcb5"_s, u"pcb6"_s, u"mela1"_s, u"mela2"_s,
                                  u"mela3"_s, u"mela5"_s, u"mela6"_s, u"mela4"_s, u"BitBtn1"_s };
    // orl_q1 is in the list although the dialog keeps it hidden, because tabChain looks only at
    // focus policy. Every list ends with BitBtn2 and then BitBtn1, while the reset button is
    // absent.
    QTest::newRow("qorl") << u"qorl"_s
                          << QStringList { u"orl_q3"_s, u"orl_q2[0]"_s, u"orl_q4"_s, u"orl_q5"_s,
                                 u"orl_q1"_s, u"tabac[0]"_s, u"BitBtn2"_s, u"BitBtn1"_s };
    QTest::newRow("qcolo") << u"qcolo"_s
                           << QStringList { u"colo_q1"_s, u"colo_q2"_s, u"colo_q3"_s, u"colo_q4"_s,
                                  u"colo_q5"_s, u"colo_q6"_s, u"colo_q7"_s, u"colo_q8"_s,
                                  u"colo_q9"_s, u"BitBtn2"_s, u"BitBtn1"_s };
    QTest::newRow("qut") << u"qut"_s
                         << QStringList { u"ut_q1"_s, u"ut_q2[0]"_s, u"ut_q3"_s, u"ut_q4"_s,
                                u"ut_q5"_s, u"ut_q6"_s, u"BitBtn2"_s, u"BitBtn1"_s };
    // Each breast group stands as one stop, named after its item 0.
    QTest::newRow("qsein") << u"qsein"_s
                           << QStringList { u"sein_q1"_s, u"sein_q2[0]"_s, u"sein_q3[0]"_s,
                                  u"sein_q4[0]"_s, u"BitBtn2"_s, u"BitBtn1"_s };
}

void TestQuizDialogs::keyboardOrder()
{
    QFETCH(QString, name);
    QFETCH(QStringList, order);
    QuizFixture f;
    // The order is checked for a 50-year-old woman. The chain itself ignores greying, so the
    // patient matters only for which item of a group holds the stop.
    f.setPatient(1, 50);
    const auto dialog = f.makeDialog(name);
    // Compared before the dialog is shown, and again below after showing, so showing must not
    // change the head of the chain.
    QCOMPARE(tabChain(dialog.get()), order);

    // The first question has the focus when the dialog opens, and Tab walks the order.
    showActive(dialog.get());
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first);
    QCOMPARE(tabChain(dialog.get()).value(0), order.value(0));
    // The focused widget is either the first question itself or an item of it. The second form
    // covers a first question that is a radio group, whose focused item counts as item 0 of that
    // group.
    QVERIFY(first->objectName() == order.value(0)
        || first->parentWidget()->objectName() + u"[0]"_s == order.value(0));
}

void TestQuizDialogs::controlsFitAboveTheBottomPanel()
{
    QFETCH(QString, name);
    QuizFixture f;
    const auto dialog = f.makeDialog(name);
    // The client area is everything above the bottom panel. For qpeau, whose panel is 30 high,
    // that is 0 to 419.
    const QRect client(0, 0, dialog->width(), dialog->bottomPanel()->y());
    // Only direct children are checked against the client area. Their own named children are then
    // checked against the child's rect(), because an inner widget's geometry is in its parent's
    // coordinates.
    for (QWidget *child : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child == dialog->bottomPanel())
            continue;
        QVERIFY2(client.contains(child->geometry()), qPrintable(child->objectName()));
        for (QWidget *inner : child->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!inner->objectName().isEmpty()) // a group's own items are laid out by the group
                QVERIFY2(
                    child->rect().contains(inner->geometry()), qPrintable(inner->objectName()));
        }
    }
}

// ---- The buttons and keys ---------------------------------------------------------------

void TestQuizDialogs::resetRestoresInitialAnswersOnly()
{
    QFETCH(QString, name);
    QuizFixture f;
    f.setPatient(1, 50);
    const auto dialog = f.makeDialog(name);
    showActive(dialog.get());
    // The focus before the reset. The reset button takes no focus, so the click must leave the
    // focus where it was, as checked at the end.
    QWidget *focused = QApplication::focusWidget();

    // Taken after the dialog is shown, since showing can itself set answers; breastUnder35 shows
    // sein_q2 being selected only then.
    const QStringList initial = QuizFixture::controlsSnapshot(dialog.get());
    changeEveryAnswer(dialog.get());
    // Guards the test: if nothing had changed, restoring would prove nothing.
    QVERIFY(QuizFixture::controlsSnapshot(dialog.get()) != initial);
    // The pages' state before the reset. The reset restores the dialog's own controls and must
    // leave the pages alone.
    const QStringList pagesBefore = f.pagesSnapshot();

    QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);

    QCOMPARE(QuizFixture::controlsSnapshot(dialog.get()), initial);
    QCOMPARE(f.pagesSnapshot(), pagesBefore);
    QVERIFY(dialog->isVisible());
    // QDialog's result stays 0 until done() is called, so the reset has neither closed nor
    // accepted the dialog.
    QCOMPARE(dialog->result(), 0);
    QCOMPARE(QApplication::focusWidget(), focused);
}

void TestQuizDialogs::escapeDoesNothing()
{
    QFETCH(QString, name);
    QuizFixture f;
    const auto dialog = f.makeDialog(name);
    showActive(dialog.get());
    changeEveryAnswer(dialog.get());
    const QStringList answers = QuizFixture::controlsSnapshot(dialog.get());
    const QStringList pagesBefore = f.pagesSnapshot();

    // Escape is sent to the focused question and to the dialog, and reject() is also called
    // directly. None of the three may close the dialog, change its answers or touch the pages.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    dialog->reject();

    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), 0);
    QCOMPARE(QuizFixture::controlsSnapshot(dialog.get()), answers);
    QCOMPARE(f.pagesSnapshot(), pagesBefore);
}

void TestQuizDialogs::enterPressesValider()
{
    QFETCH(QString, name);
    QuizFixture f;
    f.setPatient(1, 50);
    const auto dialog = f.makeDialog(name);
    showActive(dialog.get());
    // Return goes to a question, not to a button, so it reaches BitBtn1 only because that button
    // is the dialog's default.
    QWidget *question = QApplication::focusWidget();
    QVERIFY(question != dialog->BitBtn1 && question != dialog->BitBtn2);
    const pages::SitePage *page = pageOf(f, name);
    // The page starts unevaluated, so a verdict and advice lines afterwards can only come from
    // this Valider.
    QVERIFY(!page->isEvaluated());

    QTest::keyClick(question, Qt::Key_Return);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(questionnaire::ResultOk));
    QVERIFY(page->isEvaluated());
    QVERIFY(!page->verdict().isEmpty());
    QVERIFY(!page->adviceMemo()->lines().isEmpty());
    QCOMPARE(f.majCount, 0); // the wizard refreshes the synthesis once, at the end
}

void TestQuizDialogs::enterOnTheBackButtonGoesBack()
{
    QFETCH(QString, name);
    QuizFixture f;
    const auto dialog = f.makeDialog(name);
    showActive(dialog.get());
    changeEveryAnswer(dialog.get());
    const QStringList pagesBefore = f.pagesSnapshot();

    // Shift+Tab from the first question wraps backwards to BitBtn1, the last stop, and then to
    // BitBtn2 just before it, as in keyboardOrder's lists.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), dialog->BitBtn1); // the order wraps around
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), dialog->BitBtn2);
    // Return on the focused back button must close the dialog with ResultBack, not press the
    // default Valider.
    QTest::keyClick(dialog->BitBtn2, Qt::Key_Return);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(questionnaire::ResultBack));
    // Although every answer was changed, going back copies none of them to the pages.
    QCOMPARE(f.pagesSnapshot(), pagesBefore);
}

void TestQuizDialogs::reopenedAfterBackOnTheQuestions()
{
    QFETCH(QString, name);
    QuizFixture f;
    const auto dialog = f.makeDialog(name);
    showActive(dialog.get());
    QWidget *first = QApplication::focusWidget();
    dialog->BitBtn2->setFocus();
    // Space presses the focused back button, as it would for a keyboard user.
    QTest::keyClick(dialog->BitBtn2, Qt::Key_Space);
    QCOMPARE(dialog->result(), int(questionnaire::ResultBack));
    QVERIFY(!dialog->isVisible());

    // Shown again after going back, the dialog puts the focus on its first question, not on the
    // back button that had it last.
    showActive(dialog.get());
    QCOMPARE(QApplication::focusWidget(), first);
}

void TestQuizDialogs::closedByTheWindowManagerCopiesNothing()
{
    QFETCH(QString, name);
    QuizFixture f;
    const auto dialog = f.makeDialog(name);
    showActive(dialog.get());
    changeEveryAnswer(dialog.get());
    const QStringList pagesBefore = f.pagesSnapshot();

    // close() goes through the close event, as a close from the window manager would; it returns
    // true when the dialog lets itself be closed.
    QVERIFY(dialog->close());

    QVERIFY(!dialog->isVisible());
    QVERIFY(dialog->result() != questionnaire::ResultBack);
    // ResultCancel, not ResultBack, so the caller can tell a window close from going back. Nothing
    // reaches the pages either way.
    QCOMPARE(dialog->result(), int(questionnaire::ResultCancel));
    QCOMPARE(f.pagesSnapshot(), pagesBefore);
}

void TestQuizDialogs::validerTwiceLeavesOneSetOfLines()
{
    QFETCH(QString, name);
    QuizFixture f;
    // A 60-year-old woman passes every site's age gate, so each dialog's page gets advice lines,
    // as checked just below.
    f.setPatient(1, 60);
    const auto dialog = f.makeDialog(name);
    changeEveryAnswer(dialog.get());
    dialog->show();
    validate(dialog.get());
    const QStringList once = f.pagesSnapshot();
    QVERIFY(!pageOf(f, name)->adviceMemo()->lines().isEmpty());

    // Shown again with the same answers and validated a second time, the pages must end up exactly
    // as after the first time, so the advice lines are replaced rather than added to.
    dialog->show();
    validate(dialog.get());
    QCOMPARE(f.pagesSnapshot(), once);
}

// What each dialog greys out for a man and a woman at the ages on either side of each gate, read
// off the live controls once shown: the skin carcinoma factors under 40 (at 40 they are open,
// unlike on the page), the gynaecological history for a man, the follow-ups of the unticked boxes.
// The mouth and breast questions are open at any age: the wizard asks them past their gates only.
void TestQuizDialogs::greyedOutForThePatient_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("age");
    // The names of the questions that must be greyed out; every other question must be open.
    QTest::addColumn<QStringList>("closed");
    const QStringList skinFactors = { u"pcb1"_s, u"pcb2"_s, u"pcb3"_s, u"pcb4"_s, u"pcb5"_s,
        u"pcb6"_s, u"pcb7"_s, u"pcb8"_s };
    const QStringList cervixFollowUps = { u"ut_q2"_s, u"ut_q3"_s, u"ut_q4"_s };
    // Builds tags such as "qpeau, homme, 18 ans" from the sex index, where 1 is a woman as in the
    // fixture's header.
    const auto row = [](const char *name, int sex, int age, const QStringList &closed) {
        QTest::addRow("%s, %s, %d ans", name, sex == 1 ? "femme" : "homme", age)
            << QString::fromLatin1(name) << sex << age << closed;
    };
    for (const int sex : { 0, 1 }) {
        // At 18 and 39 all eight carcinoma factors are greyed; from 40 upwards none are.
        for (const int age : { 18, 39 })
            row("qpeau", sex, age, skinFactors);
        for (const int age : { 40, 41, 77 })
            row("qpeau", sex, age, {});
        for (const int age : { 20, 50, 51 })
            row("qorl", sex, age, {});
        for (const int age : { 20, 45, 46, 77 })
            row("qcolo", sex, age, sex == 1 ? QStringList {} : QStringList { u"colo_q2"_s });
        // The cervix follow-ups are greyed for both sexes at 20 and 60, because a fresh dialog has
        // ut_q1 unticked.
        for (const int age : { 20, 60 })
            row("qut", sex, age, cervixFollowUps);
        // sein_q2 is greyed at each of these ages in a fresh dialog; breastUnder35 shows it
        // opening once sein_q1 is ticked.
        for (const int age : { 25, 26, 35, 36 })
            row("qsein", sex, age, { u"sein_q2"_s });
    }
}

void TestQuizDialogs::greyedOutForThePatient()
{
    QFETCH(QString, name);
    QFETCH(int, sex);
    QFETCH(int, age);
    QFETCH(QStringList, closed);
    QuizFixture f;
    f.setPatient(sex, age);
    const std::unique_ptr<QuizDialog> dialog = f.makeDialog(name);
    dialog->show();
    QStringList greyed;
    int asked = 0;
    // findChildren searches the whole tree. Only TCheckBox and TRadioGroup count as questions, so
    // labels, buttons and panels are skipped.
    for (const QWidget *control : dialog->findChildren<QWidget *>()) {
        if (!qobject_cast<const TCheckBox *>(control)
            && !qobject_cast<const TRadioGroup *>(control))
            continue;
        ++asked;
        // isEnabled() is false when the control or any of its ancestors is disabled, which is what
        // the user sees as greyed.
        if (!control->isEnabled())
            greyed << control->objectName();
    }
    // Both lists are sorted, so the order in which findChildren returns the controls does not
    // matter.
    greyed.sort();
    closed.sort();
    // At least one question must stay open. This also fails a dialog in which no question is
    // found, even when the closed list is empty.
    QVERIFY(asked > closed.size());
    QCOMPARE(greyed, closed);
}

// ---- Skin carcinoma and melanoma ------------------------------------------------------------

void TestQuizDialogs::skinInitialState_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("factorsEnabled");
    QTest::newRow("39") << 39 << false;
    // At exactly 40 the dialog's factors are open, so its gate differs from the one on the page.
    QTest::newRow("40, unlike the page's box") << 40 << true;
    QTest::newRow("41") << 41 << true;
}

void TestQuizDialogs::skinInitialState()
{
    QFETCH(int, age);
    QFETCH(bool, factorsEnabled);
    QuizFixture f;
    f.setPatient(0, age);
    questionnaire::Tqpeau dialog(f.window, &f.window);
    // The dialog starts with every carcinoma factor unticked, and greyed only below 40.
    for (const TCheckBox *box : numberedBoxes(&dialog, "pcb", 1, 8)) {
        QCOMPARE(box->isEnabled(), factorsEnabled);
        QVERIFY(!box->isChecked());
    }
    // The melanoma findings are open at every age and start unticked.
    for (const TCheckBox *box : numberedBoxes(&dialog, "mela", 1, 6)) {
        QVERIFY(box->isEnabled());
        QVERIFY(!box->isChecked());
    }
    // pcb3 has no tooltip, while mela3 and mela6 carry explanations.
    QVERIFY(control(&dialog, u"pcb3"_s)->toolTip().isEmpty());
    QCOMPARE(control(&dialog, u"mela3"_s)->toolTip(),
        u"tendance aux coups de soleil et ne bronze pas"_s);
    QCOMPARE(
        control(&dialog, u"mela6"_s)->toolTip(), u"(c'est en fait déjà un mélanome in situ)"_s);
    QCOMPARE(control<QLabel>(&dialog, u"Label1"_s)->text(), u"Epithéliomas"_s);
    QVERIFY(control<QLabel>(&dialog, u"Label1"_s)->font().underline()
        && control<QLabel>(&dialog, u"Label1"_s)->font().bold());
    QCOMPARE(control<QLabel>(&dialog, u"Label2"_s)->text(), u"Mélanomes"_s);
}

void TestQuizDialogs::skinValider_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<QStringList>("ticked");
    // Boxes ticked on the pages before the dialog opens, to show what Valider does to answers that
    // were not given in the dialog.
    QTest::addColumn<QStringList>("tickedOnPagesBefore");
    QTest::addColumn<QString>("skinVerdict");
    QTest::addColumn<QStringList>("skinAdvice");
    QTest::addColumn<QString>("melaVerdict");
    QTest::addColumn<QStringList>("melaAdvice");

    const QString average = u"Groupe à rique moyen"_s;
    const QString increased = u"Groupe à risque majoré"_s;
    // At 39 both pages are out of scope whatever the answers.
    QTest::newRow("39, nothing ticked") << 39 << QStringList() << QStringList() << kNotConcerned
                                        << kNoScreeningAdvice << kNotConcerned << kMelaNoneAdvice;
    // A greyed box can still be ticked from code, but at 39 the age decides and the factor is
    // ignored.
    QTest::newRow("39, a factor ticked while greyed out")
        << 39 << QStringList { u"pcb2"_s } << QStringList() << kNotConcerned << kNoScreeningAdvice
        << kNotConcerned << kMelaNoneAdvice;
    // From 40 the skin page gives an average verdict with nothing ticked, while melanoma stays out
    // of scope without any finding.
    QTest::newRow("40, nothing ticked") << 40 << QStringList() << QStringList() << average
                                        << kSkinAverageAdvice << kNotConcerned << kMelaNoneAdvice;
    // One factor, pcb6 alone, is enough to raise the skin verdict to increased.
    QTest::newRow("41, outdoor work only")
        << 41 << QStringList { u"pcb6"_s } << QStringList() << increased << kSkinIncreasedAdvice
        << kNotConcerned << kMelaNoneAdvice;
    // pcb8 is the last factor, so this row checks that the whole range of boxes is read.
    QTest::newRow("radiodermatitis, last of the set")
        << 60 << QStringList { u"pcb8"_s } << QStringList() << increased << kSkinIncreasedAdvice
        << kNotConcerned << kMelaNoneAdvice;
    // A family melanoma alone (mela4) leaves the melanoma page out of scope; with mela3 in the
    // next row it becomes increased.
    QTest::newRow("family melanoma only")
        << 50 << QStringList { u"mela4"_s } << QStringList() << average << kSkinAverageAdvice
        << kNotConcerned << kMelaNoneAdvice;
    QTest::newRow("sun phenotype and family")
        << 50 << QStringList { u"mela3"_s, u"mela4"_s } << QStringList() << average
        << kSkinAverageAdvice << u"Groupe à risque majoré"_s << kMelaIncreasedAdvice;
    // A single mela1 finding gives the average melanoma group.
    QTest::newRow("one finding") << 50 << QStringList { u"mela1"_s } << QStringList() << average
                                 << kSkinAverageAdvice << u"Groupe à risque moyen"_s
                                 << kMelaAverageAdvice;
    // mela6 with other findings gives the high melanoma group.
    QTest::newRow("Dubreuilh with others")
        << 50 << QStringList { u"mela6"_s, u"mela1"_s, u"mela4"_s } << QStringList() << average
        << kSkinAverageAdvice << u"Groupe à risque important"_s << kMelaHighAdvice;
    // pcb2, mela2 and mela5 ticked on the pages but not in the dialog end up unticked, because
    // Valider copies every answer and not only the ticked ones.
    QTest::newRow("page answers not ticked in the dialog are unticked")
        << 50 << QStringList { u"pcb6"_s } << QStringList { u"pcb2"_s, u"mela2"_s, u"mela5"_s }
        << increased << kSkinIncreasedAdvice << kNotConcerned << kMelaNoneAdvice;
}

void TestQuizDialogs::skinValider()
{
    QFETCH(int, age);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, tickedOnPagesBefore);
    QFETCH(QString, skinVerdict);
    QFETCH(QStringList, skinAdvice);
    QFETCH(QString, melaVerdict);
    QFETCH(QStringList, melaAdvice);

    QuizFixture f;
    f.setPatient(0, age);
    // Page answers are split by prefix: pcb names go to the skin page and the others to the
    // melanoma page. The static_cast gives both arms of ?: the common type QWidget *, which two
    // sibling page pointers would not have.
    for (const QString &name : tickedOnPagesBefore)
        tick(name.startsWith(u"pcb"_s) ? static_cast<QWidget *>(f.pages.skin) : f.pages.melanoma,
            name);
    // The page boxes' enabled states before Valider. Copying the answers must not change which
    // boxes the page greys, which is checked after Valider.
    QList<bool> pageEnabled;
    for (const TCheckBox *box : numberedBoxes(f.pages.skin, "pcb", 1, 8))
        pageEnabled << box->isEnabled();

    // Built after the fixture, on the stack, so it is destroyed before the window that parents it.
    questionnaire::Tqpeau dialog(f.window, &f.window);
    dialog.show();
    for (const QString &name : ticked)
        tick(&dialog, name);
    validate(&dialog);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(questionnaire::ResultOk));
    // Each page box is ticked exactly when its name was ticked in the dialog, so page-only ticks
    // are cleared.
    for (const TCheckBox *box : numberedBoxes(f.pages.skin, "pcb", 1, 8))
        QCOMPARE(box->isChecked(), ticked.contains(box->objectName()));
    for (const TCheckBox *box : numberedBoxes(f.pages.melanoma, "mela", 1, 6))
        QCOMPARE(box->isChecked(), ticked.contains(box->objectName()));
    QList<bool> pageEnabledAfter;
    for (const TCheckBox *box : numberedBoxes(f.pages.skin, "pcb", 1, 8))
        pageEnabledAfter << box->isEnabled();
    QCOMPARE(pageEnabledAfter, pageEnabled);

    QCOMPARE(f.pages.skin->verdict(), skinVerdict);
    QCOMPARE(f.pages.skin->adviceMemo()->lines(), skinAdvice);
    QCOMPARE(f.pages.melanoma->verdict(), melaVerdict);
    QCOMPARE(f.pages.melanoma->adviceMemo()->lines(), melaAdvice);
    // No refresh signal from the main window and no intercepted error message during the whole
    // exchange.
    QCOMPARE(f.majCount, 0);
    QCOMPARE(f.errorCount(), 0);
}

// A dialog asks its pages' questions under the same names, with the same captions and items, in
// the order of the pages' questions; only the pages' age boxes are not asked.
void TestQuizDialogs::dialogAsksItsPagesQuestions()
{
    QFETCH(QString, name);
    QuizFixture f;
    f.setPatient(1, 60);
    const auto dialog = f.makeDialog(name);
    // qpeau asks the questions of two pages; every other dialog asks those of one.
    QList<const pages::SitePage *> pages { pageOf(f, name) };
    if (name == u"qpeau"_s)
        pages.append(f.pages.melanoma);

    // The age boxes of the pages, which no dialog asks; every other answer row of a page must
    // appear in the dialog.
    const QStringList ageBoxes { u"pcb0"_s, u"orl_q0"_s, u"colo_q0"_s, u"sein_q0"_s };
    QStringList expected;
    for (const pages::SitePage *page : pages) {
        // The expected names are taken in the pages' row order. asked, built in findChildren
        // order, must match it exactly, so the dialog's questions must be created in that order.
        for (const questiontable::AnswerRow &row : page->answerRows()) {
            if (!ageBoxes.contains(QString::fromLatin1(row.name)))
                expected << QString::fromLatin1(row.name);
        }
    }
    QStringList asked;
    // A group's caption is its title and items joined with '|'; a box's caption is its text.
    const auto caption = [](const QWidget *control) {
        if (const auto *group = qobject_cast<const TRadioGroup *>(control))
            return group->title() + u'|' + group->items().join(u'|');
        return qobject_cast<const QAbstractButton *>(control)->text();
    };
    for (const QWidget *control : dialog->findChildren<QWidget *>()) {
        const bool question = qobject_cast<const TCheckBox *>(control)
            || qobject_cast<const TRadioGroup *>(control);
        // isVisibleTo works before the dialog is shown; it tells whether the control would be
        // visible once the dialog is.
        if (!question || !control->isVisibleTo(dialog.get()))
            continue; // the hidden smoker box mirrors the tobacco answer
        asked << control->objectName();
        // The page holding a control is found by name. It starts as the last page and is replaced
        // by any page that has a child of that name, so a qpeau "mela" name resolves to the
        // melanoma page.
        const pages::SitePage *page = pages.constLast();
        for (const pages::SitePage *candidate : pages) {
            if (candidate->findChild<QWidget *>(control->objectName()))
                page = candidate;
        }
        const QWidget *onPage = page->findChild<QWidget *>(control->objectName());
        QVERIFY2(onPage, qPrintable(control->objectName()));
        QCOMPARE(caption(control), caption(onPage));
    }
    QCOMPARE(asked, expected);
}

// What a page is given is what it gives back, for every site with a questionnaire.
void TestQuizDialogs::pagesGiveBackTheAnswersTheyWereGiven()
{
    QuizFixture f;
    f.setPatient(1, 60);
    // Bit patterns applied to every page: 0x15 sets bits 0, 2 and 4, 0x2A sets bits 1, 3 and 5,
    // and 0x1FF sets nine bits, enough for the nine colorectal boxes.
    for (const unsigned bits : { 0x00u, 0x15u, 0x2Au, 0x3Fu, 0x1C7u, 0x1FFu }) {
        const auto bit = [bits](unsigned i) { return bool(bits & (1u << i)); };

        rules::SkinAnswers skin;
        for (unsigned i = 0; i < skin.factors.size(); ++i)
            skin.factors[i] = bit(i);
        f.pages.skin->setAnswers(skin);
        QCOMPARE(f.pages.skin->answers().factors, skin.factors);

        rules::MelanomaAnswers melanoma;
        // The findings use bit i+1, so the same mask gives the melanoma page a different pattern
        // from the skin page.
        for (unsigned i = 0; i < melanoma.findings.size(); ++i)
            melanoma.findings[i] = bit(i + 1);
        f.pages.melanoma->setAnswers(melanoma);
        QCOMPARE(f.pages.melanoma->answers().findings, melanoma.findings);

        rules::MouthAnswers mouth;
        mouth.tobaccoIndex = int(bits & 1);
        // smoker follows tobaccoIndex, because on the page the hidden orl_q1 mirrors the "tabac"
        // answer.
        mouth.smoker = mouth.tobaccoIndex == 1;
        mouth.alcoholIndex = int((bits >> 1) & 1);
        mouth.treatedCancer = bit(2);
        mouth.leukoplakia = bit(3);
        mouth.lichen = bit(4);
        f.pages.mouth->setAnswers(mouth);
        const rules::MouthAnswers mouthBack = f.pages.mouth->answers();
        QCOMPARE(mouthBack.tobaccoIndex, mouth.tobaccoIndex);
        QCOMPARE(mouthBack.smoker, mouth.smoker);
        QCOMPARE(mouthBack.alcoholIndex, mouth.alcoholIndex);
        QCOMPARE(mouthBack.treatedCancer, mouth.treatedCancer);
        QCOMPARE(mouthBack.leukoplakia, mouth.leukoplakia);
        QCOMPARE(mouthBack.lichen, mouth.lichen);

        rules::ColorectalAnswers colorectal;
        for (unsigned i = 0; i < colorectal.history.size(); ++i)
            colorectal.history[i] = bit(i);
        f.pages.colorectal->setAnswers(colorectal);
        QCOMPARE(f.pages.colorectal->answers().history, colorectal.history);

        // The fields in declaration order: sexualActivity, startIndex, severalPartners,
        // stdHistory, dysplasia and immunosuppressed, as compared below.
        const rules::CervixAnswers cervix { bit(0), int(bit(1)), bit(2), bit(3), bit(4), bit(5) };
        f.pages.cervix->setAnswers(cervix);
        const rules::CervixAnswers cervixBack = f.pages.cervix->answers();
        QCOMPARE(cervixBack.sexualActivity, cervix.sexualActivity);
        QCOMPARE(cervixBack.startIndex, cervix.startIndex);
        QCOMPARE(cervixBack.severalPartners, cervix.severalPartners);
        QCOMPARE(cervixBack.stdHistory, cervix.stdHistory);
        QCOMPARE(cervixBack.dysplasia, cervix.dysplasia);
        QCOMPARE(cervixBack.immunosuppressed, cervix.immunosuppressed);

        rules::BreastAnswers breast;
        breast.pregnancy = bit(0);
        // With no pregnancy the first-pregnancy index is -1, and the page must give back both that
        // index and a disabled first-pregnancy answer.
        breast.firstPregnancyIndex = breast.pregnancy ? int(bit(1)) : -1;
        // Keeps the indices in the groups' ranges, 0 to 2 and 0 to 4. For 0x1C7, which is 455,
        // these give 2 and 0; for 0x1FF, which is 511, they give 1 and 1.
        breast.familyIndex = int(bits % 3);
        breast.surgeryIndex = int(bits % 5);
        f.pages.breast->setAnswers(breast);
        const rules::BreastAnswers breastBack = f.pages.breast->answers();
        QCOMPARE(breastBack.pregnancy, breast.pregnancy);
        QCOMPARE(breastBack.firstPregnancyEnabled, breast.pregnancy);
        QCOMPARE(breastBack.firstPregnancyIndex, breast.firstPregnancyIndex);
        QCOMPARE(breastBack.familyIndex, breast.familyIndex);
        QCOMPARE(breastBack.surgeryIndex, breast.surgeryIndex);
        // The age comes from the header set by setPatient, not from setAnswers.
        QCOMPARE(breastBack.age, 60);
    }
}

// ---- Mouth and oropharynx ---------------------------------------------------------------------

void TestQuizDialogs::mouthInitialStateAndHints()
{
    QuizFixture f;
    f.setPatient(0, 60);
    questionnaire::Tqorl dialog(f.window, &f.window);
    QCOMPARE(control<TRadioGroup>(&dialog, u"tabac"_s)->itemIndex(), 0);
    QCOMPARE(control<TRadioGroup>(&dialog, u"orl_q2"_s)->itemIndex(), 0);
    // The hidden smoker box starts unticked, matching the "tabac" item 0.
    QVERIFY(control(&dialog, u"orl_q1"_s)->isHidden());
    QVERIFY(!control(&dialog, u"orl_q1"_s)->isChecked());
    for (const QWidget *question :
        std::initializer_list<const QWidget *> { control<TRadioGroup>(&dialog, u"tabac"_s),
            control<TRadioGroup>(&dialog, u"orl_q2"_s), control(&dialog, u"orl_q3"_s),
            control(&dialog, u"orl_q4"_s), control(&dialog, u"orl_q5"_s) })
        QVERIFY(question->isEnabled());

    // The hint follows the sex on every showing.
    dialog.show();
    // For a man (sex 0) the hint names 28 glasses a week.
    QCOMPARE(control<TRadioGroup>(&dialog, u"orl_q2"_s)->toolTip(),
        u"Consommation excessive si >28 verres/semaine"_s);
    // Closing the dialog with done() makes the next show() a new showing, on which the hint is
    // chosen again for the now female patient.
    dialog.done(questionnaire::ResultBack);
    f.pages.sexe->setItemIndex(1);
    dialog.show();
    QCOMPARE(control<TRadioGroup>(&dialog, u"orl_q2"_s)->toolTip(),
        u"Consommation excessive si >14 verres/semaine"_s);
}

void TestQuizDialogs::mouthTobaccoMirror()
{
    QuizFixture f;
    questionnaire::Tqorl dialog(f.window, &f.window);
    dialog.show();
    // A real click, so the group's own click handling runs; item 1 ticks the hidden orl_q1 and
    // item 0 unticks it.
    clickItem(&dialog, u"tabac"_s, 1);
    QCOMPARE(control<TRadioGroup>(&dialog, u"tabac"_s)->itemIndex(), 1);
    QVERIFY(control(&dialog, u"orl_q1"_s)->isChecked());
    clickItem(&dialog, u"tabac"_s, 0);
    QVERIFY(!control(&dialog, u"orl_q1"_s)->isChecked());
    // Setting the index from code mirrors too, so the mirror does not depend on a mouse click.
    select(&dialog, u"tabac"_s, 1);
    QVERIFY(control(&dialog, u"orl_q1"_s)->isChecked());
    // The reset returns "tabac" to item 0, and the mirror follows.
    QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
    QCOMPARE(control<TRadioGroup>(&dialog, u"tabac"_s)->itemIndex(), 0);
    QVERIFY(!control(&dialog, u"orl_q1"_s)->isChecked());
}

void TestQuizDialogs::mouthValider_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("tobacco");
    QTest::addColumn<int>("alcohol");
    QTest::addColumn<QStringList>("ticked");
    // The page's "tabac" index before the dialog opens; most rows use -1.
    QTest::addColumn<int>("pageTobaccoBefore");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("advice");

    const QString average = u"Groupe à risque moyen"_s;
    const QString increased = u"Groupe à risque majoré"_s;
    const QString high = u"Groupe à risque important"_s;
    QTest::newRow("60, nothing changed")
        << 60 << 0 << 0 << QStringList() << -1 << average << orlAdvice(u"Périodicité : 10 ans"_s);
    QTest::newRow("smoker drinking to excess")
        << 60 << 1 << 1 << QStringList() << -1 << high << orlAdvice(u"Périodicité : 6 mois"_s);
    QTest::newRow("smoker only") << 60 << 1 << 0 << QStringList() << -1 << increased
                                 << orlAdvice(u"Périodicité : annuelle"_s);
    QTest::newRow("drinking to excess only") << 60 << 0 << 1 << QStringList() << -1 << increased
                                             << orlAdvice(u"Périodicité : annuelle"_s);
    QTest::newRow("leukoplakia only") << 60 << 0 << 0 << QStringList { u"orl_q4"_s } << -1 << high
                                      << orlAdvice(u"Périodicité : 6 mois"_s);
    QTest::newRow("treated cancer") << 60 << 0 << 0 << QStringList { u"orl_q3"_s } << -1 << high
                                    << orlAdvice(u"Périodicité : 6 mois"_s);
    // A page that said smoker before is overwritten by the dialog's non-smoker answer.
    QTest::newRow("former page smoker now non-smoker")
        << 60 << 0 << 0 << QStringList() << 1 << average << orlAdvice(u"Périodicité : 10 ans"_s);
    // At 50 the factors are evaluated, while at 45, in the next row, the age alone gives "not
    // concerned" despite every factor.
    QTest::newRow("50 is evaluated on the factors")
        << 50 << 1 << 0 << QStringList() << -1 << increased
        << orlAdvice(u"Périodicité : annuelle"_s);
    QTest::newRow("45, the age alone decides")
        << 45 << 1 << 1 << QStringList { u"orl_q5"_s } << -1 << kNotConcerned << kOrlNoneAdvice;
}

void TestQuizDialogs::mouthValider()
{
    QFETCH(int, age);
    QFETCH(int, tobacco);
    QFETCH(int, alcohol);
    QFETCH(QStringList, ticked);
    QFETCH(int, pageTobaccoBefore);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);

    QuizFixture f;
    f.setPatient(0, age);
    pages::MouthPage &page = *f.pages.mouth;
    control<TRadioGroup>(&page, u"tabac"_s)->setItemIndex(pageTobaccoBefore);
    // The page's age box and the enabled state of its "tabac" group, recorded to show that Valider
    // leaves both as they were.
    const bool pageBoxBefore = control(&page, u"orl_q0"_s)->isChecked();
    const bool pageOpenBefore = control<TRadioGroup>(&page, u"tabac"_s)->isEnabled();

    questionnaire::Tqorl dialog(f.window, &f.window);
    dialog.show();
    select(&dialog, u"tabac"_s, tobacco);
    select(&dialog, u"orl_q2"_s, alcohol);
    for (const QString &name : ticked)
        tick(&dialog, name);
    validate(&dialog);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(control<TRadioGroup>(&page, u"tabac"_s)->itemIndex(), tobacco);
    // The page's hidden smoker box follows the copied tobacco answer.
    QCOMPARE(control(&page, u"orl_q1"_s)->isChecked(), tobacco == 1);
    QCOMPARE(control<TRadioGroup>(&page, u"orl_q2"_s)->itemIndex(), alcohol);
    QCOMPARE(control(&page, u"orl_q3"_s)->isChecked(), ticked.contains(u"orl_q3"_s));
    QCOMPARE(control(&page, u"orl_q4"_s)->isChecked(), ticked.contains(u"orl_q4"_s));
    QCOMPARE(control(&page, u"orl_q5"_s)->isChecked(), ticked.contains(u"orl_q5"_s));
    QCOMPARE(control(&page, u"orl_q0"_s)->isChecked(), pageBoxBefore);
    QCOMPARE(control<TRadioGroup>(&page, u"tabac"_s)->isEnabled(), pageOpenBefore);
    QCOMPARE(page.verdict(), verdict);
    QCOMPARE(page.adviceMemo()->lines(), advice);
    QCOMPARE(f.majCount, 0);
}

// ---- Colorectal -----------------------------------------------------------------------------

void TestQuizDialogs::colorectalGynaecologicalBoxForWomenOnly_data()
{
    QTest::addColumn<int>("sex");
    QTest::newRow("man") << 0;
    QTest::newRow("woman") << 1;
}

void TestQuizDialogs::colorectalGynaecologicalBoxForWomenOnly()
{
    QFETCH(int, sex);
    QuizFixture f;
    f.setPatient(sex, 60);
    control(f.pages.colorectal, u"colo_q2"_s)->setChecked(true); // left over on the page
    questionnaire::Tqcolo dialog(f.window, &f.window);
    // colo_q2 is open only for a woman, and the dialog starts it unticked even though the page has
    // it ticked.
    QCOMPARE(control(&dialog, u"colo_q2"_s)->isEnabled(), sex == 1);
    QVERIFY(!control(&dialog, u"colo_q2"_s)->isChecked());
    QCOMPARE(control<QLabel>(&dialog, u"Label1"_s)->text(), u"(Maladie de Lynch)"_s);
    QCOMPARE(control<QLabel>(&dialog, u"Label1"_s)->parentWidget(),
        control<QGroupBox>(&dialog, u"GroupBox2"_s));

    dialog.show();
    validate(&dialog);
    // Valider copies the dialog's unticked colo_q2 over the leftover tick, even for a man whose
    // box is greyed.
    QVERIFY(!control(f.pages.colorectal, u"colo_q2"_s)->isChecked());
    QCOMPARE(f.pages.colorectal->verdict(), u"Groupe à risque moyen"_s);
}

void TestQuizDialogs::colorectalValider_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("tickedOnPageBefore");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("advice");

    QTest::newRow("45, nothing ticked, though the page's box says not over 45")
        << 45 << QStringList() << QStringList() << u"Groupe à risque moyen"_s << kColoAverageAdvice;
    // 44 is outside the colorectal gate, which 45 passes.
    QTest::newRow("44, nothing ticked")
        << 44 << QStringList() << QStringList() << kNotConcerned << kColoNoneAdvice;
    QTest::newRow("Crohn") << 60 << QStringList { u"colo_q3"_s } << QStringList()
                           << u"Groupe à risque important"_s << kColoHighAdvice;
    // A polyp (colo_q1) added to Crohn's (colo_q3) leaves the verdict at the high group.
    QTest::newRow("Crohn and a polyp: the first group wins")
        << 60 << QStringList { u"colo_q1"_s, u"colo_q3"_s } << QStringList()
        << u"Groupe à risque important"_s << kColoHighAdvice;
    // At 30 a relative's polyp (colo_q6) still gives the increased group, so the factor overrides
    // the age gate.
    QTest::newRow("30, a relative's polyp") << 30 << QStringList { u"colo_q6"_s } << QStringList()
                                            << u"Groupe à risque majoré"_s << kColoIncreasedAdvice;
    QTest::newRow("a page answer not ticked in the dialog is unticked")
        << 50 << QStringList() << QStringList { u"colo_q7"_s, u"colo_q9"_s }
        << u"Groupe à risque moyen"_s << kColoAverageAdvice;
}

void TestQuizDialogs::colorectalValider()
{
    QFETCH(int, age);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, tickedOnPageBefore);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);

    QuizFixture f;
    f.setPatient(1, age);
    for (const QString &name : tickedOnPageBefore)
        tick(f.pages.colorectal, name);
    const bool ageBoxBefore = control(f.pages.colorectal, u"colo_q0"_s)->isChecked();

    questionnaire::Tqcolo dialog(f.window, &f.window);
    dialog.show();
    for (const QString &name : ticked)
        tick(&dialog, name);
    QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton); // the reset leaves the page alone...
    // The reset cleared the dialog's ticks, so they are set again before Valider.
    for (const QString &name : ticked)
        tick(&dialog, name);
    validate(&dialog);

    // colo_q7 and colo_q9, ticked only on the page, must be cleared by Valider, and the age box
    // must be left alone.
    for (const TCheckBox *box : numberedBoxes(f.pages.colorectal, "colo_q", 1, 9))
        QCOMPARE(box->isChecked(), ticked.contains(box->objectName()));
    QCOMPARE(control(f.pages.colorectal, u"colo_q0"_s)->isChecked(), ageBoxBefore);
    QCOMPARE(f.pages.colorectal->verdict(), verdict);
    QCOMPARE(f.pages.colorectal->adviceMemo()->lines(), advice);
    QCOMPARE(f.majCount, 0);
    QCOMPARE(f.errorCount(), 0);
}

// ---- Cervix ---------------------------------------------------------------------------------

void TestQuizDialogs::cervixFollowUps()
{
    QuizFixture f;
    f.setPatient(1, 30);
    questionnaire::Tqut dialog(f.window, &f.window);
    TCheckBox *ut_q1 = control(&dialog, u"ut_q1"_s);
    TRadioGroup *ut_q2 = control<TRadioGroup>(&dialog, u"ut_q2"_s);
    TCheckBox *ut_q3 = control(&dialog, u"ut_q3"_s);
    TCheckBox *ut_q4 = control(&dialog, u"ut_q4"_s);
    // A fresh dialog has ut_q2 on item 0 and all three follow-ups greyed; ut_q5 and ut_q6 are
    // open.
    QCOMPARE(ut_q2->itemIndex(), 0);
    for (const QWidget *followUp : std::initializer_list<const QWidget *> { ut_q2, ut_q3, ut_q4 })
        QVERIFY(!followUp->isEnabled());
    QVERIFY(control(&dialog, u"ut_q5"_s)->isEnabled() && control(&dialog, u"ut_q6"_s)->isEnabled());

    // Ticking ut_q1 opens every follow-up.
    ut_q1->setChecked(true);
    QVERIFY(ut_q2->isEnabled() && ut_q3->isEnabled() && ut_q4->isEnabled());
    ut_q2->setItemIndex(1);
    ut_q3->setChecked(true);
    ut_q1->setChecked(false); // greyed out, answers kept
    QVERIFY(!ut_q2->isEnabled() && !ut_q3->isEnabled());
    QCOMPARE(ut_q2->itemIndex(), 1);
    QVERIFY(ut_q3->isChecked());
}

void TestQuizDialogs::cervixValider_data()
{
    QTest::addColumn<QStringList>("steps"); // "+box", "-box", "ut_q2=1"
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("advice");

    QTest::newRow("nothing ticked") << QStringList() << kNotConcerned << kNoScreeningAdvice;
    // Follow-up answers made while ut_q1 was ticked survive its unticking and reach the page, yet
    // leave the patient out of scope.
    QTest::newRow("greyed-out answers are copied as they are")
        << QStringList { u"+ut_q1"_s, u"ut_q2=1"_s, u"+ut_q4"_s, u"-ut_q1"_s } << kNotConcerned
        << kNoScreeningAdvice;
    QTest::newRow("active and immunosuppressed") << QStringList { u"+ut_q1"_s, u"+ut_q6"_s }
                                                 << u"Groupe à risque important"_s << kUtHighAdvice;
    // With ut_q6 ticked, adding ut_q3 still leaves the high group.
    QTest::newRow("immunosuppressed before the other factors")
        << QStringList { u"+ut_q1"_s, u"+ut_q6"_s, u"+ut_q3"_s } << u"Groupe à risque important"_s
        << kUtHighAdvice;
    QTest::newRow("active alone") << QStringList { u"+ut_q1"_s } << u"Groupe à risque moyen"_s
                                  << kUtAverageAdvice;
    // Activity together with ut_q2 on item 1 gives the increased group.
    QTest::newRow("before 17") << QStringList { u"+ut_q1"_s, u"ut_q2=1"_s }
                               << u"Groupe à risque majoré"_s << kUtIncreasedAdvice;
    // Dysplasia (ut_q5) without activity is out of scope; with ut_q1 it gives the increased group.
    QTest::newRow("dysplasia without activity")
        << QStringList { u"+ut_q5"_s } << kNotConcerned << kNoScreeningAdvice;
    QTest::newRow("dysplasia with activity") << QStringList { u"+ut_q1"_s, u"+ut_q5"_s }
                                             << u"Groupe à risque majoré"_s << kUtIncreasedAdvice;
}

void TestQuizDialogs::cervixValider()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);

    QuizFixture f;
    f.setPatient(1, 30);
    questionnaire::Tqut dialog(f.window, &f.window);
    dialog.show();
    // "+name" ticks, "-name" unticks, and anything else is "group=index": "ut_q2=1" selects item 1
    // of ut_q2.
    for (const QString &step : steps) {
        if (step.startsWith(u'+') || step.startsWith(u'-'))
            tick(&dialog, step.mid(1), step.startsWith(u'+'));
        else
            select(&dialog, step.section(u'=', 0, 0), step.section(u'=', 1).toInt());
    }
    // Taken before Valider; the snapshot also carries enabled states, so the page must grey its
    // follow-ups exactly as the dialog did.
    const QStringList answers = QuizFixture::controlsSnapshot(&dialog);
    validate(&dialog);

    // The page holds the dialog's answers, its follow-ups opened exactly as in the dialog.
    QCOMPARE(QuizFixture::controlsSnapshot(f.pages.cervix), answers);
    QCOMPARE(f.pages.cervix->verdict(), verdict);
    QCOMPARE(f.pages.cervix->adviceMemo()->lines(), advice);
    QCOMPARE(f.majCount, 0);
}

// ---- Breast ---------------------------------------------------------------------------------

void TestQuizDialogs::breastUnder35()
{
    QuizFixture f;
    f.setPatient(1, 30);
    questionnaire::Tqsein dialog(f.window, &f.window);
    TCheckBox *sein_q1 = control(&dialog, u"sein_q1"_s);
    TRadioGroup *sein_q2 = control<TRadioGroup>(&dialog, u"sein_q2"_s);
    TRadioGroup *sein_q3 = control<TRadioGroup>(&dialog, u"sein_q3"_s);
    TRadioGroup *sein_q4 = control<TRadioGroup>(&dialog, u"sein_q4"_s);
    // Before the dialog is shown, the family and surgery groups are open on item 0.
    QCOMPARE(sein_q3->itemIndex(), 0);
    QCOMPARE(sein_q4->itemIndex(), 0);
    QVERIFY(sein_q3->isEnabled() && sein_q4->isEnabled());

    showActive(&dialog);
    QCOMPARE(sein_q2->itemIndex(), 1); // selected when shown, though greyed out
    QVERIFY(!sein_q2->isEnabled());

    // A click 6 pixels from the left at half height, as clickItem does for radio items, so the
    // box's own click handling runs.
    QTest::mouseClick(sein_q1, Qt::LeftButton, {}, QPoint(6, sein_q1->height() / 2));
    QVERIFY(sein_q1->isChecked());
    QVERIFY(sein_q2->isEnabled());
    QCOMPARE(sein_q2->itemIndex(), 1);
    clickItem(&dialog, u"sein_q2"_s, 0);
    QCOMPARE(sein_q2->itemIndex(), 1); // a first pregnancy after 35 cannot be chosen

    // The reset unticks sein_q1 and greys sein_q2 again, which keeps item 1.
    QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
    QVERIFY(!sein_q1->isChecked());
    QVERIFY(!sein_q2->isEnabled());
    QCOMPARE(sein_q2->itemIndex(), 1);
}

void TestQuizDialogs::breastValider_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("pregnancy");
    QTest::addColumn<int>("firstPregnancy"); // -1: left as the dialog has it
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("surgery");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("advice");

    const QString average = u"Groupe à rique moyen"_s;
    const QString increased = u"Groupe à rique majoré"_s;
    // At 30 with a pregnancy and sein_q2 left as the dialog sets it, the group is average.
    QTest::newRow("30, pregnancy, Non, Non")
        << 30 << true << -1 << 0 << 0 << average << kSeinAverageAdvice;
    QTest::newRow("40, no pregnancy")
        << 40 << false << -1 << 0 << 0 << increased << kSeinIncreasedFrom40;
    // 39 and 40 differ only in the advice, which gains the mammography lines at 40.
    QTest::newRow("39, no pregnancy")
        << 39 << false << -1 << 0 << 0 << increased << kSeinIncreasedAdvice;
    QTest::newRow("45, first pregnancy after 35")
        << 45 << true << 0 << 0 << 0 << increased << kSeinIncreasedFrom40;
    QTest::newRow("55, first pregnancy before 35")
        << 55 << true << 1 << 0 << 0 << average << kSeinAverageFrom50;
    // At 35 the first-pregnancy answer decides: item 0 gives increased, item 1 average.
    QTest::newRow("35, first pregnancy after 35")
        << 35 << true << 0 << 0 << 0 << increased << kSeinIncreasedAdvice;
    QTest::newRow("35, first pregnancy before 35")
        << 35 << true << 1 << 0 << 0 << average << kSeinAverageAdvice;
    QTest::newRow("one relative despite a pregnancy before 35")
        << 50 << true << 1 << 1 << 0 << increased << kSeinIncreasedFrom40;
    QTest::newRow("several relatives")
        << 50 << true << 1 << 2 << 0 << u"Groupe à rique important"_s << kSeinHighAdvice;
    QTest::newRow("atypical hyperplasia")
        << 50 << true << 1 << 0 << 3 << u"Groupe à rique important"_s << kSeinHighAdvice;
    // Surgery item 4 weighs like item 0, giving the average group.
    QTest::newRow("other pathology weighs as Non")
        << 55 << true << 1 << 0 << 4 << average << kSeinAverageFrom50;
    // An item left on sein_q2 without a pregnancy is ignored, and the verdict is the same as with
    // no pregnancy.
    QTest::newRow("no pregnancy, a left-over first-pregnancy answer ignored")
        << 55 << false << 1 << 0 << 0 << increased << kSeinIncreasedFrom40;
}

void TestQuizDialogs::breastValider()
{
    QFETCH(int, age);
    QFETCH(bool, pregnancy);
    QFETCH(int, firstPregnancy);
    QFETCH(int, family);
    QFETCH(int, surgery);
    QFETCH(QString, verdict);
    QFETCH(QStringList, advice);

    QuizFixture f;
    f.setPatient(1, age);
    pages::BreastPage &page = *f.pages.breast;
    control(&page, u"sein_q1"_s)
        ->setChecked(!pregnancy); // the copy has to change it, and its handler runs
    const bool ageBoxBefore = control(&page, u"sein_q0"_s)->isChecked();

    questionnaire::Tqsein dialog(f.window, &f.window);
    dialog.show();
    control(&dialog, u"sein_q1"_s)->setChecked(pregnancy);
    // A negative value leaves sein_q2 on whatever item the dialog gave it when shown.
    if (firstPregnancy >= 0)
        control<TRadioGroup>(&dialog, u"sein_q2"_s)->setItemIndex(firstPregnancy);
    control<TRadioGroup>(&dialog, u"sein_q3"_s)->setItemIndex(family);
    control<TRadioGroup>(&dialog, u"sein_q4"_s)->setItemIndex(surgery);
    // What sein_q2 shows after every answer is set; the page must receive exactly this index.
    const int shownFirstPregnancy = control<TRadioGroup>(&dialog, u"sein_q2"_s)->itemIndex();
    validate(&dialog);

    QCOMPARE(control(&page, u"sein_q1"_s)->isChecked(), pregnancy);
    // The page's first-pregnancy group is open exactly when the copied answer is a pregnancy.
    QCOMPARE(control<TRadioGroup>(&page, u"sein_q2"_s)->isEnabled(), pregnancy);
    QCOMPARE(control<TRadioGroup>(&page, u"sein_q2"_s)->itemIndex(), shownFirstPregnancy);
    QCOMPARE(control<TRadioGroup>(&page, u"sein_q3"_s)->itemIndex(), family);
    QCOMPARE(control<TRadioGroup>(&page, u"sein_q4"_s)->itemIndex(), surgery);
    QCOMPARE(control(&page, u"sein_q0"_s)->isChecked(), ageBoxBefore);
    QCOMPARE(page.verdict(), verdict);
    QCOMPARE(page.adviceMemo()->lines(), advice);
    QCOMPARE(f.majCount, 0);
}

// Generates main(), which builds the application object and runs every private slot of the test
// class. The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestQuizDialogs)
#include "tst_quizdialogs.moc"
