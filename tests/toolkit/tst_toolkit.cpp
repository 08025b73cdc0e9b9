// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AdvStatus.h"
#include "toolkit/accessibility.h"
#include "toolkit/controls.h"
#include "toolkit/convert.h"
#include "toolkit/glyphs.h"
#include "toolkit/messages.h"
#include "toolkit/readonlyedit.h"
#include "toolkit/spinedit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace zal::toolkit;
using namespace Qt::StringLiterals;

// Qt Test suite for the zal toolkit: check boxes, radio buttons and radio groups, whole-number
// parsing with its error text and boxes, the spin edit used for ages, the advanced status bar, the
// read-only edit, accessibility, and a glyph icon. Before each test, init installs a message
// interceptor, so reported messages are appended to m_messages instead of opening boxes; cleanup
// removes it. Tests that need the real box remove the interceptor themselves and read and close
// the modal box from a zero-delay timer. Keyboard-focus tests show and activate a window before
// sending keys. Accessibility tests query QAccessible interfaces, and to catch events they install
// a plain function handler that appends to a static list.
class TstToolkit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkBoxRunsHandlerOnEveryChange();
    void checkBoxHandlerCanPutTheStateBack();
    void radioButtonRunsHandlerWhenChecked();
    void radioButtonCanBeUncheckedFromCode();
    void radioGroupStartsWithoutSelection();
    void radioGroupRunsHandlerOnlyForAnotherItem();
    void radioGroupClearingRunsNothing();
    void radioGroupUserSelectsButCannotClear();
    void radioGroupDisabledKeepsItsAnswer();
    void radioGroupHandlerCanMoveTheSelection();
    void radioGroupKeyboardEntersOnTheCheckedItem_data();
    void radioGroupKeyboardEntersOnTheCheckedItem();
    void radioGroupClearedIsEnteredOnItsFirstItem();
    void pointingHandOnClickableControlsOnly();

    void parseWholeNumber_data();
    void parseWholeNumber();
    void conversionFailureReportsOnceWithTitle();
    void conversionFailureShowsTheStandardErrorBox();
    void boxesShowBidiControlsAsCodePoints_data();
    void boxesShowBidiControlsAsCodePoints();
    void conversionErrorQuotesOrdinaryTextsWhole_data();
    void conversionErrorQuotesOrdinaryTextsWhole();
    void conversionErrorBoxFitsTheScreen_data();
    void conversionErrorBoxFitsTheScreen();

    void ageTextReadBothWays_data();
    void ageTextReadBothWays();
    void spinEditValueReadsTheText_data();
    void spinEditValueReadsTheText();
    void spinEditFocusOutBringsNumbersWithinBounds_data();
    void spinEditFocusOutBringsNumbersWithinBounds();
    void spinEditKeyboardTakesDigitsAndALeadingSign_data();
    void spinEditKeyboardTakesDigitsAndALeadingSign();
    void spinEditTakesAnyPastedText();
    void spinEditArrowsStepWithinBounds();
    void spinEditRaisesChangeOnEveryText();

    void statusBarHoldsPanelsAndChildren();
    void statusBarPanelsAreAccessibleTexts();
    void statusBarSignalsTextChanges();
    void statusBarPanelsGoWithTheBar();
    void readOnlyEditReachesScreenReadersWhole_data();
    void readOnlyEditReachesScreenReadersWhole();
    void readOnlyEditSelectsNothingOnTab();
    void fileDialogNameReachesScreenReadersWhole();
    void accessibleTextsSliceAlike_data();
    void accessibleTextsSliceAlike();
    void glyphsAreSharpAtTwiceTheScale();

private:
    // Every message reported during the current test, in order. The interceptor set in init fills
    // it, and init clears it first, so counts and indices such as at(1) refer only to this test.
    QList<MessageRecord> m_messages;
};

// Runs before each test function and before each data row. Clearing first keeps one test's
// messages out of the next. The interceptor appends instead of showing a box, so reporting calls
// return at once and their kind, title and text can be compared.
void TstToolkit::init()
{
    m_messages.clear();
    setMessageInterceptor([this](const MessageRecord &record) { m_messages.append(record); });
}

// An empty interceptor is also what single tests pass when they want the real modal box. Here it
// makes reporting show boxes again and drops the lambda that captures this test object.
void TstToolkit::cleanup()
{
    setMessageInterceptor({});
}

// The handler runs on each real state change, whether from code or from a click: true gives 1, a
// repeated true stays at 1, false gives 2, and the click checks the box and gives 3.
void TstToolkit::checkBoxRunsHandlerOnEveryChange()
{
    TCheckBox box(QStringLiteral("Fumeur"));
    QSignalSpy clicks(&box, &TCheckBox::onClick);
    box.setChecked(true);
    QCOMPARE(clicks.count(), 1);
    box.setChecked(true); // no change, no handler
    QCOMPARE(clicks.count(), 1);
    box.setChecked(false);
    QCOMPARE(clicks.count(), 2);
    box.resize(200, 20);
    box.show();
    // x=190 of a 200-pixel-wide box lies far from the indicator, so the test expects the whole
    // width of the control to toggle it.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(190, 10)); // far from the indicator
    QVERIFY(box.isChecked());
    QCOMPARE(clicks.count(), 3);
}

// An age box: its handler forces the state back, so a click never changes it.
void TstToolkit::checkBoxHandlerCanPutTheStateBack()
{
    TCheckBox box(QStringLiteral("Age > 40 ans"));
    int runs = 0;
    // The lambda has the box as context in the same thread, so it runs directly during the signal.
    // Its setChecked(false) raises onClick again inside the first run. The nested call finds the
    // box already unchecked, raises nothing, and the count stops at two.
    connect(&box, &TCheckBox::onClick, &box, [&] {
        ++runs;
        box.setChecked(false);
    });
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    QVERIFY(!box.isChecked());
    QCOMPARE(runs, 2); // the click, then the nested run that finds the state right
}

// Both buttons share one parent, so checking the second unchecks the first through Qt's
// auto-exclusivity. The spies are made after the first is checked, so only the later change is
// counted.
void TstToolkit::radioButtonRunsHandlerWhenChecked()
{
    QWidget parent;
    TRadioButton first(QStringLiteral("Age <= 50 ans"), &parent);
    TRadioButton second(QStringLiteral("Age > 50 ans"), &parent);
    first.setChecked(true);
    QSignalSpy firstClicks(&first, &TRadioButton::onClick);
    QSignalSpy secondClicks(&second, &TRadioButton::onClick);
    second.setChecked(true);
    QCOMPARE(secondClicks.count(), 1);
    QCOMPARE(firstClicks.count(), 0); // becoming unchecked runs nothing
    QVERIFY(!first.isChecked());
}

// Qt ignores a plain setChecked(false) on the checked button of an auto-exclusive set. The test
// expects setCheckedState(false) to leave both buttons unchecked while autoExclusive stays true.
void TstToolkit::radioButtonCanBeUncheckedFromCode()
{
    QWidget parent;
    TRadioButton first(QStringLiteral("a"), &parent);
    TRadioButton second(QStringLiteral("b"), &parent);
    first.setChecked(true);
    first.setCheckedState(false);
    QVERIFY(!first.isChecked());
    QVERIFY(!second.isChecked());
    QVERIFY(first.autoExclusive());
}

// A new group has no item checked, which itemIndex reports as -1. count equals the number of
// captions given.
void TstToolkit::radioGroupStartsWithoutSelection()
{
    TRadioGroup group(
        QStringLiteral("Tabac"), { QStringLiteral("Non fumeur"), QStringLiteral("Fumeur") });
    QCOMPARE(group.itemIndex(), -1);
    QCOMPARE(group.count(), 2);
    QVERIFY(!group.item(0)->isChecked() && !group.item(1)->isChecked());
}

