// The site pages and patient header the questionnaires write to, built for real in a tab widget,
// and small helpers to answer and inspect the dialogs.
#pragma once

#include "app/pages/sitepages.h"
#include "questionnaire/quizcolo.h"
#include "questionnaire/quizorl.h"
#include "questionnaire/quizpeau.h"
#include "questionnaire/quizsein.h"
#include "questionnaire/quizut.h"
#include "toolkit/messages.h"
#include "toolkit/spinedit.h"

#include <QRadioButton>
#include <QTabWidget>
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

class QuizFixture {
public:
    QuizFixture()
    {
        toolkit::setMessageInterceptor(
            [this](const toolkit::MessageRecord &record) { messages.append(record); });

        auto *header = new QWidget;
        header->setObjectName(QStringLiteral("TabSheet7"));
        pages.p_age = new toolkit::TSpinEdit(18, 120, 50, header);
        pages.p_age->setObjectName(QStringLiteral("p_age"));
        pages.sexe = new TRadioGroup(
            QStringLiteral("Sexe"), { QStringLiteral("Homme"), QStringLiteral("Femme") }, header);
        pages.sexe->setObjectName(QStringLiteral("sexe"));
        pages.sexe->setItemIndex(0);
        window.addTab(header, QStringLiteral("Synthèse"));

        const pages::PageContext context { pages.p_age, [this] { ++majCount; } };
        pages.prostate = new pages::ProstatePage(context, nullptr);
        pages.skin = new pages::SkinPage(context, nullptr);
        pages.melanoma = new pages::MelanomaPage(context, nullptr);
        pages.mouth = new pages::MouthPage(context, nullptr);
        pages.colorectal = new pages::ColorectalPage(context, nullptr);
        pages.cervix = new pages::CervixPage(context, nullptr);
        pages.breast = new pages::BreastPage(context, nullptr);
        for (pages::SitePage *page : sitePages())
            window.addTab(page, page->objectName());

        QObject::connect(pages.p_age, &toolkit::TSpinEdit::onChange, &window, [this] {
            ++ageChanges;
            applyAge();
        });
        applyAge();
    }
    ~QuizFixture() { toolkit::setMessageInterceptor({}); }

    // A stand-in for the main window's profile refresh, reduced to the age boxes and the
    // questions they open.
    void applyAge() const
    {
        pages.skin->pcb0Click();
        pages.mouth->orl_q0Click();
        pages.colorectal->colo_q0Click();
        pages.breast->sein_q0Click();
        const bool woman = pages.sexe->itemIndex() == 1;
        pages.colorectal->colo_q2->setEnabled(woman);
        if (pages.p_age->value() > 25) {
            pages.breast->sein_q1->setEnabled(true);
            pages.breast->sein_q3->setEnabled(true);
            pages.breast->sein_q4->setEnabled(true);
        }
    }

    void setPatient(int sexIndex, int age)
    {
        pages.sexe->setItemIndex(sexIndex);
        pages.p_age->setValue(age);
        applyAge();
        ageChanges = 0;
    }

    std::unique_ptr<QuizDialog> makeDialog(const QString &name)
    {
        if (name == QLatin1String("qpeau"))
            return std::make_unique<questionnaire::Tqpeau>(pages, &window);
        if (name == QLatin1String("qorl"))
            return std::make_unique<questionnaire::Tqorl>(pages, &window);
        if (name == QLatin1String("qcolo"))
            return std::make_unique<questionnaire::Tqcolo>(pages, &window);
        if (name == QLatin1String("qut"))
            return std::make_unique<questionnaire::Tqut>(pages, &window);
        if (name == QLatin1String("qsein"))
            return std::make_unique<questionnaire::Tqsein>(pages, &window);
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

    QTabWidget window;
    pages::SitePages pages;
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
