// SPDX-License-Identifier: GPL-3.0-or-later
// The site pages and patient header the questionnaires write to, built for real in a tab widget,
// and small helpers to answer and inspect the dialogs.
#pragma once

#include "questionnaire/quizcolo.h"
#include "questionnaire/quizorl.h"
#include "questionnaire/quizpeau.h"
#include "questionnaire/quizsein.h"
#include "questionnaire/quizut.h"
#include "toolkit/messages.h"
#include "windowparts.h"

#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace zal::testing {

using questionnaire::QuizDialog;
using toolkit::TCheckBox;
using toolkit::TMemo;
using toolkit::TPanel;
using toolkit::TRadioGroup;

inline const QStringList kDialogNames = { QStringLiteral("qpeau"), QStringLiteral("qorl"),
    QStringLiteral("qcolo"), QStringLiteral("qut"), QStringLiteral("qsein") };

// The program's main window, not shown, as the questionnaires' host: its pages receive the
// dialogs' answers, and its own handlers refresh the profile when the test sets the patient.
class QuizFixture {
public:
    struct Pages {
        toolkit::TSpinEdit *p_age = nullptr;
        TRadioGroup *sexe = nullptr; // 0 "Homme", 1 "Femme"
        pages::ProstatePage *prostate = nullptr;
        pages::SkinPage *skin = nullptr;
        pages::MelanomaPage *melanoma = nullptr;
        pages::MouthPage *mouth = nullptr;
        pages::ColorectalPage *colorectal = nullptr;
        pages::CervixPage *cervix = nullptr;
        pages::BreastPage *breast = nullptr;
    };

    QuizFixture()
        : ui(window)
    {
        toolkit::setMessageInterceptor(
            [this](const toolkit::MessageRecord &record) { messages.append(record); });
        pages = { ui.p_age, ui.sexe, ui.ZAL1, ui.TabSheet1, ui.TabSheet2, ui.TabSheet3,
            ui.TabSheet4, ui.TabSheet5, ui.TabSheet6 };
        QObject::connect(
            &window, &app::Tzal_main::synthesisRefreshed, &window, [this] { ++majCount; });
        QObject::connect(
            pages.p_age, &toolkit::TSpinEdit::onChange, &window, [this] { ++ageChanges; });
        window.FormPaint();
        majCount = 0;
    }
    ~QuizFixture() { toolkit::setMessageInterceptor({}); }

    // Sets the patient through the header, as the user would; the window refreshes the profile.
    void setPatient(int sexIndex, int age)
    {
        pages.sexe->setItemIndex(sexIndex);
        pages.p_age->setValue(age);
        ageChanges = 0;
        majCount = 0;
    }

    std::unique_ptr<QuizDialog> makeDialog(const QString &name)
    {
        if (name == QLatin1String("qpeau"))
            return std::make_unique<questionnaire::Tqpeau>(window, &window);
        if (name == QLatin1String("qorl"))
            return std::make_unique<questionnaire::Tqorl>(window, &window);
        if (name == QLatin1String("qcolo"))
            return std::make_unique<questionnaire::Tqcolo>(window, &window);
        if (name == QLatin1String("qut"))
            return std::make_unique<questionnaire::Tqut>(window, &window);
        if (name == QLatin1String("qsein"))
            return std::make_unique<questionnaire::Tqsein>(window, &window);
        return nullptr;
    }

    QList<pages::SitePage *> sitePages() const
    {
        return { pages.prostate, pages.skin, pages.melanoma, pages.mouth, pages.colorectal,
            pages.cervix, pages.breast };
    }

    // Every answer, enabled state, verdict and advice line on the header and the pages, one entry
    // each. The dialogs are owned by the same window, so the pages are walked one by one.
    QStringList pagesSnapshot() const
    {
        QStringList entries;
        entries << QStringLiteral("p_age = ") + pages.p_age->text()
                << QStringLiteral("sexe = %1").arg(pages.sexe->itemIndex());
        for (const pages::SitePage *page : sitePages()) {
            entries << controlsSnapshot(page);
            entries << page->riskPanel()->objectName() + QStringLiteral(" = ") + page->verdict();
            entries << page->adviceMemo()->objectName() + QStringLiteral(" = ")
                    + page->adviceMemo()->lines().join(QStringLiteral(" | "));
        }
        return entries;
    }

    static QStringList controlsSnapshot(const QWidget *root)
    {
        QStringList entries;
        for (const TCheckBox *box : root->findChildren<TCheckBox *>()) {
            entries << QStringLiteral("%1 checked=%2 enabled=%3 visible=%4")
                           .arg(box->objectName())
                           .arg(box->isChecked())
                           .arg(box->isEnabledTo(box->window()))
                           .arg(!box->isHidden());
        }
        for (const TRadioGroup *group : root->findChildren<TRadioGroup *>()) {
            entries << QStringLiteral("%1 index=%2 enabled=%3")
                           .arg(group->objectName())
                           .arg(group->itemIndex())
                           .arg(group->isEnabledTo(group->window()));
        }
        return entries;
    }

    int errorCount() const
    {
        int count = 0;
        for (const toolkit::MessageRecord &record : messages)
            count += record.kind == toolkit::MessageKind::Error;
        return count;
    }

    app::Tzal_main window;
    WindowParts ui;
    Pages pages;
    int majCount = 0;
    int ageChanges = 0;
    QList<toolkit::MessageRecord> messages;
};

template <typename T = TCheckBox> T *control(const QWidget *dialog, const QString &name)
{
    T *found = dialog->findChild<T *>(name);
    if (!found)
        qWarning("no control %s in %s", qPrintable(name), qPrintable(dialog->objectName()));
    return found;
}

inline void tick(const QWidget *dialog, const QString &name, bool ticked = true)
{
    if (TCheckBox *box = control(dialog, name))
        box->setChecked(ticked);
}

inline void select(const QWidget *dialog, const QString &name, int index)
{
    if (TRadioGroup *group = control<TRadioGroup>(dialog, name))
        group->setItemIndex(index);
}

// Clicks a radio item as a user would, so the group's own click handling runs.
inline void clickItem(const QWidget *dialog, const QString &name, int index)
{
    if (TRadioGroup *group = control<TRadioGroup>(dialog, name))
        QTest::mouseClick(
            group->item(index), Qt::LeftButton, {}, QPoint(6, group->item(index)->height() / 2));
}

} // namespace zal::testing