// onClick follows changes of index, not calls: 1 raises it once, 1 again raises nothing, 0 raises
// it a second time. Each item's checked state follows itemIndex.
void TstToolkit::radioGroupRunsHandlerOnlyForAnotherItem()
{
    TRadioGroup group(QStringLiteral("Alcool"), { QStringLiteral("a"), QStringLiteral("b") });
    QSignalSpy clicks(&group, &TRadioGroup::onClick);
    group.setItemIndex(1);
    QCOMPARE(group.itemIndex(), 1);
    QCOMPARE(clicks.count(), 1);
    group.setItemIndex(1);
    QCOMPARE(clicks.count(), 1);
    group.setItemIndex(0);
    QCOMPARE(clicks.count(), 2);
    QVERIFY(group.item(0)->isChecked() && !group.item(1)->isChecked());
}

// The spy starts after the first selection, so it counts only the clear and what follows. Clearing
// with -1 unchecks every item silently, and selecting 1 afterwards raises one signal as usual.
void TstToolkit::radioGroupClearingRunsNothing()
{
    TRadioGroup group(QStringLiteral("Tabac"), { QStringLiteral("a"), QStringLiteral("b") });
    group.setItemIndex(1);
    QSignalSpy clicks(&group, &TRadioGroup::onClick);
    group.setItemIndex(-1);
    QCOMPARE(group.itemIndex(), -1);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!group.item(0)->isChecked() && !group.item(1)->isChecked());
    group.setItemIndex(1); // selectable again after a clear
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(group.itemIndex(), 1);
}

// The group is sized and shown so its items have a real height. The click at x=5, mid-height,
// lands on the item. A second click on the checked item keeps it checked and raises nothing, so a
// user can change the answer but never clear it.
void TstToolkit::radioGroupUserSelectsButCannotClear()
{
    TRadioGroup group(
        QStringLiteral("Tabac"), { QStringLiteral("Non fumeur"), QStringLiteral("Fumeur") });
    group.resize(217, 57);
    group.show();
    QSignalSpy clicks(&group, &TRadioGroup::onClick);
    QTest::mouseClick(group.item(1), Qt::LeftButton, {}, QPoint(5, group.item(1)->height() / 2));
    QCOMPARE(group.itemIndex(), 1);
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(group.item(1), Qt::LeftButton, {}, QPoint(5, group.item(1)->height() / 2));
    QCOMPARE(group.itemIndex(), 1);
    QVERIFY(group.item(1)->isChecked());
    QCOMPARE(clicks.count(), 1);
}

// Disabling the group disables each item, and the stored index survives both disabling and
// enabling again.
void TstToolkit::radioGroupDisabledKeepsItsAnswer()
{
    TRadioGroup group(QStringLiteral("Alcool"), { QStringLiteral("a"), QStringLiteral("b") });
    group.setItemIndex(1);
    group.setEnabled(false);
    QVERIFY(!group.item(0)->isEnabled());
    QVERIFY(!group.item(1)->isEnabled());
    QCOMPARE(group.itemIndex(), 1);
    group.setEnabled(true);
    QCOMPARE(group.itemIndex(), 1);
}

// The "first pregnancy" rule: under 35 the handler moves any selection to the second item.
void TstToolkit::radioGroupHandlerCanMoveTheSelection()
{
    TRadioGroup group(
        QStringLiteral("Age de début"), { QStringLiteral("après"), QStringLiteral("avant") });
    int runs = 0;
    // Trace: setItemIndex(0) raises onClick, and the handler moves the selection to item 1. That
    // is a different item, so onClick runs again inside the first run. There setItemIndex(1) finds
    // item 1 already chosen and stays silent, so runs ends at 2 with item 1 checked.
    connect(&group, &TRadioGroup::onClick, &group, [&] {
        ++runs;
        group.setItemIndex(1);
    });
    group.setItemIndex(0);
    QCOMPARE(group.itemIndex(), 1);
    QVERIFY(group.item(1)->isChecked() && !group.item(0)->isChecked());
    QCOMPARE(runs, 2);
}

namespace {
// A line edit, a radio group of three items, a line edit. Built either in that order, which is the
// natural tab order, or backwards and then chained with TRadioGroup::setTabOrder.
struct GroupWindow {
    // Parent of all three controls, which are deleted with it.
    QWidget window;
    QLineEdit *before = nullptr;
    TRadioGroup *group = nullptr;
    QLineEdit *after = nullptr;

    // When chained, the widgets are created after, group, before. Qt's default focus chain among
    // siblings follows creation order, so without setTabOrder, Tab would run backwards. The
    // geometry below is the same in both cases, so only the tab chain differs between rows.
    explicit GroupWindow(bool chained)
    {
        // The lambda assigns the member, so the three-item group can be created at either point in
        // the sequence.
        const auto makeGroup = [this] {
            group = new TRadioGroup(QStringLiteral("Tabac"),
                { QStringLiteral("Non fumeur"), QStringLiteral("Fumeur"),
                    QStringLiteral("Ancien fumeur") },
                &window);
        };
        if (chained) {
            after = new QLineEdit(&window);
            makeGroup();
            before = new QLineEdit(&window);
            TRadioGroup::setTabOrder({ before, group, after });
        } else {
            before = new QLineEdit(&window);
            makeGroup();
            after = new QLineEdit(&window);
        }
        // Three stacked rows inside the 220x170 window. The group's 90-pixel height gives each of
        // its three items room to be clicked.
        before->setGeometry(8, 8, 120, 22);
        group->setGeometry(8, 40, 200, 90);
        after->setGeometry(8, 140, 120, 22);
        window.resize(220, 170);
    }
};

// The widget holding keyboard focus. Keys are sent to it so they take the path a real key press
// would.
QWidget *focused()
{
    return QApplication::focusWidget();
}
} // namespace

// Tab, or Shift+Tab from the control after, enters a group on its checked item however it was
// checked; with none checked, as Qt does: on the first item, or the last one backwards.
void TstToolkit::radioGroupKeyboardEntersOnTheCheckedItem_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("checked");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<bool>("chained");
    QTest::addColumn<int>("landsOn");
    for (const bool chained : { false, true }) {
        for (const bool backwards : { false, true }) {
            const char *order = chained ? "chained" : "built in order";
            const char *key = backwards ? "Shift+Tab" : "Tab";
            // -1 stands for no item checked, and only the direction decides where Tab lands.
            QTest::addRow("none checked, %s, %s", key, order)
                << QStringLiteral("none") << -1 << backwards << chained << (backwards ? 2 : 0);
            for (const char *how :
                { "code", "click", "arrows", "code after focus", "code, then the focus moved" }) {
                for (const int item : { 0, 1, 2 }) {
                    QTest::addRow("%s checks item %d, %s, %s", how, item, key, order)
                        << QString::fromLatin1(how) << item << backwards << chained << item;
                }
            }
        }
    }
}

