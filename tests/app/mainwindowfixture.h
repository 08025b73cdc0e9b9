// SPDX-License-Identifier: GPL-3.0-or-later
// A real main window, shown, with message boxes and print dialogs answered by the test.
#pragma once

#include "app/startup.h"
#include "app/zal.h"
#include "assessment/record.h"
#include "report/printdialog.h"
#include "toolkit/messages.h"
#include "windowparts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace zal::testing {

class MainWindowFixture {
public:
    // Message boxes are answered by the test (recorded in `messages`), or, with
    // `interceptMessages` false, really shown and left to the test to answer.
    explicit MainWindowFixture(bool interceptMessages = true)
    {
        if (interceptMessages)
            toolkit::setMessageInterceptor(
                [this](const toolkit::MessageRecord &record) { messages.append(record); });
        report::setPrintDialogAnswerer([this](QPrintDialog &dialog) {
            printDialogs.append(dialog.objectName());
            return answerPrintDialog(dialog);
        });
        app::applyLook();
        window = std::make_unique<app::Tzal_main>();
        ui = std::make_unique<WindowParts>(*window);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    ~MainWindowFixture()
    {
        toolkit::setMessageInterceptor({});
        report::setPrintDialogAnswerer({});
    }

    app::Tzal_main *operator->() const { return window.get(); }
    app::Tzal_main &main() const { return *window; }

    // Types into the age field as a user would: select all, then the keys one by one.
    void typeAge(const QString &text) const
    {
        ui->p_age->setFocus();
        ui->p_age->setText(QString());
        if (!text.isEmpty())
            QTest::keyClicks(ui->p_age, text);
    }
    // Sets the age as a finished entry: typed, then the focus leaves the field.
    void setAge(int age) const
    {
        typeAge(QString::number(age));
        ui->p_name->setFocus();
        ui->p_age->clearFocus();
    }
    void setSex(int item) const { click(ui->sexe->item(item)); }

    static void click(QAbstractButton *button)
    {
        QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Opens a site page through its synthesis button, as a user would.
    void openPage(int pageIndex) const
    {
        ui->PageControl1->setCurrentIndex(0);
        click(ui->siteButtons[size_t(pageIndex - 1)]);
        QCOMPARE(ui->PageControl1->currentIndex(), pageIndex);
    }
    void validate() const { click(ui->SpeedButton1); }

    QString mirror(int pageIndex) const { return ui->mirrors[size_t(pageIndex - 1)]->text(); }
    QStringList advice(int pageIndex) const
    {
        return ui->sitePage(pageIndex)->adviceMemo()->lines();
    }
    QString verdict(int pageIndex) const { return ui->sitePage(pageIndex)->verdict(); }
    int errorCount() const
    {
        int count = 0;
        for (const toolkit::MessageRecord &record : messages)
            count += record.kind == toolkit::MessageKind::Error;
        return count;
    }

    QList<toolkit::MessageRecord> messages;
    // The print dialogs the program opened, by object name, each answered by
    // `answerPrintDialog`: cancelled unless the test answers otherwise.
    QStringList printDialogs;
    std::function<int(QPrintDialog &)> answerPrintDialog
        = [](QPrintDialog &) { return int(QDialog::Rejected); };
    std::unique_ptr<app::Tzal_main> window;
    std::unique_ptr<WindowParts> ui;
};

// What a window shows of the verdicts of the patient's sites, read off its controls: each page's
// risk panel, what a screen reader hears of it (its description, "Décidé par : ..." or "Pas
// encore évalué") and its strategy memo, then the synthesis mirror and its note.
inline QStringList verdictsShown(const app::Tzal_main &window)
{
    QStringList lines;
    for (const pages::Site *site : window.patientSites()) {
        const pages::SitePage *page = window.sitePage(site->id);
        const auto *mirror = window.findChild<QLineEdit *>(QString::fromLatin1(site->mirrorName));
        lines << QStringLiteral("%1: %2 | %3 | %4 | %5 | %6")
                     .arg(page->titlePanel()->caption(), page->riskPanel()->caption(),
                         page->riskPanel()->accessibleDescription(),
                         page->adviceMemo()->lines().join(u'/'), mirror->text(), mirror->toolTip());
    }
    return lines;
}

// The same as a record says the window must show them.
inline QStringList verdictsRecorded(const assessment::PatientRecord &record)
{
    QStringList lines;
    for (const assessment::SiteRecord &site : record.sites)
        lines << QStringLiteral("%1: %2 | %3 | %4 | %5 | %6")
                     .arg(site.title, site.verdict, site.decisionNote, site.strategy.join(u'/'),
                         site.verdict, site.decisionNote);
    return lines;
}

} // namespace zal::testing
