// SPDX-License-Identifier: GPL-3.0-or-later
// What the age field makes of bad input, on the real window: each text is typed key by key (or
// pasted in one go) over the selected age, then the focus leaves the field. The rules of the
// field: a whole number is an optional sign and ASCII digits within the int range, blanks around
// it ignored; the keyboard gives only digits and a leading sign, other typed characters are
// refused; while typing, an empty text or a whole number below 18 is not refreshed yet, a whole
// number above 120 is brought to 120 at once, and any other text refreshes, which fails with one
// error box per change of the text; when the focus leaves, a whole number shows as its value,
// brought to the nearest bound outside 18..120, other texts stay as they are. A text too long for
// the error box is quoted by its start and "…".
//
// The patient is a woman of 50 whose breast has been evaluated, so that a refresh at an age under
// 25 shows on screen (the breast becomes "Non concerné"), as does one over 50 (the mouth becomes
// "A déterminer").
#include "app/mainwindowfixture.h"
#include "expectedtexts.h"
#include "toolkit/convert.h"

#include <QClipboard>

using zal::testing::MainWindowFixture;
using zal::testing::expected::kNoScreening;
using namespace Qt::StringLiterals;

namespace {

const QString kNotConcerned = QStringLiteral("Non concerné");
const QString kToBeDetermined = QStringLiteral("A déterminer");

enum Entry { Typed, Pasted };

// Key by key, as a keyboard or an input method delivers the characters.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TstBadInput : public QObject {
    Q_OBJECT

private slots:
    void ageField_data();
    void ageField();
};