void TstToolkit::radioGroupKeyboardEntersOnTheCheckedItem()
{
    QFETCH(QString, how);
    QFETCH(int, checked);
    QFETCH(bool, backwards);
    QFETCH(bool, chained);
    QFETCH(int, landsOn);
    // Tab moves focus only inside an active window, so the window is shown, activated and waited
    // for before any key is sent.
    GroupWindow w(chained);
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    TRadioGroup *group = w.group;

    // Each branch checks item `checked` by a different route, so the entry rule is tested whatever
    // set the state and wherever the focus last was.
    if (how == QStringLiteral("code")) {
        group->setItemIndex(checked);
    } else if (how == QStringLiteral("click")) {
        QRadioButton *item = group->item(checked);
        // x=5, mid-height, lies on the item itself, as in radioGroupUserSelectsButCannotClear.
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(5, item->height() / 2));
    } else if (how == QStringLiteral("arrows")) {
        // Tab from before enters the still unchecked group on item 0, and Space checks it. Each
        // Down moves the focus to the next item and checks it, as Qt's auto-exclusive radio
        // buttons do. For checked = 2 that is Space followed by two Downs.
        w.before->setFocus();
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), group->item(0));
        QTest::keyClick(focused(), Qt::Key_Space);
        for (int i = 0; i < checked; ++i)
            QTest::keyClick(focused(), Qt::Key_Down);
    } else if (how == QStringLiteral("code after focus")) {
        // The user went through the group once (its first item had the focus, which makes it
        // Qt's Tab stop of the group), then code checks an item.
        w.before->setFocus();
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), group->item(0));
        // Tab again leaves for the after field. Item 0 is then the last item the group had
        // focused, while code checks another item afterwards.
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), w.after);
        group->setItemIndex(checked);
    } else if (how == QStringLiteral("code, then the focus moved")) {
        // The focus visits another item without checking it (code, or a press dragged away).
        group->setItemIndex(checked);
        // The focus goes to the item after the checked one, wrapping around: checked 0 focuses
        // item 1, and checked 2 focuses item 0. The focused item therefore always differs from the
        // checked one.
        group->item((checked + 1) % group->count())->setFocus();
    }
    // Before entry is tested, each branch must have produced the same answer.
    QCOMPARE(group->itemIndex(), checked);

    // Forwards, the test starts in the field before the group and expects to leave into the field
    // after it; backwards, the two swap.
    QLineEdit *start = backwards ? w.after : w.before;
    QLineEdit *end = backwards ? w.before : w.after;
    start->setFocus();
    QCOMPARE(focused(), start);
    QTest::keyClick(focused(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(focused(), group->item(landsOn));
    QCOMPARE(group->itemIndex(), checked); // entering changes no answer
    // Leaving is checked only when an item is checked. That is the case where the group offers a
    // single Tab stop.
    if (checked >= 0) {
        // The same key again leaves the group: its other items are no Tab stops.
        QTest::keyClick(focused(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(focused(), end);
    }
}

// Clearing the answer puts the group back as it started: Tab enters on the first item.
void TstToolkit::radioGroupClearedIsEnteredOnItsFirstItem()
{
    GroupWindow w(false);
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Item 2 is checked first, so a Tab landing on item 2 would show that clearing left the old
    // stop behind.
    w.group->setItemIndex(2);
    w.group->setItemIndex(-1);
    w.before->setFocus();
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), w.group->item(0));
    QCOMPARE(w.group->itemIndex(), -1);
}

// The hand shows over what acts on a click at once; a group's items keep the arrow.
void TstToolkit::pointingHandOnClickableControlsOnly()
{
    QWidget parent;
    // The group has no parent. The local parent exists only for the temporary TRadioButton. Each
    // temporary control is built, read and destroyed within one comparison.
    TRadioGroup group(QStringLiteral("Tabac"), { QStringLiteral("a"), QStringLiteral("b") });
    for (int i = 0; i < group.count(); ++i)
        QCOMPARE(group.item(i)->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(group.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(TCheckBox(QStringLiteral("Fumeur")).cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(TRadioButton(QStringLiteral("Age > 50 ans"), &parent).cursor().shape(),
        Qt::PointingHandCursor);
    QCOMPARE(TSpeedButton(QStringLiteral("Valider")).cursor().shape(), Qt::PointingHandCursor);
}

void TstToolkit::parseWholeNumber_data()
{
    // The rows cover the ends of the int range, signs, and blanks from several Unicode space kinds
    // around the number. They also cover forms that must fail: blanks inside or after the sign, an
    // exponent, hex, non-ASCII digits, a zero-width space and a double sign. value is 0 and unused
    // whenever valid is false.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::addRow("plain") << QStringLiteral("60") << true << 60;
    QTest::addRow("plus sign") << QStringLiteral("+60") << true << 60;
    QTest::addRow("negative") << QStringLiteral("-5") << true << -5;
    QTest::addRow("zero") << QStringLiteral("0") << true << 0;
    QTest::addRow("int max") << QStringLiteral("2147483647") << true << 2147483647;
    // Written as int, the literal would be the negation of 2147483648, which does not fit an int.
    // As long long, then cast, it is exactly INT_MIN.
    QTest::addRow("int min") << QStringLiteral("-2147483648") << true << int(-2147483648LL);
    // One past INT_MAX must fail rather than wrap around to a negative value.
    QTest::addRow("just above int max") << QStringLiteral("2147483648") << false << 0;
    QTest::addRow("twenty digits") << QStringLiteral("99999999999999999999") << false << 0;
    QTest::addRow("empty") << QString() << false << 0;
    QTest::addRow("lone minus") << QStringLiteral("-") << false << 0;
    QTest::addRow("lone plus") << QStringLiteral("+") << false << 0;
    QTest::addRow("letters") << QStringLiteral("abc") << false << 0;
    QTest::addRow("letter O for zero") << QStringLiteral("6O") << false << 0;
    QTest::addRow("leading blank") << QStringLiteral(" 60") << true << 60;
    QTest::addRow("trailing blank") << QStringLiteral("60 ") << true << 60;
    QTest::addRow("tab before, newline after") << QStringLiteral("\t60\n") << true << 60;
    // Trimming covers Unicode spaces, not only ASCII ones. The zero-width space further down is
    // not a space character and makes the text fail.
    QTest::addRow("no-break and em spaces") << QStringLiteral("\u00a0-5\u2003") << true << -5;
    QTest::addRow("blanks around int min")
        << QStringLiteral("  -2147483648  ") << true << int(-2147483648LL);
    QTest::addRow("blank inside") << QStringLiteral("4 0") << false << 0;
    QTest::addRow("blank after the sign") << QStringLiteral("- 5") << false << 0;
    QTest::addRow("blanks only") << QStringLiteral("  ") << false << 0;
    QTest::addRow("tab only") << QStringLiteral("\t") << false << 0;
    QTest::addRow("blanks around a lone sign") << QStringLiteral(" + ") << false << 0;
    QTest::addRow("blanks around int max + 1") << QStringLiteral(" 2147483648 ") << false << 0;
    QTest::addRow("zero-width space is no blank") << QStringLiteral("\u200b60") << false << 0;
    QTest::addRow("exponent") << QStringLiteral("1e2") << false << 0;
    QTest::addRow("hexadecimal") << QStringLiteral("0x3C") << false << 0;
    QTest::addRow("arabic-indic digits") << QStringLiteral("\u0666\u0660") << false << 0;
    QTest::addRow("double sign") << QStringLiteral("--5") << false << 0;
}

// parsed is dereferenced only for valid rows. For the others, only its emptiness is compared.
void TstToolkit::parseWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<int> parsed = zal::toolkit::parseWholeNumber(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

void TstToolkit::conversionFailureReportsOnceWithTitle()
{
    // Success reports nothing. Each failure adds one Error record titled "ZAL" that quotes the
    // text between single quotes. The empty text gives two quotes with nothing between them, and
    // its record is the second, at index 1.
    QCOMPARE(strToIntOrReport(QStringLiteral("42")).value_or(-1), 42);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(!strToIntOrReport(QStringLiteral("abc")).has_value());
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).kind, MessageKind::Error);
    QCOMPARE(m_messages.at(0).title, QStringLiteral("ZAL"));
    QCOMPARE(m_messages.at(0).text, QStringLiteral("'abc' n'est pas une valeur entière correcte."));
    QVERIFY(!strToIntOrReport(QString()).has_value());
    QCOMPARE(m_messages.at(1).text, QStringLiteral("'' n'est pas une valeur entière correcte."));
}

void TstToolkit::conversionFailureShowsTheStandardErrorBox()
{
    // With no interceptor, the call opens a modal box and blocks until it closes. The zero-delay
    // timer then fires inside that modal loop: it reads the active modal widget, copies its title
    // and text, and accepts it so the call can return.
    setMessageInterceptor({});
    QString title;
    QString text;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    QVERIFY(!strToIntOrReport(QStringLiteral("-")).has_value());
    QCOMPARE(title, QStringLiteral("ZAL"));
    QCOMPARE(text, QStringLiteral("'-' n'est pas une valeur entière correcte."));
}

// A text from a file quoted in a box (an unknown question's name) cannot turn the rest of the box
// around: every bidirectional control in it is shown as its code point, in the box on screen and
// in what its interceptor receives, and the box's own words stay as written; other scripts stay.
void TstToolkit::boxesShowBidiControlsAsCodePoints_data()
{
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("error");
    // Each case adds two rows, one per box kind, with the same text and expectation. A control
    // character becomes "[U+" plus four uppercase hex digits and "]", for example U+202E before
    // "abc" gives "[U+202E]abc". Hebrew and Arabic letters pass unchanged.
    const auto row = [](const char *name, const QString &quoted, const QString &shown) {
        QTest::addRow("%s, error box", name) << quoted << shown << true;
        QTest::addRow("%s, information box", name) << quoted << shown << false;
    };
    row("right-to-left override", u"\u202Eabc"_s, u"[U+202E]abc"_s);
    row("left-to-right override and pop", u"x\u202Dy\u202C"_s, u"x[U+202D]y[U+202C]"_s);
    row("isolates", u"\u2067a\u2069\u2066b\u2068c"_s, u"[U+2067]a[U+2069][U+2066]b[U+2068]c"_s);
    row("marks", u"a\u200Fb\u200Ec\u061Cd"_s, u"a[U+200F]b[U+200E]c[U+061C]d"_s);
    row("embeddings", u"\u202Aa\u202Bb"_s, u"[U+202A]a[U+202B]b"_s);
    row("Hebrew and Arabic letters kept", u"\u05D3\u05D5\u05D3 \u0639\u0644\u064A"_s,
        u"\u05D3\u05D5\u05D3 \u0639\u0644\u064A"_s);
}

void TstToolkit::boxesShowBidiControlsAsCodePoints()
{
    QFETCH(QString, quoted);
    QFETCH(QString, shown);
    QFETCH(bool, error);
    // %1 receives the quoted text. message.arg(shown) is the expected result, so the box's own
    // words must stay untouched and only the quoted part may change.
    const QString message = u"La question %1 est inconnue. Rien n'a changé."_s;
    const auto showIt = [&] {
        if (error)
            errorBox(message.arg(quoted));
        else
            informationBox(nullptr, u"ZAL"_s, message.arg(quoted));
    };
    // The interceptor is still installed for this first call, so the sanitised text can be
    // compared without a box.
    showIt();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().text, message.arg(shown));

    setMessageInterceptor({});
    QString text;
    // The starting value is RightToLeft, so if the timer never ran, the final comparison fails
    // instead of passing by default.
    Qt::LayoutDirection direction = Qt::RightToLeft;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        direction = box->layoutDirection();
        box->accept();
    });
    showIt();
    QCOMPARE(text, message.arg(shown));
    QCOMPARE(direction, Qt::LeftToRight);
}

