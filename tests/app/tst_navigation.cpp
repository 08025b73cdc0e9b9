// SPDX-License-Identifier: GPL-3.0-or-later
// Only the patient's sites can be shown: every way of moving between pages (keys on a page, keys
// on the tab row, the mouse wheel over it) skips the tabs the sex hides, and wraps over the shown
// ones. Also the synthesis page's keyboard order and the print dialog's options.
#include "app/startup.h"
#include "mainwindowfixture.h"

#include <QAbstractPrintDialog>
#include <QComboBox>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTranslator>
#include <QWheelEvent>

using zal::testing::MainWindowFixture;
using namespace Qt::StringLiterals;

namespace {

enum class Move {
    CtrlTab,
    CtrlShiftTab,
    CtrlPageDown,
    CtrlPageUp,
    Left,
    Right,
    Home,
    End,
    WheelUp,
    WheelDown
};

// A caption of Qt's print dialog as it reads in the desktop's language, without its shortcut mark.
QString printCaption(const char *caption)
{
    return QCoreApplication::translate("QPrintSettingsOutput", caption).remove(u'&');
}

// What the platform's own print dialog offers beside the printer, as it reads the options: the
// copies' collation, and a page range, the current page or the selection where asked for.
QStringList platformDialogChoices(const QPrintDialog &dialog)
{
    QStringList choices;
    if (dialog.testOption(QAbstractPrintDialog::PrintCollateCopies))
        choices << printCaption("Collate");
    if (dialog.testOption(QAbstractPrintDialog::PrintPageRange)
        || dialog.printRange() == QAbstractPrintDialog::PageRange)
        choices << printCaption("Pages");
    if (dialog.testOption(QAbstractPrintDialog::PrintSelection)
        || dialog.printRange() == QAbstractPrintDialog::Selection)
        choices << printCaption("Selection");
    if (dialog.testOption(QAbstractPrintDialog::PrintCurrentPage)
        || dialog.printRange() == QAbstractPrintDialog::CurrentPage)
        choices << printCaption("Current Page");
    return choices;
}

void perform(QTabWidget *tabs, Move move)
{
    QTabBar *row = tabs->tabBar();
    QWidget *page = tabs->currentWidget();
    switch (move) {
    case Move::CtrlTab:
        QTest::keyClick(page, Qt::Key_Tab, Qt::ControlModifier);
        break;
    case Move::CtrlShiftTab:
        QTest::keyClick(page, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    case Move::CtrlPageDown:
        QTest::keyClick(page, Qt::Key_PageDown, Qt::ControlModifier);
        break;
    case Move::CtrlPageUp:
        QTest::keyClick(page, Qt::Key_PageUp, Qt::ControlModifier);
        break;
    case Move::Left:
        QTest::keyClick(row, Qt::Key_Left);
        break;
    case Move::Right:
        QTest::keyClick(row, Qt::Key_Right);
        break;
    case Move::Home:
        QTest::keyClick(row, Qt::Key_Home);
        break;
    case Move::End:
        QTest::keyClick(row, Qt::Key_End);
        break;
    case Move::WheelUp:
    case Move::WheelDown: {
        const QPointF at = row->tabRect(row->currentIndex()).center();
        const int delta = move == Move::WheelUp ? 120 : -120;
        QWheelEvent wheel(at, row->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(row, &wheel);
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Move)

class TstNavigation : public QObject {
    Q_OBJECT

private slots:
    void hiddenPagesOutOfReach_data();
    void hiddenPagesOutOfReach();
    void movingWrapsOverTheShownPages();
    void noCodePathShowsAHiddenPage();
    void synthesisTabOrder();
    void dateFieldMovesBetweenItsParts();
    void printDialogOffersNoPageRange_data();
    void printDialogOffersNoPageRange();
    void qtTextsInTheDesktopLanguage();
    void handCursorOnTheListedControlsOnly();
};

void TstNavigation::hiddenPagesOutOfReach_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<Move>("move");
    const std::pair<const char *, Move> moves[] = { { "Ctrl+Tab", Move::CtrlTab },
        { "Ctrl+Shift+Tab", Move::CtrlShiftTab }, { "Ctrl+PageDown", Move::CtrlPageDown },
        { "Ctrl+PageUp", Move::CtrlPageUp }, { "Left", Move::Left }, { "Right", Move::Right },
        { "Home", Move::Home }, { "End", Move::End }, { "wheel up", Move::WheelUp },
        { "wheel down", Move::WheelDown } };
    for (int sex : { 0, 1 }) {
        for (const auto &[name, move] : moves)
            QTest::addRow("%s, %s", sex ? "woman" : "man", name) << sex << move;
    }
}

// From every shown page, each move lands on a shown page.
void TstNavigation::hiddenPagesOutOfReach()
{
    QFETCH(int, sex);
    QFETCH(Move, move);
    MainWindowFixture f;
    f.setSex(sex);
    QTabWidget *tabs = f.ui->PageControl1;
    for (int from = 0; from < tabs->count(); ++from) {
        if (!tabs->isTabVisible(from))
            continue;
        tabs->setCurrentIndex(from);
        perform(tabs, move);
        QVERIFY2(tabs->isTabVisible(tabs->currentIndex()),
            qPrintable(QStringLiteral("from %1 to hidden %2").arg(from).arg(tabs->currentIndex())));
    }
}

// Ctrl+Tab from the last shown page of a man comes back to the synthesis, through his pages only.
void TstNavigation::movingWrapsOverTheShownPages()
{
    MainWindowFixture f;
    f.setSex(0);
    QTabWidget *tabs = f.ui->PageControl1;
    tabs->setCurrentIndex(0);
    QList<int> visited;
    for (int i = 0; i < 6; ++i) {
        perform(tabs, Move::CtrlTab);
        visited << tabs->currentIndex();
    }
    QCOMPARE(visited, (QList<int> { 1, 2, 3, 4, 5, 0 }));
    perform(tabs, Move::CtrlShiftTab);
    QCOMPARE(tabs->currentIndex(), 5);
}

void TstNavigation::noCodePathShowsAHiddenPage()
{
    MainWindowFixture f;
    f.setSex(0);
    f->showSitePage(7); // the breast page of a man
    QCOMPARE(f.ui->PageControl1->currentIndex(), 0);
    f.openPage(1);
    f.ui->sexe->setItemIndex(1); // as a screen reader would, without showing the synthesis
    QVERIFY(f.ui->PageControl1->isTabVisible(f.ui->PageControl1->currentIndex()));
    QVERIFY(!f.ui->PageControl1->isTabVisible(1));
}

// One stop per control: the mirrors, the date, the name, the sex group, the age, "Wizard".
void TstNavigation::synthesisTabOrder()
{
    MainWindowFixture f;
    f.ui->sexe->setItemIndex(1); // "Femme" chosen without the focus
    f.ui->mirrors[0]->setFocus();
    QStringList stops;
    QList<QWidget *> widgets;
    for (int i = 0; i < 12; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        stops << focus->objectName();
        widgets << focus;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(stops.mid(0, 7),
        (QStringList {
            u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s, u"Edit5"_s, u"Edit6"_s, u"Edit7"_s }));
    QCOMPARE(stops.at(7), QStringLiteral("DateTimePicker1"));
    QCOMPARE(stops.at(8), QStringLiteral("p_name"));
    QCOMPARE(widgets.at(9), f.ui->sexe->item(1)); // the checked item, never "Homme"
    QCOMPARE(stops.at(10), QStringLiteral("p_age"));
    QCOMPARE(stops.at(11), QStringLiteral("BitBtn1"));

    // Back from the age field: the sex group's checked item, then the name.
    f.ui->p_age->setFocus();
    QTest::keyClick(f.ui->p_age, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.ui->sexe->item(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.ui->p_name);
}

void TstNavigation::dateFieldMovesBetweenItsParts()
{
    MainWindowFixture f;
    QDateEdit *date = f.ui->DateTimePicker1;
    date->setFocus();
    date->setCurrentSectionIndex(0);
    QTest::keyClick(date, Qt::Key_Right);
    QCOMPARE(date->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClick(date, Qt::Key_Right);
    QCOMPARE(date->currentSection(), QDateTimeEdit::YearSection);
    QTest::keyClick(date, Qt::Key_Left);
    QCOMPARE(date->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClick(date, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.ui->mirrors[6]);
}

void TstNavigation::printDialogOffersNoPageRange_data()
{
    QTest::addColumn<bool>("french");
    QTest::addRow("English desktop") << false;
    QTest::addRow("French desktop") << true;
}

// The dialog as the user sees it, its options shown: the printer, its properties and the copies,
// and no control that would print a part of the report, whatever the printer chosen.
void TstNavigation::printDialogOffersNoPageRange()
{
    QFETCH(bool, french);
    QTranslator *translator = nullptr;
    if (french) {
        QVERIFY(zal::app::installQtTranslations(QLocale(QLocale::French, QLocale::France)));
        translator = QCoreApplication::instance()->findChildren<QTranslator *>().constLast();
    }
    auto removeTranslator = qScopeGuard([translator] {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    });
    // The page choices of Qt's dialog, as it captions them in the desktop's language.
    QStringList pageChoices;
    for (const char *caption : { "Pages from", "Pages", "Selection", "Current Page" })
        pageChoices << printCaption(caption);
    if (french)
        QVERIFY(!pageChoices.contains(u"Pages from"_s));

    MainWindowFixture f;
    QStringList offered;
    QStringList livePageChoices;
    f.answerPrintDialog = [&](QPrintDialog &dialog) {
        if (dialog.findChildren<QWidget *>().isEmpty()) {
            // The platform's own dialog (Windows'): it is built from the options alone, and
            // offers a page range, the current page or the selection only when they are set.
            offered = platformDialogChoices(dialog);
            return int(QDialog::Rejected);
        }
        dialog.show();
        for (auto *button : dialog.findChildren<QPushButton *>()) {
            if (button->text().contains(u">>"_s))
                button->click();
        }
        auto *printers = dialog.findChild<QComboBox *>(u"printers"_s);
        for (int printer = 0; printer < (printers ? printers->count() : 1); ++printer) {
            if (printers)
                printers->setCurrentIndex(printer);
            for (QWidget *control : dialog.findChildren<QWidget *>()) {
                if (!control->isVisibleTo(&dialog) || !control->isEnabled())
                    continue;
                const auto *button = qobject_cast<QAbstractButton *>(control);
                if (button)
                    offered << button->text().remove(u'&');
                const bool choosesPages = (button && pageChoices.contains(offered.constLast()))
                    || control->objectName() == u"from"_s || control->objectName() == u"to"_s
                    || control->objectName() == u"pagesLineEdit"_s
                    || control->objectName() == u"pageSetCombo"_s;
                if (choosesPages)
                    livePageChoices << control->objectName();
            }
        }
        dialog.hide();
        return int(QDialog::Rejected);
    };
    f->Imprimer1Click();
    QCOMPARE(f.printDialogs, QStringList { u"PrintDialog1"_s });
    QVERIFY2(livePageChoices.isEmpty(), qPrintable(livePageChoices.join(u", "_s)));
    // The rest of the dialog is still there: the copies are offered.
    QVERIFY2(offered.contains(printCaption("Collate")), qPrintable(offered.join(u", "_s)));
    for (const QString &choice : std::as_const(pageChoices))
        QVERIFY2(!offered.contains(choice), qPrintable(offered.join(u", "_s)));
}

// On a French desktop Qt's own texts are French; the program's own are French anyway.
void TstNavigation::qtTextsInTheDesktopLanguage()
{
    QVERIFY2(zal::app::installQtTranslations(QLocale(QLocale::French, QLocale::France)),
        qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    MainWindowFixture f;
    QString title;
    f.answerPrintDialog = [&](QPrintDialog &dialog) {
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    };
    f->Imprimer1Click();
    QCOMPARE(title, QStringLiteral("Imprimer"));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("Co&ller"));
    // The error box's button reads as before.
    QMessageBox box(QMessageBox::Critical, u"ZAL"_s, u"x"_s, QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), u"OK"_s);
}

// The hand-point cursor: the tab control's tabs, the flat buttons, the check boxes, the prostate
// page's two radio buttons and "Wizard"; nothing else of the window, radio-group items included.
void TstNavigation::handCursorOnTheListedControlsOnly()
{
    MainWindowFixture f;
    QStringList hand;
    QStringList expected;
    for (QWidget *widget : f->findChildren<QWidget *>()) {
        if (!widget->testAttribute(Qt::WA_SetCursor)
            || widget->cursor().shape() != Qt::PointingHandCursor)
            continue;
        hand << widget->objectName();
    }
    for (QWidget *widget : f->findChildren<QWidget *>()) {
        const bool listed = widget == f.ui->PageControl1->tabBar() || widget == f.ui->BitBtn1
            || qobject_cast<zal::toolkit::TSpeedButton *>(widget)
            || qobject_cast<zal::toolkit::TCheckBox *>(widget)
            || qobject_cast<zal::toolkit::TRadioButton *>(widget);
        if (listed)
            expected << widget->objectName();
    }
    hand.sort();
    expected.sort();
    QCOMPARE(hand, expected);
    QCOMPARE(f.ui->sexe->item(1)->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(zal::testing::findNamed<zal::toolkit::TRadioButton>(*f.ui->ZAL1, "pros_a1")
                 ->cursor()
                 .shape(),
        Qt::PointingHandCursor);
}

QTEST_MAIN(TstNavigation)
#include "tst_navigation.moc"
