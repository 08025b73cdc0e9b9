// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesis page: the patient header (date, name, sex, age), "Wizard", a row per site (its
// button and the mirror of its verdict) and the reset of every page. It only builds and shows its
// controls: the main window connects their handlers and writes the mirrors.
#pragma once

#include "pages/sites.h"
#include "toolkit/controls.h"
#include "toolkit/datepicker.h"
#include "toolkit/spinedit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

namespace zal::app {

class SynthesisPage : public QWidget {
    Q_OBJECT
public:
    explicit SynthesisPage(QWidget *parent);

    toolkit::TDateTimePicker *DateTimePicker1 = nullptr;
    QLineEdit *p_name = nullptr;
    toolkit::TRadioGroup *sexe = nullptr; // 0 "Homme", 1 "Femme"
    toolkit::TSpinEdit *p_age = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Wizard"
    toolkit::TSpeedButton *SpeedButton10 = nullptr; // reset all
    std::array<toolkit::TSpeedButton *, pages::kSiteCount> siteButtons {}; // by SiteId
    std::array<QLineEdit *, pages::kSiteCount> mirrors {}; // Edit1 .. Edit7, by SiteId

signals:
    // A site's button was pressed: the page of that index is asked for.
    void siteChosen(int pageIndex);
};

} // namespace zal::app