// Up to several hundred characters, the user's text is quoted whole, byte for byte as ever.
void TstToolkit::conversionErrorQuotesOrdinaryTextsWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("one letter") << QStringLiteral("a");
    QTest::addRow("accents and blanks") << QStringLiteral("  âge : soixante ans ");
    // 300 digits and "abcdefg " repeated 50 times, which is 400 characters, are still quoted
    // whole. The cut applies only to much longer texts.
    QTest::addRow("300 digits") << QString(300, u'9');
    QTest::addRow("400 letters in words") << QStringLiteral("abcdefg ").repeated(50);
    QTest::addRow("already an ellipsis") << QStringLiteral("60…");
}

void TstToolkit::conversionErrorQuotesOrdinaryTextsWhole()
{
    QFETCH(QString, text);
    const QString expected
        = QStringLiteral("'") + text + QStringLiteral("' n'est pas une valeur entière correcte.");
    // The helper's text and the message strToIntOrReport reports must agree, and both must be the
    // plain quote-and-sentence form.
    QCOMPARE(conversionErrorText(text), expected);
    QVERIFY(!strToIntOrReport(text).has_value());
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().text, expected);
}

// A huge paste is quoted by its start and "…", so that the real box, its button included, fits
// the screen.
void TstToolkit::conversionErrorBoxFitsTheScreen_data()
{
    QTest::addColumn<QString>("text");
    // 32,767 is QLineEdit's default maximum length, the most a full line edit can give. 50,000
    // lines and 100,000 wide characters test height and width. Each emoji lies outside the basic
    // plane, so 30,000 of them are 60,000 UTF-16 units, and a cut could fall between the two
    // halves of a pair.
    QTest::addRow("100,000 digits") << QString(100'000, u'1');
    QTest::addRow("32,767 digits, a full line edit") << QString(32'767, u'1');
    QTest::addRow("100,000 letters in words") << QStringLiteral("abcd ").repeated(20'000);
    QTest::addRow("50,000 lines") << QStringLiteral("1\n").repeated(50'000);
    QTest::addRow("100,000 wide characters") << QString(100'000, QChar(0x6F22));
    QTest::addRow("30,000 emoji") << QStringLiteral("\U0001F600").repeated(30'000);
}

void TstToolkit::conversionErrorBoxFitsTheScreen()
{
    QFETCH(QString, text);
    // The real box is needed here, since its size and placement on the screen are what is
    // measured. The measurements are taken inside the modal loop, before the box is accepted.
    setMessageInterceptor({});
    QRect boxGeometry;
    QRect buttonFrame;
    QRect available;
    QString shown;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        boxGeometry = box->geometry();
        available = box->screen()->availableGeometry();
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        QVERIFY(ok);
        // The button's frame in global coordinates, from its top-left mapped out of the box plus
        // its size. This lets it be compared with the screen's available geometry.
        buttonFrame = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        box->accept();
    });
    QVERIFY(!strToIntOrReport(text).has_value());
    QVERIFY2(boxGeometry.width() <= available.width() && boxGeometry.height() <= available.height(),
        qPrintable(QStringLiteral("box of %1x%2 on a screen of %3x%4")
                       .arg(boxGeometry.width())
                       .arg(boxGeometry.height())
                       .arg(available.width())
                       .arg(available.height())));
    QVERIFY(available.contains(buttonFrame));

    // The box quotes the start of the text, then "…", as the message the program reports.
    QCOMPARE(shown, conversionErrorText(text));
    const QString suffix = QStringLiteral("…' n'est pas une valeur entière correcte.");
    QVERIFY(shown.startsWith(u'\''));
    QVERIFY(shown.endsWith(suffix));
    // The length minus the opening quote and the suffix leaves the kept start. For example,
    // "'1111…' n'est pas une valeur entière correcte." gives "1111", which must be a prefix of the
    // pasted text.
    const QString quotedStart = shown.mid(1, shown.size() - 1 - suffix.size());
    QVERIFY(text.startsWith(quotedStart));
    QVERIFY(quotedStart.size() > 20); // still shows what was pasted
    // A final high surrogate would mean the cut split an emoji's UTF-16 pair and kept half a
    // character.
    QVERIFY(!quotedStart.back().isHighSurrogate());
}

// The age field's text read both ways: as the field's value, where the minimum stands in without a
// word, and as its conversion, which reports what is not a whole number and gives no age.
void TstToolkit::ageTextReadBothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // the field's value, with the minimum 18
    QTest::addColumn<bool>("converts");
    QTest::addRow("an age") << QStringLiteral("50") << 50 << true;
    QTest::addRow("blanks around") << QStringLiteral(" 50 ") << 50 << true;
    QTest::addRow("empty") << QString() << 18 << false;
    QTest::addRow("blanks only") << QStringLiteral("   ") << 18 << false;
    QTest::addRow("letters") << QStringLiteral("abc") << 18 << false;
    // Values outside 18..120 are read as typed. Only focus-out, stepping and setValue apply the
    // bounds.
    QTest::addRow("below the minimum, not clamped") << QStringLiteral("17") << 17 << true;
    QTest::addRow("above the maximum, not clamped") << QStringLiteral("121") << 121 << true;
    QTest::addRow("negative") << QStringLiteral("-5") << -5 << true;
    QTest::addRow("int max") << QStringLiteral("2147483647") << 2147483647 << true;
    QTest::addRow("huge number") << QStringLiteral("99999999999999999999") << 18 << false;
    QTest::addRow("decimal") << QStringLiteral("50.5") << 18 << false;
}

void TstToolkit::ageTextReadBothWays()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, converts);

    // Three readers of one text must agree: valueOrMinimum, TSpinEdit::value after setText, and
    // strToIntOrReport, the only one that reports. When conversion succeeds it gives the field's
    // value. When it fails, the reported message equals conversionErrorText.
    QCOMPARE(valueOrMinimum(text, 18), value);
    TSpinEdit field(18, 120, 50);
    field.setText(text);
    QCOMPARE(field.value(), value);
    QVERIFY(m_messages.isEmpty()); // the value never reports

    const std::optional<int> converted = strToIntOrReport(text);
    QCOMPARE(converted.has_value(), converts);
    if (converts) {
        QCOMPARE(*converted, value);
        QVERIFY(m_messages.isEmpty());
    } else {
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.first().kind, MessageKind::Error);
        QCOMPARE(m_messages.first().text, conversionErrorText(text));
    }
}