void TstBadInput::ageField_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("finalText");
    QTest::addColumn<QStringList>("boxTexts"); // the texts reported, in order
    QTest::addColumn<int>("shownAge"); // the age of the last refresh, in the status bar
    QTest::addColumn<bool>("breastKept"); // no refresh passed through an age under 25

    // input, entry, final text, the texts reported in error boxes, the age shown, breast kept
    const auto row
        = [](const char *name, const QString &input, Entry entry, const QString &finalText,
              const QStringList &boxTexts, int shownAge, bool breastKept) {
              QTest::addRow("%s", name)
                  << input << int(entry) << finalText << boxTexts << shownAge << breastKept;
          };
    const QString arabicIndic60 = QString::fromUtf8("٦٠");
    const QString digits(100'000, u'1');
    const QString letters(100'000, u'a');
    const auto quotedInBox = [](const QString &text) {
        const QString shown = zal::toolkit::conversionErrorText(text);
        const QString quoted = shown.mid(1, shown.lastIndexOf(u"' n'est pas"_s) - 1);
        return quoted.endsWith(u'…') && quoted.size() < text.size() ? quoted : QString();
    };

    row("typed: emptied", QString(), Typed, QString(), {}, 50, true);
    row("typed: -", u"-"_s, Typed, u"-"_s, { u"-"_s }, 50, true);
    row("typed: +", u"+"_s, Typed, u"+"_s, { u"+"_s }, 50, true);
    // Typed letters are refused: the selected age stays.
    row("typed: abc", u"abc"_s, Typed, u"50"_s, {}, 50, true);
    // "6" is typed, "O" refused; leaving brings 6 to 18.
    row("typed: 6O (letter O)", u"6O"_s, Typed, u"18"_s, {}, 18, false);
    row("typed: Arabic-Indic 60", arabicIndic60, Typed, u"50"_s, {}, 50, true);
    row("typed: ' 60'", u" 60"_s, Typed, u"60"_s, {}, 60, true);
    row("typed: '60 '", u"60 "_s, Typed, u"60"_s, {}, 60, true);
    row("typed: +60", u"+60"_s, Typed, u"60"_s, { u"+"_s }, 60, true);
    row("typed: 060", u"060"_s, Typed, u"60"_s, {}, 60, true);
    row("typed: -5", u"-5"_s, Typed, u"18"_s, { u"-"_s }, 18, false);
    row("typed: 0", u"0"_s, Typed, u"18"_s, {}, 18, false);
    row("typed: 17", u"17"_s, Typed, u"18"_s, {}, 18, false);
    row("typed: 18", u"18"_s, Typed, u"18"_s, {}, 18, false);
    row("typed: 120", u"120"_s, Typed, u"120"_s, {}, 120, true);
    row("typed: 121", u"121"_s, Typed, u"120"_s, {}, 120, true);
    row("typed: 150", u"150"_s, Typed, u"120"_s, {}, 120, true);
    // "21" is refreshed on the way, then "214" is brought to 120 and each further digit with it.
    row("typed: 2147483648", u"2147483648"_s, Typed, u"120"_s, {}, 120, false);
    row("typed: 20 nines", u"99999999999999999999"_s, Typed, u"120"_s, {}, 120, true);
    // The letters are refused: "12" and "03" are left, then brought to 18.
    row("typed: 1e2", u"1e2"_s, Typed, u"18"_s, {}, 18, false);
    row("typed: 0x3C", u"0x3C"_s, Typed, u"18"_s, {}, 18, false);
    row("pasted: nothing over the age", QString(), Pasted, QString(), {}, 50, true);
    row("pasted: abc", u"abc"_s, Pasted, u"abc"_s, { u"abc"_s }, 50, true);
    row("pasted: 6O (letter O)", u"6O"_s, Pasted, u"6O"_s, { u"6O"_s }, 50, true);
    row("pasted: Arabic-Indic 60", arabicIndic60, Pasted, arabicIndic60, { arabicIndic60 }, 50,
        true);
    row("pasted: ' 60'", u" 60"_s, Pasted, u"60"_s, {}, 60, true);
    row("pasted: +60", u"+60"_s, Pasted, u"60"_s, {}, 60, true);
    row("pasted: -5", u"-5"_s, Pasted, u"18"_s, {}, 18, false);
    row("pasted: 17", u"17"_s, Pasted, u"18"_s, {}, 18, false);
    row("pasted: 150", u"150"_s, Pasted, u"120"_s, {}, 120, true);
    row("pasted: 2147483647", u"2147483647"_s, Pasted, u"120"_s, {}, 120, true);
    row("pasted: 2147483648", u"2147483648"_s, Pasted, u"2147483648"_s, { u"2147483648"_s }, 50,
        true);
    row("pasted: -2147483648", u"-2147483648"_s, Pasted, u"18"_s, {}, 18, false);
    row("pasted: -2147483649", u"-2147483649"_s, Pasted, u"-2147483649"_s, { u"-2147483649"_s }, 50,
        true);
    row("pasted: 20 nines", u"99999999999999999999"_s, Pasted, u"99999999999999999999"_s,
        { u"99999999999999999999"_s }, 50, true);
    row("pasted: 1e2", u"1e2"_s, Pasted, u"1e2"_s, { u"1e2"_s }, 50, true);
    row("pasted: 0x3C", u"0x3C"_s, Pasted, u"0x3C"_s, { u"0x3C"_s }, 50, true);
    // The field holds at most 32,767 characters: a longer paste keeps its beginning, of which the
    // error box quotes the start that fits the screen.
    row("pasted: 100,000 digits", digits, Pasted, digits.left(32767),
        { quotedInBox(digits.left(32767)) }, 50, true);
    row("pasted: 100,000 letters", letters, Pasted, letters.left(32767),
        { quotedInBox(letters.left(32767)) }, 50, true);
}

void TstBadInput::ageField()
{
    QFETCH(QString, input);
    QFETCH(int, entry);
    QFETCH(QString, finalText);
    QFETCH(QStringList, boxTexts);
    QFETCH(int, shownAge);
    QFETCH(bool, breastKept);

    MainWindowFixture f;
    f.setSex(1);
    f.openPage(7);
    f.validate();
    const QString evaluated = f.verdict(7);
    const QStringList evaluatedAdvice = f.advice(7);
    QVERIFY(evaluated != kNotConcerned);
    QCOMPARE(f.verdict(4), kNotConcerned);
    f.ui->PageControl1->setCurrentIndex(0);
    QCOMPARE(f.errorCount(), 0);

    f.ui->p_age->setFocus();
    QTest::keyClick(f.ui->p_age, Qt::Key_A, Qt::ControlModifier);
    if (entry == Pasted) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(f.ui->p_age, Qt::Key_V, Qt::ControlModifier);
    } else if (input.isEmpty()) {
        QTest::keyClick(f.ui->p_age, Qt::Key_Backspace);
    } else {
        typeText(f.ui->p_age, input);
    }
    QTest::mouseClick(f.ui->p_name, Qt::LeftButton);
    QVERIFY(!f.ui->p_age->hasFocus());

    QCOMPARE(f.ui->p_age->text(), finalText);
    QStringList reported;
    for (const zal::toolkit::MessageRecord &message : std::as_const(f.messages)) {
        QCOMPARE(message.kind, zal::toolkit::MessageKind::Error);
        QCOMPARE(message.title, QStringLiteral("ZAL"));
        reported.append(message.text);
    }
    QStringList expectedBoxes;
    for (const QString &text : std::as_const(boxTexts))
        expectedBoxes.append(
            QStringLiteral("'%1' n'est pas une valeur entière correcte.").arg(text));
    QCOMPARE(reported, expectedBoxes);

    // Nothing more comes once the field is left: no box, no loop of refreshes.
    f->repaint();
    QApplication::processEvents();
    QCOMPARE(f.errorCount(), boxTexts.size());

    // The screen shows the last refreshed age, and every verdict agrees with it.
    QCOMPARE(f.ui->sbar->panelText(0), QStringLiteral("Femme"));
    QCOMPARE(f.ui->sbar->panelText(1), QStringLiteral("Age : %1 ans").arg(shownAge));
    QCOMPARE(zal::testing::checkBoxNamed(f.ui->TabSheet1, "pcb0")->isChecked(), shownAge > 40);
    QCOMPARE(zal::testing::checkBoxNamed(f.ui->TabSheet4, "colo_q0")->isChecked(), shownAge > 45);
    QCOMPARE(zal::testing::checkBoxNamed(f.ui->TabSheet3, "orl_q0")->isChecked(), shownAge > 50);
    QCOMPARE(zal::testing::checkBoxNamed(f.ui->TabSheet6, "sein_q0")->isChecked(), shownAge > 35);
    QCOMPARE(f.verdict(4), shownAge > 50 ? kToBeDetermined : kNotConcerned);
    // The breast's evaluation is replaced by "Non concerné" when a refresh passes through an age
    // under 25; a verdict no evaluation decided then follows the age the field ends with.
    if (breastKept) {
        QCOMPARE(f.verdict(7), evaluated);
        QCOMPARE(f.advice(7), evaluatedAdvice);
    } else if (shownAge < 25) {
        QCOMPARE(f.verdict(7), kNotConcerned);
        QCOMPARE(f.advice(7), QStringList { kNoScreening });
    } else {
        QCOMPARE(f.verdict(7), u"A déterminer"_s);
        QCOMPARE(f.advice(7), QStringList());
    }
    QCOMPARE(f.mirror(4), f.verdict(4));
    QCOMPARE(f.mirror(7), f.verdict(7));

    // A text that reads as an age is the age the rules compute with: the one on screen.
    const std::optional<int> readable = zal::toolkit::parseWholeNumber(finalText);
    if (readable && *readable >= 18 && *readable <= 120) {
        QCOMPARE(*readable, shownAge);
        QCOMPARE(f.ui->p_age->value(), shownAge);
        f.openPage(2);
        f.validate();
        QCOMPARE(f.ui->TabSheet1->isEvaluated(), true);
        QCOMPARE(f.verdict(2) == kNotConcerned, shownAge < 40);
    }
}

QTEST_MAIN(TstBadInput)
#include "tst_badinput.moc"
