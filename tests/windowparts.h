// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls, found by their objectName as a user's tools would find them. Tests,
// benchmarks and the screenshot tool drive the real window through these.
#pragma once

#include "app/zal.h"
#include "pages/breastpage.h"
#include "pages/cervixpage.h"
#include "pages/colorectalpage.h"
#include "pages/melanomapage.h"
#include "pages/mouthpage.h"
#include "pages/prostatepage.h"
#include "pages/skinpage.h"
#include "toolkit/AdvStatus.h"
#include "toolkit/spinedit.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>

namespace zal::testing {

// Searches the whole subtree of root, not only its direct children, for an object of type T with
// that objectName. If there is none, qFatal aborts the run, so callers never get a null pointer. T
// needs a staticMetaObject for the message.
template <typename T> T *findNamed(const QObject &root, const char *name)
{
    // The name is converted as Latin-1, so names are expected to be plain ASCII.
    T *found = root.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named %s in %s", T::staticMetaObject.className(), name,
            qPrintable(root.objectName()));
    return found;
}

// A question of a page or a questionnaire dialog, by its objectName.
inline toolkit::TCheckBox *checkBoxNamed(const QWidget *form, const char *name)
{
    return findNamed<toolkit::TCheckBox>(*form, name);
}

// Like checkBoxNamed, a missing group is fatal rather than a null result.
inline toolkit::TRadioGroup *radioGroupNamed(const QWidget *form, const char *name)
{
    return findNamed<toolkit::TRadioGroup>(*form, name);
}

// The check boxes named prefix + first .. prefix + last, in that order ("pcb", 1, 8: pcb1 .. pcb8).
inline QList<toolkit::TCheckBox *> numberedBoxes(
    const QWidget *form, const char *prefix, int first, int last)
{
    // If first is greater than last, the loop does not run and the list is empty. A missing box in
    // the range is fatal, so a partial list is never returned.
    QList<toolkit::TCheckBox *> boxes;
    for (int i = first; i <= last; ++i)
        boxes.append(checkBoxNamed(form, (QByteArray(prefix) + QByteArray::number(i)).constData()));
    return boxes;
}

// Each pointer is looked up once, when the parts are built, and any control that cannot be found
// ends the process, so a built WindowParts never holds a null member. The pointers do not own the
// controls: they stay the window's children and are deleted with it.
struct WindowParts {
    // Members are initialised in declaration order, not in the order of this list. SpeedButton2 is
    // searched for inside sbar, so sbar must stay declared above SpeedButton2.
    explicit WindowParts(const app::Tzal_main &window)
        : DateTimePicker1(findNamed<QDateEdit>(window, "DateTimePicker1"))
        , p_name(findNamed<QLineEdit>(window, "p_name"))
        , sexe(findNamed<toolkit::TRadioGroup>(window, "sexe"))
        , p_age(findNamed<toolkit::TSpinEdit>(window, "p_age"))
        , BitBtn1(findNamed<QPushButton>(window, "BitBtn1"))
        , PageControl1(findNamed<QTabWidget>(window, "PageControl1"))
        , TabSheet7(findNamed<QWidget>(window, "TabSheet7"))
        , ZAL1(findNamed<pages::ProstatePage>(window, "ZAL1"))
        , TabSheet1(findNamed<pages::SkinPage>(window, "TabSheet1"))
        , TabSheet2(findNamed<pages::MelanomaPage>(window, "TabSheet2"))
        , TabSheet3(findNamed<pages::MouthPage>(window, "TabSheet3"))
        , TabSheet4(findNamed<pages::ColorectalPage>(window, "TabSheet4"))
        , TabSheet5(findNamed<pages::CervixPage>(window, "TabSheet5"))
        , TabSheet6(findNamed<pages::BreastPage>(window, "TabSheet6"))
        , SpeedButton10(findNamed<toolkit::TSpeedButton>(window, "SpeedButton10"))
        , sbar(findNamed<toolkit::TAdvStatus>(window, "sbar"))
        , SpeedButton1(findNamed<toolkit::TSpeedButton>(window, "SpeedButton1"))
        , SpeedButton2(findNamed<toolkit::TSpeedButton>(*sbar, "SpeedButton2"))
        , Pressepapier1(findNamed<QAction>(window, "Pressepapier1"))
        , Imprimer1(findNamed<QAction>(window, "Imprimer1"))
        , Charger1(findNamed<QAction>(window, "Charger1"))
        , Sauver1(findNamed<QAction>(window, "Sauver1"))
        , Quitter1(findNamed<QAction>(window, "Quitter1"))
        , Aide1(findNamed<QAction>(window, "Aide1"))
        , Infos1(findNamed<QAction>(window, "Infos1"))
    {
        // Each button and mirror field is stored at the index given by its site's id, so ids must
        // lie in 0 .. kSiteCount - 1. std::array's operator[] does not check bounds, and any slot
        // no site fills stays nullptr.
        for (const pages::Site &site : pages::sites()) {
            siteButtons[size_t(site.id)]
                = findNamed<toolkit::TSpeedButton>(window, site.buttonName);
            mirrors[size_t(site.id)] = findNamed<QLineEdit>(window, site.mirrorName);
        }
    }

    // The site page at a page index of the tab control (1 .. 7), nullptr otherwise.
    pages::SitePage *sitePage(int pageIndex) const
    {
        // A page index that is not a site gives nullptr here without touching the tab control. If
        // the tab at a site's index is not a SitePage, qobject_cast also yields nullptr.
        const pages::Site *site = pages::siteAtPage(pageIndex);
        return site ? qobject_cast<pages::SitePage *>(PageControl1->widget(pageIndex)) : nullptr;
    }

    QDateEdit *DateTimePicker1;
    QLineEdit *p_name;
    toolkit::TRadioGroup *sexe;
    toolkit::TSpinEdit *p_age;
    QPushButton *BitBtn1; // "Wizard"
    QTabWidget *PageControl1;
    QWidget *TabSheet7; // synthesis page
    pages::ProstatePage *ZAL1;
    pages::SkinPage *TabSheet1;
    pages::MelanomaPage *TabSheet2;
    pages::MouthPage *TabSheet3;
    pages::ColorectalPage *TabSheet4;
    pages::CervixPage *TabSheet5;
    pages::BreastPage *TabSheet6;
    // The empty braces set every slot to nullptr before the constructor's loop fills them.
    std::array<toolkit::TSpeedButton *, pages::kSiteCount> siteButtons {}; // SpeedButton3 .. 9
    std::array<QLineEdit *, pages::kSiteCount> mirrors {}; // Edit1 .. Edit7
    toolkit::TSpeedButton *SpeedButton10; // reset all
    toolkit::TAdvStatus *sbar;
    toolkit::TSpeedButton *SpeedButton1; // "Valider"
    toolkit::TSpeedButton *SpeedButton2; // page reset
    // Like the widgets, these actions are found anywhere under the window by objectName.
    QAction *Pressepapier1, *Imprimer1, *Charger1, *Sauver1, *Quitter1, *Aide1, *Infos1;
};

} // namespace zal::testing