void TstToolkit::spinEditValueReadsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addRow("in bounds") << QStringLiteral("60") << 60;
    QTest::addRow("below minimum, not clamped") << QStringLiteral("5") << 5;
    QTest::addRow("above maximum, not clamped") << QStringLiteral("150") << 150;
    QTest::addRow("not a number") << QStringLiteral("abc") << 18;
    QTest::addRow("empty") << QString() << 18;
}

void TstToolkit::spinEditValueReadsTheText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // Bounds 18..120 with 50 as the starting value, which the text shows at once. setText keeps
    // any text exactly, and value reads it without clamping, falling back to the minimum 18 for a
    // non-number or an empty text.
    TSpinEdit age(18, 120, 50);
    QCOMPARE(age.text(), QStringLiteral("50"));
    age.setText(text);
    QCOMPARE(age.text(), text);
    QCOMPARE(age.value(), value);
}

void TstToolkit::spinEditFocusOutBringsNumbersWithinBounds_data()
{
    QTest::addColumn<QString>("entered");
    // Rows holding letters or blanks are pasted from the clipboard, because typing them key by key
    // would be filtered. On focus-out, whole numbers are clamped into 18..120 and rewritten in
    // plain form: "+60" and "060" become "60", and blanks are dropped. Text that is not a whole
    // number is left as it was.
    QTest::addColumn<bool>("pasted"); // else typed key by key
    QTest::addColumn<QString>("afterFocusOut");
    QTest::addRow("too young") << QStringLiteral("5") << false << QStringLiteral("18");
    QTest::addRow("negative") << QStringLiteral("-5") << false << QStringLiteral("18");
    QTest::addRow("too old") << QStringLiteral("150") << false << QStringLiteral("120");
    QTest::addRow("in bounds") << QStringLiteral("60") << false << QStringLiteral("60");
    QTest::addRow("letters left alone") << QStringLiteral("abc") << true << QStringLiteral("abc");
    QTest::addRow("empty left alone") << QString() << false << QString();
    // The text shows the value it stands for.
    QTest::addRow("plus sign") << QStringLiteral("+60") << false << QStringLiteral("60");
    QTest::addRow("leading zero") << QStringLiteral("060") << false << QStringLiteral("60");
    QTest::addRow("leading blank") << QStringLiteral(" 40") << true << QStringLiteral("40");
    QTest::addRow("trailing tab") << QStringLiteral("40\t") << true << QStringLiteral("40");
    QTest::addRow("blanks, too old") << QStringLiteral(" 150 ") << true << QStringLiteral("120");
    QTest::addRow("blank inside left alone")
        << QStringLiteral("4 0") << true << QStringLiteral("4 0");
    QTest::addRow("blanks only left alone") << QStringLiteral("  ") << true << QStringLiteral("  ");
}

