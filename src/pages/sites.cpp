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

// There is one factory per page type, so each row of the table can hold a plain function pointer.
template <typename Page> SitePage *make(const PageContext &context, QWidget *parent)
{
    return new Page(context, parent);
}

using enum SiteId;

// clang-format off
constexpr std::array<Site, kSiteCount> kSites = {{
    // id        page         tab caption               button          button caption           mirror   top  reset
    {Prostate,   "ZAL1",      "&Prostate",              "SpeedButton3", "Prostate",              "Edit1", 88,  false, &make<ProstatePage>},
    {Skin,       "TabSheet1", "&Epithéliomas",          "SpeedButton4", "Epithéliomas",          "Edit2", 128, true,  &make<SkinPage>},
    {Melanoma,   "TabSheet2", "&Mélanomes",             "SpeedButton5", "Mélanomes",             "Edit3", 160, true,  &make<MelanomaPage>},
    {Mouth,      "TabSheet3", "&Bouche et OroPharynx",  "SpeedButton6", "Bouche && oropharynx",  "Edit4", 192, true,  &make<MouthPage>},
    {Colorectal, "TabSheet4", "&Colo - Rectal",         "SpeedButton7", "Colo rectal",           "Edit5", 224, true,  &make<ColorectalPage>},
    {Cervix,     "TabSheet5", "Col &utérus",            "SpeedButton8", "Col utérus",            "Edit6", 264, true,  &make<CervixPage>},
    {Breast,     "TabSheet6", "&Sein",                  "SpeedButton9", "Sein",                  "Edit7", 296, true,  &make<BreastPage>},
}};
// clang-format on

} // namespace

std::span<const Site> sites()
{
    return kSites;
}

const Site &site(SiteId id)
{
    // The enum value is used as the index. This works because kSites lists the sites in SiteId
    // order, Prostate first.
    return kSites[size_t(id)];
}

const Site *siteAtPage(int pageIndex)
{
    // The search is a linear scan over the seven rows. pageIndex is id + 1, so page 0, the
    // synthesis page, matches no row and gives nullptr.
    for (const Site &site : kSites) {
        if (site.pageIndex() == pageIndex)
            return &site;
    }
    return nullptr;
}

SitePage *makePage(const Site &site, const PageContext &context, QWidget *parent)
{
    // The page is built through the row's factory, for example make<SkinPage> for Skin.
    SitePage *page = site.makePage(context, parent);
    // The object name comes from the table, for example "ZAL1" for the prostate page and
    // "TabSheet1" for the skin page.
    page->setObjectName(QString::fromLatin1(site.pageName));
    return page;
}

bool appliesTo(const Site &site, bool woman)
{
    // Whether a site applies to a woman or a man is decided by the site table in questiontable,
    // not here.
    return questiontable::appliesTo(site.id, woman);
}

} // namespace zal::pages
