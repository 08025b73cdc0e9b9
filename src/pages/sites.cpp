// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/sites.h"

#include "pages/breastpage.h"
#include "pages/cervixpage.h"
#include "pages/colorectalpage.h"
#include "pages/melanomapage.h"
#include "pages/mouthpage.h"
#include "pages/prostatepage.h"
#include "pages/skinpage.h"

#include <array>

namespace zal::pages {

namespace {

template <typename Page> SitePage *make(const PageContext &context, QWidget *parent)
{
    return new Page(context, parent);
}

using enum SiteId;
using enum SiteSex;

// clang-format off
constexpr std::array<Site, kSiteCount> kSites = {{
    // id        page sex    key           page         tab caption               dialog    button          button caption           mirror   top  rule           reset
    {Prostate,   1,   Man,   "prostate",   "ZAL1",      "&Prostate",              "",       "SpeedButton3", "Prostate",              "Edit1", 88,  "prostate",    nullptr,    &make<ProstatePage>},
    {Skin,       2,   Both,  "skin",       "TabSheet1", "&Epithéliomas",          "qpeau",  "SpeedButton4", "Epithéliomas",          "Edit2", 128, "epithelioma", "raz_peau", &make<SkinPage>},
    {Melanoma,   3,   Both,  "melanoma",   "TabSheet2", "&Mélanomes",             "qpeau",  "SpeedButton5", "Mélanomes",             "Edit3", 160, "melanome",    "raz_mela", &make<MelanomaPage>},
    {Mouth,      4,   Both,  "mouth",      "TabSheet3", "&Bouche et OroPharynx",  "qorl",   "SpeedButton6", "Bouche && oropharynx",  "Edit4", 192, "korl",        "raz_orl",  &make<MouthPage>},
    {Colorectal, 5,   Both,  "colorectal", "TabSheet4", "&Colo - Rectal",         "qcolo",  "SpeedButton7", "Colo rectal",           "Edit5", 224, "colorectal",  "raz_colo", &make<ColorectalPage>},
    {Cervix,     6,   Woman, "cervix",     "TabSheet5", "Col &utérus",            "qut",    "SpeedButton8", "Col utérus",            "Edit6", 264, "uterus",      "raz_ut",   &make<CervixPage>},
    {Breast,     7,   Woman, "breast",     "TabSheet6", "&Sein",                  "qsein",  "SpeedButton9", "Sein",                  "Edit7", 296, "ksein",       "raz_sein", &make<BreastPage>},
}};
// clang-format on

} // namespace

std::span<const Site> sites()
{
    return kSites;
}

const Site &site(SiteId id)
{
    return kSites[size_t(id)];
}

const Site *siteAtPage(int pageIndex)
{
    for (const Site &site : kSites) {
        if (site.pageIndex == pageIndex)
            return &site;
    }
    return nullptr;
}

bool appliesTo(const Site &site, bool woman)
{
    switch (site.sex) {
    case SiteSex::Both:
        return true;
    case SiteSex::Man:
        return !woman;
    case SiteSex::Woman:
        return woman;
    }
    return false;
}

} // namespace zal::pages