void TstToolkit::spinEditFocusOutBringsNumbersWithinBounds()
{
    QFETCH(QString, entered);
    QFETCH(bool, pasted);
    QFETCH(QString, afterFocusOut);
    QWidget window;
    auto *age = new TSpinEdit(18, 120, 50, &window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    age->setFocus();
    // The focus arrives only once the window is active, so it is polled rather than checked once.
    QTRY_VERIFY(age->hasFocus());
    // The field starts at "50". Emptying it first keeps the entered text from joining onto that.
    age->setText(QString());
    if (pasted) {
        QGuiApplication::clipboard()->setText(entered);
        QTest::keyClick(age, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(age, entered);
    }
    // Nothing is clamped while editing. The rewrite waits until the focus moves to the other
    // field.
    QCOMPARE(age->text(), entered); // no clamping while typing
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(age->text(), afterFocusOut);
}

// Typed over the text `before`, from `cursor` (the whole text selected when -1).
void TstToolkit::spinEditKeyboardTakesDigitsAndALeadingSign_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // onChange runs once per key that the field accepts, and a rejected key changes nothing.
    // Traces: "1e2" keeps '1' and '2' and drops 'e', giving "12" with 2 changes. "-+5" accepts '-'
    // at position 0, rejects '+' after a sign, and accepts '5', giving "-5" with 2 changes.
    QTest::addColumn<int>("changes"); // onChange runs
    QTest::addRow("digits") << QString() << 0 << QStringLiteral("60") << QStringLiteral("60") << 2;
    QTest::addRow("letters") << QString() << 0 << QStringLiteral("abc") << QString() << 0;
    QTest::addRow("letter O for zero")
        << QString() << 0 << QStringLiteral("6O") << QStringLiteral("6") << 1;
    QTest::addRow("blank before") << QString() << 0 << QStringLiteral(" 60") << QStringLiteral("60")
                                  << 2;
    QTest::addRow("blank after") << QString() << 0 << QStringLiteral("60 ") << QStringLiteral("60")
                                 << 2;
    QTest::addRow("exponent") << QString() << 0 << QStringLiteral("1e2") << QStringLiteral("12")
                              << 2;
    QTest::addRow("hexadecimal") << QString() << 0 << QStringLiteral("0x3C") << QStringLiteral("03")
                                 << 2;
    QTest::addRow("punctuation") << QString() << 0 << QStringLiteral("6,0.") << QStringLiteral("60")
                                 << 2;
    QTest::addRow("leading minus")
        << QString() << 0 << QStringLiteral("-5") << QStringLiteral("-5") << 2;
    QTest::addRow("leading plus") << QString() << 0 << QStringLiteral("+5") << QStringLiteral("+5")
                                  << 2;
    QTest::addRow("sign after a digit")
        << QString() << 0 << QStringLiteral("5-") << QStringLiteral("5") << 1;
    QTest::addRow("second sign") << QString() << 0 << QStringLiteral("-+5") << QStringLiteral("-5")
                                 << 2;
    // With the caret at 0 in "40", a sign is accepted in front of the number. In "-40" a second
    // sign is refused. Over a selected text, a sign replaces the selection, but a letter is
    // refused and leaves the selection's text in place.
    QTest::addRow("sign before a number")
        << QStringLiteral("40") << 0 << QStringLiteral("-") << QStringLiteral("-40") << 1;
    QTest::addRow("sign before a sign")
        << QStringLiteral("-40") << 0 << QStringLiteral("+") << QStringLiteral("-40") << 0;
    QTest::addRow("sign over the selected text")
        << QStringLiteral("-40") << -1 << QStringLiteral("+") << QStringLiteral("+") << 1;
    QTest::addRow("letter over the selected text")
        << QStringLiteral("50") << -1 << QStringLiteral("a") << QStringLiteral("50") << 0;
    // Letters put in by code stay, and a digit typed after them is still accepted.
    QTest::addRow("digit after a pasted letter")
        << QStringLiteral("abc") << 3 << QStringLiteral("1") << QStringLiteral("abc1") << 1;
    QTest::addRow("accented letter") << QString() << 0 << QStringLiteral("é") << QString() << 0;
    QTest::addRow("arabic-indic digits")
        << QString() << 0 << QStringLiteral("\u0666\u0660") << QString() << 0;
    QTest::addRow("fullwidth digit")
        << QString() << 0 << QStringLiteral("\uff16") << QString() << 0;
}

void TstToolkit::spinEditKeyboardTakesDigitsAndALeadingSign()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, changes);
    TSpinEdit age(18, 120, 50);
    age.show();
    age.setFocus();
    age.setText(before);
    // TSpinEdit holds a QLineEdit child. It is reached to place the caret or select everything
    // before typing.
    auto *edit = age.findChild<QLineEdit *>();
    QVERIFY(edit);
    if (cursor < 0)
        edit->selectAll();
    else
        edit->setCursorPosition(cursor);
    QSignalSpy changed(&age, &TSpinEdit::onChange);
    // An ASCII character goes through keyClick with a char, which sets both the key and its text.
    // Other characters have no Qt key code, so they are sent as Key_unknown carrying the text.
    for (const QChar c : typed) {
        if (c.unicode() < 0x80)
            QTest::keyClick(&age, char(c.unicode()));
        else // as a keyboard layout or an input method delivers it
            QTest::sendKeyEvent(QTest::Click, &age, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QCOMPARE(age.text(), after);
    QCOMPARE(changed.count(), changes);
}

// Pasting, by the keyboard or the context menu, and code still bring any text.
void TstToolkit::spinEditTakesAnyPastedText()
{
    TSpinEdit age(18, 120, 50);
    age.show();
    age.setFocus();
    // Counts for the three routes: Ctrl+V of "abc" gives 1, paste() of " 4 0" gives 2, and
    // setText("x y") gives 3. None of them filters the text.
    QSignalSpy changed(&age, &TSpinEdit::onChange);
    auto *edit = age.findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(&age, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(age.text(), QStringLiteral("abc"));
    QCOMPARE(changed.count(), 1);
    edit->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral(" 4 0"));
    edit->paste(); // what the context menu's "Paste" does
    QCOMPARE(age.text(), QStringLiteral(" 4 0"));
    age.setText(QStringLiteral("x y"));
    QCOMPARE(age.text(), QStringLiteral("x y"));
    QCOMPARE(changed.count(), 3);

    // An input method's committed text meets the keyboard's rule.
    age.setText(QString());
    // The commit string goes through the same rule as typed keys. "abc" is dropped whole, while
    // "42" is accepted.
    QInputMethodEvent letters(QString(), {});
    letters.setCommitString(QStringLiteral("abc"));
    QApplication::sendEvent(&age, &letters);
    QCOMPARE(age.text(), QString());
    QInputMethodEvent digits(QString(), {});
    digits.setCommitString(QStringLiteral("42"));
    QApplication::sendEvent(&age, &digits);
    QCOMPARE(age.text(), QStringLiteral("42"));
}

void TstToolkit::spinEditArrowsStepWithinBounds()
{
    // Trace: 119 steps up to 120, then stays at 120. From 19, two steps down give 18 and then stay
    // at 18. setValue(500) clamps to 120. Shown and focused, the Down key takes 120 to 119.
    TSpinEdit age(18, 120, 119);
    age.stepBy(1);
    QCOMPARE(age.text(), QStringLiteral("120"));
    age.stepBy(1);
    QCOMPARE(age.text(), QStringLiteral("120"));
    age.setValue(19);
    age.stepBy(-1);
    age.stepBy(-1);
    QCOMPARE(age.text(), QStringLiteral("18"));
    age.setValue(500);
    QCOMPARE(age.text(), QStringLiteral("120"));
    age.show();
    age.setFocus();
    QTest::keyClick(&age, Qt::Key_Down);
    QCOMPARE(age.text(), QStringLiteral("119"));
}

void TstToolkit::spinEditRaisesChangeOnEveryText()
{
    TSpinEdit age(18, 120, 50);
    QSignalSpy changes(&age, &TSpinEdit::onChange);
    age.show();
    age.setFocus();
    age.setText(QString());
    QTest::keyClicks(&age, QStringLiteral("60"));
    // show and setFocus let keyClicks reach the field. Emptying the "50" counts as the first
    // change.
    QCOMPARE(changes.count(), 3); // emptied, "6", "60"
    age.setValue(60);
    QCOMPARE(changes.count(), 3); // same text, no change
}

void TstToolkit::statusBarHoldsPanelsAndChildren()
{
    TAdvStatus bar;
    // Panels are laid from x=0 by their widths: 0–149, 150–299, 300–489 and 490–539. Panel 2
    // therefore starts at 300, and a child button placed at x=304 lies over it.
    bar.resize(667, 33);
    for (int width : { 150, 150, 190, 50 })
        bar.addPanel(width, Qt::AlignHCenter);
    bar.setPanelText(0, QStringLiteral("Homme"));
    QCOMPARE(bar.panelCount(), 4);
    QCOMPARE(bar.panelText(0), QStringLiteral("Homme"));
    QCOMPARE(bar.panelRect(2).left(), 300);
    auto *button = new QToolButton(&bar);
    button->setGeometry(304, 6, 105, 25);
    bar.show();
    QVERIFY(button->isVisible());
    QCOMPARE(button->parentWidget(), &bar);
    QVERIFY(bar.panelRect(2).contains(button->geometry().topLeft()));
}

namespace {
// What a screen reader would be told, as the accessible events reach an update handler.
struct SentEvent {
    // Copied when the event arrives, because the object's names and texts change again before the
    // test reads the list.
    QAccessible::Event type;
    QObject *object;
    int child;
    QString name; // of the object or child the event is about, when sent
    QString removed; // for a text update
    QString inserted;
};

QList<SentEvent> &sentEvents()
{
    // A static list, because QAccessible::installUpdateHandler takes a plain function pointer that
    // cannot capture a test's local variables.
    static QList<SentEvent> events;
    return events;
}

void recordEvent(QAccessibleEvent *event)
{
    // The name comes from the event's own interface, at the moment it is sent. For a child event
    // that is the panel's new name.
    SentEvent sent { event->type(), event->object(), event->child(), {}, {}, {} };
    if (QAccessibleInterface *about = event->accessibleInterface())
        sent.name = about->text(QAccessible::Name);
    if (event->type() == QAccessible::TextUpdated) {
        // Only TextUpdated events are read as text updates, for the whole text removed and
        // inserted.
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        sent.removed = update->textRemoved();
        sent.inserted = update->textInserted();
    }
    sentEvents().append(sent);
}

// The program's status bar: sex, age, then the panels under the "Valider" and reset buttons.
struct StatusWindow {
    // Declared first, because the bar's initializer uses &window. The buttons are then created as
    // children of the bar, so they lie over its panels and are deleted with the window.
    QWidget window;
    TAdvStatus *bar = new TAdvStatus(&window);
    QToolButton *validate = new QToolButton(bar);
    QToolButton *reset = new QToolButton(bar);

    // validate at x=304 lies over panel 2 (300–489), and reset at x=494 over panel 3 (490–539).
    // Reset has an accessible name but no text.
    StatusWindow()
    {
        window.resize(667, 60);
        bar->setGeometry(0, 27, 667, 33);
        for (int width : { 150, 150, 190, 50 })
            bar->addPanel(width, Qt::AlignHCenter);
        bar->setPanelText(0, QStringLiteral("Homme"));
        bar->setPanelText(1, QStringLiteral("Age : 50 ans"));
        validate->setText(QStringLiteral("Valider"));
        validate->setGeometry(304, 6, 105, 25);
        reset->setAccessibleName(QStringLiteral("Remise à zéro"));
        reset->setGeometry(494, 6, 40, 25);
        window.show();
    }
};
} // namespace

// A screen reader finds a status bar whose children are the panels, named by their texts from
// left to right, then the buttons laid over them.
void TstToolkit::statusBarPanelsAreAccessibleTexts()
{
    StatusWindow w;
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(w.bar);
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    // Six children: the four panels, then the two buttons. Panels 2 and 3 have no text, so their
    // names are empty.
    QCOMPARE(bar->childCount(), 6);

    const QStringList names { QStringLiteral("Homme"), QStringLiteral("Age : 50 ans"), QString(),
        QString() };
    int previousRight = -1;
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface *panel = bar->child(i);
        QVERIFY(panel && panel->isValid());
        QCOMPARE(panel->role(), QAccessible::StaticText);
        QCOMPARE(panel->text(QAccessible::Name), names.at(i));
        QCOMPARE(panel->parent(), bar);
        QCOMPARE(bar->indexOfChild(panel), i);
        QVERIFY(!panel->state().invisible);
        // Each panel's rect is its panelRect mapped to global coordinates. The left edges must
        // strictly increase, so panels neither overlap nor come out of order.
        QCOMPARE(panel->rect(),
            QRect(w.bar->mapToGlobal(w.bar->panelRect(i).topLeft()), w.bar->panelRect(i).size()));
        QVERIFY(panel->rect().left() > previousRight);
        previousRight = panel->rect().right();
        QAccessibleTextInterface *text = panel->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), names.at(i).size());
        QCOMPARE(text->text(0, text->characterCount()), names.at(i));
    }
    // Each character lies where the bar draws it, within its panel.
    QAccessibleTextInterface *age = bar->child(1)->textInterface();
    // "Age : 50 ans" is 12 characters centred in 150 pixels, so its first character starts more
    // than 10 pixels inside the panel. Character 6 is '5', and the point at its centre must map
    // back to offset 6.
    const QRect firstA = age->characterRect(0);
    QVERIFY(bar->child(1)->rect().contains(firstA));
    QVERIFY(firstA.left() > bar->child(1)->rect().left() + 10); // centred
    QCOMPARE(age->offsetAtPoint(age->characterRect(6).center()), 6);

    QCOMPARE(bar->child(4)->object(), w.validate);
    QCOMPARE(bar->child(4)->text(QAccessible::Name), QStringLiteral("Valider"));
    QCOMPARE(bar->child(5)->object(), w.reset);
    QCOMPARE(bar->indexOfChild(QAccessible::queryAccessibleInterface(w.reset)), 5);
    // Index 6 is one past the last child, so child returns null.
    QVERIFY(!bar->child(6));

    // What lies under a point: a button over its panel, else the panel.
    const QPoint onValidate = w.validate->mapToGlobal(w.validate->rect().center());
    // validate's centre lies both on the button and over panel 2. The button must win, while a
    // point in panel 0 gives the panel.
    QCOMPARE(bar->childAt(onValidate.x(), onValidate.y())->object(), w.validate);
    const QPoint onSex = w.bar->mapToGlobal(w.bar->panelRect(0).center());
    QCOMPARE(bar->childAt(onSex.x(), onSex.y()), bar->child(0));

    // The window reaches the bar, as a screen reader walks it.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&w.window);
    QCOMPARE(window->child(window->indexOfChild(bar)), bar);
}

