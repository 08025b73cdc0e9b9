// SPDX-License-Identifier: GPL-3.0-or-later
// The sites as the exports name them: the site table's keys and titles.
#include "exchange/siteanswers.h"

#include <array>

namespace zal::exchange {

namespace {
constexpr std::array<Site, kSiteCount> kSiteOrder = { Site::Prostate, Site::Skin, Site::Melanoma,
    Site::Mouth, Site::Colorectal, Site::Cervix, Site::Breast };
} // namespace

std::span<const Site> allSites()
{
    return kSiteOrder;
}

const char *siteKey(Site site)
{
    return questiontable::siteInfo(site).key;
}

QString siteTitle(Site site)
{
    return fromUtf8(questiontable::siteInfo(site).title);
}

bool siteAppliesTo(Site site, bool woman)
{
    return questiontable::appliesTo(site, woman);
}

std::optional<Site> siteOfKey(const QString &key)
{
    return questiontable::siteOfKey(key.toStdString());
}

std::optional<Site> siteOfTitle(const QString &title)
{
    return questiontable::siteOfTitle(title.toStdString());
}

} // namespace zal::exchange
