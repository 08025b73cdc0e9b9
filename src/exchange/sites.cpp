// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/siteanswers.h"

#include <array>

namespace zal::exchange {

namespace {

enum class Sex { Both, Man, Woman };

struct SiteRow {
    Site site;
    const char *key;
    const char *title; // UTF-8, the page's title panel
    Sex sex;
};

// The keys and titles the FHIR export writes for each site page.
// clang-format off
constexpr std::array<SiteRow, kSiteCount> kSites = {{
    {Site::Prostate,   "prostate",   "Cancer de la Prostate",             Sex::Man},
    {Site::Skin,       "skin",       "Epithéliomas",                      Sex::Both},
    {Site::Melanoma,   "melanoma",   "Mélanomes",                         Sex::Both},
    {Site::Mouth,      "mouth",      "Cancer de la bouche et Oropharynx", Sex::Both},
    {Site::Colorectal, "colorectal", "Cancer Colo-Rectal",                Sex::Both},
    {Site::Cervix,     "cervix",     "Cancer Col utérin",                 Sex::Woman},
    {Site::Breast,     "breast",     "Cancer Sein",                       Sex::Woman},
}};
// clang-format on

constexpr std::array<Site, kSiteCount> kSiteOrder = { Site::Prostate, Site::Skin, Site::Melanoma,
    Site::Mouth, Site::Colorectal, Site::Cervix, Site::Breast };

const SiteRow &row(Site site)
{
    return kSites[std::size_t(site)];
}

} // namespace

std::span<const Site> allSites()
{
    return kSiteOrder;
}

const char *siteKey(Site site)
{
    return row(site).key;
}

QString siteTitle(Site site)
{
    return fromUtf8(row(site).title);
}

bool siteAppliesTo(Site site, bool woman)
{
    switch (row(site).sex) {
    case Sex::Both:
        return true;
    case Sex::Man:
        return !woman;
    case Sex::Woman:
        return woman;
    }
    return false;
}

std::optional<Site> siteOfKey(const QString &key)
{
    for (const SiteRow &site : kSites) {
        if (key == QLatin1String(site.key))
            return site.site;
    }
    return std::nullopt;
}

std::optional<Site> siteOfTitle(const QString &title)
{
    for (const SiteRow &site : kSites) {
        if (title == fromUtf8(site.title))
            return site.site;
    }
    return std::nullopt;
}

} // namespace zal::exchange
