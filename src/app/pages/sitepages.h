// The main window's patient header and site pages, as the questionnaire dialogs reach them.
#pragma once

#include "app/pages/breastpage.h"
#include "app/pages/cervixpage.h"
#include "app/pages/colorectalpage.h"
#include "app/pages/melanomapage.h"
#include "app/pages/mouthpage.h"
#include "app/pages/prostatepage.h"
#include "app/pages/skinpage.h"

namespace zal::pages {

struct SitePages {
    toolkit::TSpinEdit *p_age = nullptr;
    TRadioGroup *sexe = nullptr; // 0 "Homme", 1 "Femme"
    ProstatePage *prostate = nullptr;
    SkinPage *skin = nullptr;
    MelanomaPage *melanoma = nullptr;
    MouthPage *mouth = nullptr;
    ColorectalPage *colorectal = nullptr;
    CervixPage *cervix = nullptr;
    BreastPage *breast = nullptr;
};

} // namespace zal::pages
