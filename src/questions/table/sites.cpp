// SPDX-License-Identifier: GPL-3.0-or-later
#include "questiontable/sites.h"

#include "rules/agegates.h"

#include <array>

namespace zal::questiontable {

namespace {

using enum SiteId;
using enum SiteSex;

// clang-format off
constexpr std::array<SiteInfo, kSiteCount> kSites = {{
    // id        sex    key           title
    {Prostate,   Man,   "prostate",   "Cancer de la Prostate"},
    {Skin,       Both,  "skin",       "Epithéliomas"},
    {Melanoma,   Both,  "melanoma",   "Mélanomes"},
    {Mouth,      Both,  "mouth",      "Cancer de la bouche et Oropharynx"},
    {Colorectal, Both,  "colorectal", "Cancer Colo-Rectal"},
    {Cervix,     Woman, "cervix",     "Cancer Col utérin"},
    {Breast,     Woman, "breast",     "Cancer Sein"},
}};
// clang-format on

using rules::RiskGroup;

// Sites with no age condition of their own show "A déterminer" until evaluated.
template <typename Answers> DefaultVerdict defaultOf(const Answers &, int)
{
    return { RiskGroup::ToBeDetermined, {} };
}

// The refresh evaluates the prostate, then shows "Non concerné" up to 50 and "A déterminer" past
// it over that evaluation: its strategy lines stay.
DefaultVerdict defaultOf(const rules::ProstateAnswers &answers, int age)
{
    rules::ProstateAnswers atAge = answers;
    atAge.ageAtMost50 = !rules::age::prostateOver50(age);
    return { atAge.ageAtMost50 ? RiskGroup::NotConcerned : RiskGroup::ToBeDetermined,
        rules::prostate(atAge).advice };
}

DefaultVerdict defaultOf(const rules::SkinAnswers &, int age)
{
    return { rules::age::skinBoxTicked(age) ? RiskGroup::ToBeDetermined : RiskGroup::NotConcerned,
        {} };
}

DefaultVerdict defaultOf(const rules::MouthAnswers &, int age)
{
    return { rules::age::mouthBoxTicked(age) ? RiskGroup::ToBeDetermined : RiskGroup::NotConcerned,
        {} };
}

DefaultVerdict defaultOf(const rules::BreastAnswers &, int age)
{
    using rules::age::BreastNotConcerned;
    if (rules::age::breastNotConcerned(BreastNotConcerned::ProfileRefresh, age))
        return { RiskGroup::NotConcerned, { rules::kNoScreening } };
    return { RiskGroup::ToBeDetermined, {} };
}

} // namespace

std::span<const SiteInfo> siteTable()
{
    return kSites;
}

const SiteInfo &siteInfo(SiteId id)
{
    return kSites[std::size_t(id)];
}

bool appliesTo(SiteId id, bool woman)
{
    switch (siteInfo(id).sex) {
    case SiteSex::Both:
        return true;
    case SiteSex::Man:
        return !woman;
    case SiteSex::Woman:
        return woman;
    }
    return false;
}

std::optional<SiteId> siteOfKey(std::string_view key)
{
    for (const SiteInfo &site : kSites) {
        if (key == site.key)
            return site.id;
    }
    return std::nullopt;
}

std::optional<SiteId> siteOfTitle(std::string_view title)
{
    for (const SiteInfo &site : kSites) {
        if (title == site.title)
            return site.id;
    }
    return std::nullopt;
}

DefaultVerdict defaultVerdictOf(const SiteAnswers &answers, int age)
{
    return std::visit([age](const auto &held) { return defaultOf(held, age); }, answers);
}

} // namespace zal::questiontable
