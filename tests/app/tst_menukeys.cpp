// SPDX-License-Identifier: GPL-3.0-or-later
// The menu from the keyboard: F10 and Alt with a menu's letter open the menu, also when a screen
// reader holds the Alt key's press back until after the letter; a lone Alt leaves the focus where
// it is; F1, Ctrl+P and Ctrl+Q do what their entries do, and the entries show them.
#include "mainwindowfixture.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>

using zal::testing::MainWindowFixture;
using namespace Qt::StringLiterals;

namespace {

QMenu *menuNamed(const MainWindowFixture &f, const QString &name)
{
    return f->findChild<QMenu *>(name);
}

// What a screen reader is told of the menu's entry `index`: its name and its key.
std::pair<QString, QString> spokenEntry(QMenu *menu, int index)
{
    QAccessibleInterface *entry = QAccessible::queryAccessibleInterface(menu)->child(index);
    return { entry->text(QAccessible::Name), entry->text(QAccessible::Accelerator) };
}

// The key binding of the entry's first action as AT-SPI hands it over (Qt joins the parts with
// ';'); Orca says the third part, "mnemonic;full path;accelerator".
QString keyBinding(QMenu *menu, int index)
{
    QAccessibleInterface *entry = QAccessible::queryAccessibleInterface(menu)->child(index);
    QAccessibleActionInterface *actions = entry->actionInterface();
    if (!actions || actions->actionNames().isEmpty())
        return QString();
    const QStringList parts = actions->keyBindingsForAction(actions->actionNames().first());
    return parts.isEmpty() ? entry->text(QAccessible::Accelerator) : parts.join(u';');
}

void sendKey(QWidget *to, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(to, &event);
}

} // namespace

class TstMenuKeys : public QObject {
    Q_OBJECT

private slots:
    void keysOpenTheMenu_data();
    void keysOpenTheMenu();
    void lateAltPressLeavesTheMenuOpen_data();
    void lateAltPressLeavesTheMenuOpen();
    void loneAltKeepsTheFocusInTheAgeField();
    void entriesShowTheirKeys_data();
    void entriesShowTheirKeys();
    void entriesGiveScreenReadersTheirKeys_data();
    void entriesGiveScreenReadersTheirKeys();
    void ctrlPOpensThePrintDialog();
    void f1OpensTheHelpAtItsTopic();
    void ctrlQClosesTheWindow();
};

void TstMenuKeys::keysOpenTheMenu_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("afterDown");
    // F10 opens the menu on its title; a menu's letter opens it on its first entry (Qt's way).
    QTest::addRow("F10") << QKeyCombination(Qt::Key_F10) << u"Options1"_s << u"P&resse-papier"_s;
    QTest::addRow("Alt+O") << QKeyCombination(Qt::AltModifier, Qt::Key_O) << u"Options1"_s
                           << u"&Imprimer"_s;
    QTest::addRow("Alt+?") << QKeyCombination(Qt::AltModifier, Qt::Key_Question) << u"N1"_s
                           << u"&Infos"_s;
}

