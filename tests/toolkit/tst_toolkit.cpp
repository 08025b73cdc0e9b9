#include "toolkit/AdvStatus.h"
#include "toolkit/controls.h"
#include "toolkit/convert.h"
#include "toolkit/glyphs.h"
#include "toolkit/messages.h"
#include "toolkit/spinedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace zal::toolkit;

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

    void parseWholeNumber_data();
    void parseWholeNumber();
    void conversionFailureReportsOnceWithTitle();
    void conversionFailureShowsTheStandardErrorBox();

    void spinEditValueReadsTheText_data();
    void spinEditValueReadsTheText();
    void spinEditFocusOutBringsNumbersWithinBounds_data();
    void spinEditFocusOutBringsNumbersWithinBounds();
    void spinEditArrowsStepWithinBounds();
    void spinEditRaisesChangeOnEveryText();

    void statusBarHoldsPanelsAndChildren();
    void glyphsAreSharpAtTwiceTheScale();

private:
    QList<MessageRecord> m_messages;
};

void TstToolkit::init()
{
    m_messages.clear();
    setMessageInterceptor([this](const MessageRecord &record) { m_messages.append(record); });
}

void TstToolkit::cleanup()
{
    setMessageInterceptor({});
}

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
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(190, 10)); // far from the indicator
    QVERIFY(box.isChecked());
    QCOMPARE(clicks.count(), 3);
}

// An age box: its handler forces the state back, so a click never changes it.
void TstToolkit::checkBoxHandlerCanPutTheStateBack()
{
    TCheckBox box(QStringLiteral("Age > 40 ans"));
    int runs = 0;
    connect(&box, &TCheckBox::onClick, &box, [&] {
        ++runs;
        box.setChecked(false);
    });
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    QVERIFY(!box.isChecked());
    QCOMPARE(runs, 2); // the click, then the nested run that finds the state right
}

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

void TstToolkit::radioGroupStartsWithoutSelection()
{
    TRadioGroup group(
        QStringLiteral("Tabac"), { QStringLiteral("Non fumeur"), QStringLiteral("Fumeur") });
    QCOMPARE(group.itemIndex(), -1);
    QCOMPARE(group.count(), 2);
    QVERIFY(!group.item(0)->isChecked() && !group.item(1)->isChecked());
}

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
    connect(&group, &TRadioGroup::onClick, &group, [&] {
        ++runs;
        group.setItemIndex(1);
    });
    group.setItemIndex(0);
    QCOMPARE(group.itemIndex(), 1);
    QVERIFY(group.item(1)->isChecked() && !group.item(0)->isChecked());
    QCOMPARE(runs, 2);
}

void TstToolkit::parseWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::addRow("plain") << QStringLiteral("60") << true << 60;
    QTest::addRow("plus sign") << QStringLiteral("+60") << true << 60;
    QTest::addRow("negative") << QStringLiteral("-5") << true << -5;
    QTest::addRow("zero") << QStringLiteral("0") << true << 0;
    QTest::addRow("int max") << QStringLiteral("2147483647") << true << 2147483647;
    QTest::addRow("int min") << QStringLiteral("-2147483648") << true << int(-2147483648LL);
    QTest::addRow("just above int max") << QStringLiteral("2147483648") << false << 0;
    QTest::addRow("twenty digits") << QStringLiteral("99999999999999999999") << false << 0;
    QTest::addRow("empty") << QString() << false << 0;
    QTest::addRow("lone minus") << QStringLiteral("-") << false << 0;
    QTest::addRow("lone plus") << QStringLiteral("+") << false << 0;
    QTest::addRow("letters") << QStringLiteral("abc") << false << 0;
    QTest::addRow("letter O for zero") << QStringLiteral("6O") << false << 0;
    QTest::addRow("leading blank") << QStringLiteral(" 60") << false << 0;
    QTest::addRow("trailing blank") << QStringLiteral("60 ") << false << 0;
    QTest::addRow("exponent") << QStringLiteral("1e2") << false << 0;
    QTest::addRow("hexadecimal") << QStringLiteral("0x3C") << false << 0;
    QTest::addRow("arabic-indic digits") << QStringLiteral("\u0666\u0660") << false << 0;
    QTest::addRow("double sign") << QStringLiteral("--5") << false << 0;
}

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
    TSpinEdit age(18, 120, 50);
    QCOMPARE(age.text(), QStringLiteral("50"));
    age.setText(text);
    QCOMPARE(age.text(), text);
    QCOMPARE(age.value(), value);
}

void TstToolkit::spinEditFocusOutBringsNumbersWithinBounds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("afterFocusOut");
    QTest::addRow("too young") << QStringLiteral("5") << QStringLiteral("18");
    QTest::addRow("negative") << QStringLiteral("-5") << QStringLiteral("18");
    QTest::addRow("too old") << QStringLiteral("150") << QStringLiteral("120");
    QTest::addRow("in bounds") << QStringLiteral("60") << QStringLiteral("60");
    QTest::addRow("letters left alone") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::addRow("empty left alone") << QString() << QString();
}

void TstToolkit::spinEditFocusOutBringsNumbersWithinBounds()
{
    QFETCH(QString, typed);
    QFETCH(QString, afterFocusOut);
    QWidget window;
    auto *age = new TSpinEdit(18, 120, 50, &window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    age->setFocus();
    QTRY_VERIFY(age->hasFocus());
    age->setText(QString());
    QTest::keyClicks(age, typed);
    QCOMPARE(age->text(), typed); // no clamping while typing
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(age->text(), afterFocusOut);
}

void TstToolkit::spinEditArrowsStepWithinBounds()
{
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
    QCOMPARE(changes.count(), 3); // emptied, "6", "60"
    age.setValue(60);
    QCOMPARE(changes.count(), 3); // same text, no change
}

void TstToolkit::statusBarHoldsPanelsAndChildren()
{
    TAdvStatus bar;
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

void TstToolkit::glyphsAreSharpAtTwiceTheScale()
{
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
    QVERIFY(qAlpha(disabled.toImage().pixel(8, 14)) < qAlpha(pixmap.toImage().pixel(16, 28)));
}

QTEST_MAIN(TstToolkit)
#include "tst_toolkit.moc"