// A changed text is signalled, once per change, with the panel's new name.
void TstToolkit::statusBarSignalsTextChanges()
{
    StatusWindow w;
    sentEvents().clear();
    // Two events per real change: NameChanged, then TextUpdated, both on the bar with the panel
    // index as child. Repeating a text, or setting index 7 when only 4 panels exist, raises
    // nothing. The previous handler is restored before the comparisons, because a failing QCOMPARE
    // returns early.
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordEvent);
    w.bar->setPanelText(1, QStringLiteral("Age : 60 ans"));
    w.bar->setPanelText(1, QStringLiteral("Age : 60 ans")); // no change
    w.bar->setPanelText(0, QStringLiteral("Femme"));
    w.bar->setPanelText(7, QStringLiteral("no such panel"));
    QAccessible::installUpdateHandler(previous);

    const QList<SentEvent> events = sentEvents();
    QCOMPARE(events.size(), 4);
    const struct {
        QAccessible::Event type;
        int child;
        QString name;
    } expected[] = {
        { QAccessible::NameChanged, 1, QStringLiteral("Age : 60 ans") },
        { QAccessible::TextUpdated, 1, QStringLiteral("Age : 60 ans") },
        { QAccessible::NameChanged, 0, QStringLiteral("Femme") },
        { QAccessible::TextUpdated, 0, QStringLiteral("Femme") },
    };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(events.at(i).type, expected[i].type);
        QCOMPARE(events.at(i).object, w.bar);
        QCOMPARE(events.at(i).child, expected[i].child);
        QCOMPARE(events.at(i).name, expected[i].name);
    }
    // A text update carries the whole old text and the whole new text of the panel.
    QCOMPARE(events.at(1).removed, QStringLiteral("Age : 50 ans"));
    QCOMPARE(events.at(1).inserted, QStringLiteral("Age : 60 ans"));
    QCOMPARE(events.at(3).removed, QStringLiteral("Homme"));
    QCOMPARE(events.at(3).inserted, QStringLiteral("Femme"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.bar)->child(1)->text(QAccessible::Name),
        QStringLiteral("Age : 60 ans"));
}

// The panels' interfaces go with the bar: none is left behind pointing at it.
void TstToolkit::statusBarPanelsGoWithTheBar()
{
    QAccessible::Id panelId = 0;
    {
        StatusWindow w;
        QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(w.bar)->child(0);
        // The id is a number and not a pointer, so it can still be looked up after the window's
        // scope ends. Looking it up afterwards must give null.
        panelId = QAccessible::uniqueId(panel);
        QCOMPARE(QAccessible::accessibleInterface(panelId), panel);
    }
    QVERIFY(!QAccessible::accessibleInterface(panelId));
}

// Orca rebuilds a field's line from its attribute runs: they must cover the whole text, or the
// last character is lost ("Non concern" for "Non concerné").
void TstToolkit::readOnlyEditReachesScreenReadersWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("accented") << QStringLiteral("Non concerné");
    QTest::addRow("ascii") << QStringLiteral("To determine");
    QTest::addRow("one character") << QStringLiteral("x");
    // The emoji takes two UTF-16 units. Character counts and offsets are compared with
    // QString::size, which counts those units.
    QTest::addRow("beyond the basic plane") << QStringLiteral("A \U0001F600 b");
}