// Typed in the age field: the menu opens on the menu bar, and Down goes to its entries.
void TstMenuKeys::keysOpenTheMenu()
{
    QFETCH(QKeyCombination, keys);
    QFETCH(QString, menu);
    QFETCH(QString, afterDown);
    MainWindowFixture f;
    f.ui->p_age->setFocus();
    QMenu *expected = menuNamed(f, menu);
    QTest::keyClick(f.ui->p_age, keys.key(), keys.keyboardModifiers());
    QTRY_COMPARE(QApplication::activePopupWidget(), expected);
    QCOMPARE(f->menuBar()->activeAction(), expected->menuAction());
    QTest::keyClick(expected, Qt::Key_Down);
    QVERIFY(expected->activeAction());
    QCOMPARE(expected->activeAction()->text(), afterDown);
    QTest::keyClick(expected, Qt::Key_Escape);
    QTest::keyClick(f->menuBar(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TstMenuKeys::lateAltPressLeavesTheMenuOpen_data()
{
    QTest::addColumn<Qt::Key>("letter");
    QTest::addColumn<QString>("menu");
    QTest::addRow("Alt+O") << Qt::Key_O << u"Options1"_s;
    QTest::addRow("Alt+?") << Qt::Key_Question << u"N1"_s;
}

// With a screen reader listening, the Alt key's press reaches the program after the letter, when
// the menu is already open: the menu stays open, and Down then reaches its entries.
void TstMenuKeys::lateAltPressLeavesTheMenuOpen()
{
    QFETCH(Qt::Key, letter);
    QFETCH(QString, menu);
    MainWindowFixture f;
    f.ui->p_age->setFocus();
    QMenu *expected = menuNamed(f, menu);
    QTest::keyClick(f.ui->p_age, letter, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), expected);
    sendKey(expected, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    sendKey(expected, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), expected);
    QTest::keyClick(expected, Qt::Key_Down);
    QVERIFY(expected->activeAction());
    // Once the Alt key is up, Alt closes the menu as usual.
    QTest::keyClick(expected, Qt::Key_Escape);
    QTest::keyClick(f->menuBar(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TstMenuKeys::loneAltKeepsTheFocusInTheAgeField()
{
    MainWindowFixture f;
    f.typeAge(u"6"_s);
    QTest::keyClick(f.ui->p_age, Qt::Key_Alt);
    QCOMPARE(QApplication::focusWidget(), f.ui->p_age);
    QVERIFY(!QApplication::activePopupWidget());
    QTest::keyClicks(f.ui->p_age, u"0"_s);
    QCOMPARE(f.ui->p_age->text(), u"60"_s);
}

void TstMenuKeys::entriesShowTheirKeys_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");
    // An entry without keys of its own is given its letter.
    QTest::addRow("Presse-papier") << u"Options1"_s << 0 << u"Presse-papier"_s << u"Alt+r"_s;
    QTest::addRow("Imprimer") << u"Options1"_s << 1 << u"Imprimer"_s << u"Ctrl+P"_s;
    QTest::addRow("Quitter") << u"Options1"_s << 9 << u"Quitter"_s << u"Ctrl+Q"_s;
    QTest::addRow("Ouvrir un export FHIR")
        << u"Options1"_s << 4 << u"Ouvrir un export FHIR…"_s << u"Ctrl+O"_s;
    QTest::addRow("Aide") << u"N1"_s << 0 << u"Aide"_s << u"F1"_s;
    QTest::addRow("Infos") << u"N1"_s << 2 << u"Infos"_s << u"Alt+I"_s;
}

void TstMenuKeys::entriesShowTheirKeys()
{
    QFETCH(QString, menu);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, keys);
    MainWindowFixture f;
    const auto [spokenName, spokenKeys] = spokenEntry(menuNamed(f, menu), index);
    QCOMPARE(spokenName, name);
    QCOMPARE(spokenKeys, keys);
}

void TstMenuKeys::entriesGiveScreenReadersTheirKeys_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("binding");
    QTest::addRow("Imprimer") << u"Options1"_s << 1 << u";;Ctrl+P"_s;
    QTest::addRow("Quitter") << u"Options1"_s << 9 << u";;Ctrl+Q"_s;
    QTest::addRow("Ouvrir un export FHIR") << u"Options1"_s << 4 << u";;Ctrl+O"_s;
    QTest::addRow("Aide") << u"N1"_s << 0 << u";;F1"_s;
    // An entry without a key of its own keeps the letter Qt gives it.
    QTest::addRow("Presse-papier") << u"Options1"_s << 0 << u"Alt+r"_s;
}

void TstMenuKeys::entriesGiveScreenReadersTheirKeys()
{
    QFETCH(QString, menu);
    QFETCH(int, index);
    QFETCH(QString, binding);
    MainWindowFixture f;
    QCOMPARE(keyBinding(menuNamed(f, menu), index), binding);
}

void TstMenuKeys::ctrlPOpensThePrintDialog()
{
    MainWindowFixture f;
    QTest::keyClick(f.ui->p_age, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.printDialogs, QStringList { u"PrintDialog1"_s });
}

void TstMenuKeys::f1OpensTheHelpAtItsTopic()
{
    MainWindowFixture f;
    QTest::keyClick(f.ui->p_age, Qt::Key_F1);
    auto *browser = f->findChild<QTextBrowser *>();
    QVERIFY(browser);
    QTRY_VERIFY(browser->isVisible());
    QCOMPARE(browser->source().fragment(), u"IDH_110"_s);
    QVERIFY(f.messages.isEmpty());
}

void TstMenuKeys::ctrlQClosesTheWindow()
{
    MainWindowFixture f;
    QVERIFY(f->isVisible());
    QTest::keyClick(f.ui->p_age, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!f->isVisible());
}

QTEST_MAIN(TstMenuKeys)
#include "tst_menukeys.moc"