void TstToolkit::readOnlyEditReachesScreenReadersWhole()
{
    QFETCH(QString, text);
    QWidget window;
    auto *edit = new TReadOnlyEdit(&window);
    edit->setGeometry(8, 8, 160, 22);
    edit->setAccessibleName(QStringLiteral("Mélanomes"));
    edit->setText(text);
    window.show();

    // The field is reported as editable text with the read-only state, carrying its accessible
    // name and its whole text as the value.
    QVERIFY(edit->isReadOnly());
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QVERIFY(field->state().readOnly);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Mélanomes"));
    QCOMPARE(field->text(QAccessible::Value), text);
    QAccessibleTextInterface *textOf = field->textInterface();
    QVERIFY(textOf);
    QCOMPARE(textOf->characterCount(), text.size());
    QCOMPARE(textOf->text(0, textOf->characterCount()), text);

    // The line as Orca assembles it from the runs found offset by offset.
    int covered = 0;
    // Each call gives the attribute run that contains offset. covered keeps the furthest end
    // reached. The next offset is the run's end, or one past the current offset, so the loop
    // always moves forward. For "x": one run 0..1, covered 1, and text(0, 1) is "x".
    for (int offset = 0; offset < textOf->characterCount();) {
        int start = -1;
        int end = -1;
        textOf->attributes(offset, &start, &end);
        QVERIFY(start <= offset && end > offset);
        covered = qMax(covered, end);
        offset = qMax(end, offset + 1);
    }
    QCOMPARE(textOf->text(0, covered), text);

    // Characters lie where the field draws them.
    const QRect first = textOf->characterRect(0);
    QVERIFY(!first.isEmpty());
    // Both rects are in global coordinates, so the first character must lie inside the field's
    // frame on screen.
    QVERIFY(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(first));
    QCOMPARE(textOf->offsetAtPoint(first.topLeft() + QPoint(1, first.height() / 2)), 0);
    // The offset equal to the length lies past the last character and has no rect.
    QVERIFY(textOf->characterRect(int(text.size())).isEmpty());
}

// Reached by the keyboard, the field selects nothing and leaves its caret where it was: a screen
// reader reads its text, without "selected", and without a caret move taken for the announcement.
// A screen reader asks for parts of a text by offsets, some outside the text: a status panel and a
// read-only field answer alike.
void TstToolkit::accessibleTextsSliceAlike_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("part");
    // "Age : 50 ans" has 12 characters. An end of -1 means up to the end, and a negative start is
    // read from 0, so -5..3 gives "Age". An end before the start, or a start past 12, gives an
    // empty text.
    QTest::addRow("whole") << 0 << 12 << QStringLiteral("Age : 50 ans");
    QTest::addRow("negative end: to the end") << 6 << -1 << QStringLiteral("50 ans");
    QTest::addRow("middle") << 6 << 8 << QStringLiteral("50");
    QTest::addRow("end beyond the text") << 9 << 100 << QStringLiteral("ans");
    QTest::addRow("negative start") << -5 << 3 << QStringLiteral("Age");
    QTest::addRow("end before start") << 6 << 2 << QString();
    QTest::addRow("start beyond the text") << 40 << 50 << QString();
}

void TstToolkit::accessibleTextsSliceAlike()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, part);
    StatusWindow w;
    auto *edit = new TReadOnlyEdit(&w.window);
    // The field gets the panel's own text, so both interfaces are asked for slices of the same 12
    // characters, and each row expects the same answer from both.
    edit->setText(w.bar->panelText(1));

    QAccessibleTextInterface *panel
        = QAccessible::queryAccessibleInterface(w.bar)->child(1)->textInterface();
    QAccessibleTextInterface *field = QAccessible::queryAccessibleInterface(edit)->textInterface();
    QVERIFY(panel);
    QVERIFY(field);
    QCOMPARE(panel->text(start, end), part);
    QCOMPARE(field->text(start, end), part);
}

// The name offered in Qt's own save dialog, as Orca assembles it from the attribute runs: whole.
void TstToolkit::fileDialogNameReachesScreenReadersWhole()
{
    // This runs before the dialog is constructed, so it is in place before any of the dialog's
    // widgets exist.
    readFileDialogNamesWhole();
    QFileDialog dialog(nullptr, QStringLiteral("Compte rendu PDF"), QDir::tempPath());
    // Without the native dialog, the file name field is a QLineEdit child that findChildren can
    // reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString name = QStringLiteral("compte-rendu 2026-12-13.pdf");
    dialog.selectFile(name);
    dialog.show();
    QLineEdit *edit = nullptr;
    // The line edit whose text equals the selected name is the file name field. If several match,
    // the last one wins.
    for (QLineEdit *candidate : dialog.findChildren<QLineEdit *>()) {
        if (candidate->text() == name)
            edit = candidate;
    }
    QVERIFY(edit);
    QAccessibleTextInterface *textOf = QAccessible::queryAccessibleInterface(edit)->textInterface();
    QVERIFY(textOf);
    QCOMPARE(textOf->characterCount(), name.size());
    // The same walk over attribute runs as in readOnlyEditReachesScreenReadersWhole. The runs must
    // cover every UTF-16 unit of the name.
    int covered = 0;
    for (int offset = 0; offset < textOf->characterCount();) {
        int start = -1;
        int end = -1;
        textOf->attributes(offset, &start, &end);
        QVERIFY(start <= offset && end > offset);
        covered = qMax(covered, end);
        offset = qMax(end, offset + 1);
    }
    QCOMPARE(textOf->text(0, covered), name);
}

void TstToolkit::readOnlyEditSelectsNothingOnTab()
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *edit = new TReadOnlyEdit(&window);
    auto *after = new QLineEdit(&window);
    before->setGeometry(8, 8, 120, 22);
    edit->setGeometry(8, 38, 120, 22);
    after->setGeometry(8, 68, 120, 22);
    edit->setText(QStringLiteral("A déterminer"));
    edit->setCursorPosition(0);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // A QLineEdit normally selects its whole text when Tab gives it focus. Here, neither Tab nor
    // Shift+Tab may select anything, and the caret placed at 0 must stay there.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(focused(), edit);
    QVERIFY(!edit->hasSelectedText());
    QCOMPARE(edit->cursorPosition(), 0);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(focused(), after);
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focused(), edit);
    QVERIFY(!edit->hasSelectedText());

    // The user can still select, to copy.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), QStringLiteral("A déterminer"));
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(edit->text(), QStringLiteral("A déterminer"));
}

void TstToolkit::glyphsAreSharpAtTwiceTheScale()
{
    // 16×16 at a ratio of 2.0 gives 32×32 device pixels. More than 100 of those 1024 pixels must
    // carry some alpha.
    const QPixmap pixmap = glyphs::dustbin().pixmap(QSize(16, 16), 2.0);
    QCOMPARE(pixmap.size(), QSize(32, 32));
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    const QImage image = pixmap.toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 0;
    QVERIFY(inked > 100); // drawn at 32 px, not a blown-up 16 px picture or an empty one
    const QPixmap disabled = glyphs::dustbin().pixmap(QSize(16, 16), 1.0, QIcon::Disabled);
    // (8,14) at ratio 1.0 and (16,28) at ratio 2.0 are the same logical point. The disabled glyph
    // must be fainter there than the normal one.
    QVERIFY(qAlpha(disabled.toImage().pixel(8, 14)) < qAlpha(pixmap.toImage().pixel(16, 28)));
}

// QTEST_MAIN builds a QApplication, which these widget tests need, and runs every private slot
// with init and cleanup around each. The moc include below is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_MAIN(TstToolkit)
#include "tst_toolkit.moc"
