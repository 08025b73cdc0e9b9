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

using Refreshed = std::optional<RefreshedVerdict>;
using Shown = std::optional<RiskGroup>;

// Sites with no age condition of their own show "A déterminer" until evaluated.
template <typename Answers> Refreshed refreshedOf(const Answers &, int, Shown shown)
{
    // A verdict already shown is kept; only before the first refresh is "A déterminer" written,
    // and with no lines, so the memo keeps its own.
    if (shown)
        return std::nullopt;
    return RefreshedVerdict { RiskGroup::ToBeDetermined, std::nullopt };
}

// The refresh evaluates the prostate, then shows "Non concerné" up to 50 and "A déterminer" past
// it over that evaluation: the strategy lines are the evaluation's.
Refreshed refreshedOf(const rules::ProstateAnswers &answers, int age, Shown)
{
    // Works on a copy whose age pair is set from `age`, so the lines are the rule's at that age
    // whatever the page's buttons hold; the shown verdict is ignored and a result is always
    // returned.
    rules::ProstateAnswers atAge = answers;
    atAge.ageAtMost50 = !rules::age::prostateOver50(age);
    return RefreshedVerdict { atAge.ageAtMost50 ? RiskGroup::NotConcerned
                                                : RiskGroup::ToBeDetermined,
        rules::prostate(atAge).advice };
}

Refreshed refreshedOf(const rules::SkinAnswers &, int age, Shown shown)
{
    if (shown)
        return std::nullopt;
    return RefreshedVerdict { rules::age::skinBoxTicked(age) ? RiskGroup::ToBeDetermined
                                                             : RiskGroup::NotConcerned,
        std::nullopt };
}

// Up to 50 "Non concerné" whatever was shown, the memo kept; past 50 a "Non concerné" left from a
// younger age gives way.
Refreshed refreshedOf(const rules::MouthAnswers &, int age, Shown shown)
{
    // When not past the mouth age, any shown verdict is overwritten, and the absent strategy
    // leaves the memo's lines in place.
    if (!rules::age::mouthBoxTicked(age))
        return RefreshedVerdict { RiskGroup::NotConcerned, std::nullopt };
    if (!shown || *shown == RiskGroup::NotConcerned)
        return RefreshedVerdict { RiskGroup::ToBeDetermined, std::nullopt };
    // An evaluated group other than "Non concerné" stays on the page.
    return std::nullopt;
}

Refreshed refreshedOf(const rules::BreastAnswers &, int age, Shown shown)
{
    using rules::age::BreastNotConcerned;
    // Under this condition every shown verdict gives way, and the strategy becomes the single
    // no-screening line.
    if (rules::age::breastNotConcerned(BreastNotConcerned::ProfileRefresh, age))
        return RefreshedVerdict { RiskGroup::NotConcerned,
            std::vector<std::string> { rules::kNoScreening } };
    if (shown)
        return std::nullopt;
    return RefreshedVerdict { RiskGroup::ToBeDetermined, std::nullopt };
}

} // namespace

std::span<const SiteInfo> siteTable()
{
    return kSites;
}

const SiteInfo &siteInfo(SiteId id)
{
    // Indexing by the enum's value relies on kSites listing the sites in SiteId order.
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
        // Keys are compared exactly: siteOfKey("skin") gives Skin, and a key that differs in case
        // gives nullopt.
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

std::optional<RefreshedVerdict> refreshedVerdictOf(
    const SiteAnswers &answers, int age, std::optional<RiskGroup> shown)
{
    // Overload resolution picks the prostate, skin, mouth or breast overload for those answers,
    // and the template for melanoma, colorectal and cervix.
    return std::visit([&](const auto &held) { return refreshedOf(held, age, shown); }, answers);
}

DefaultVerdict defaultVerdictOf(const SiteAnswers &answers, int age)
{
    DefaultVerdict shown { RiskGroup::ToBeDetermined, {} };
    std::optional<RiskGroup> group;
    // Replays a window's two refreshes, first at kStartingAge and then at `age`, each seeing the
    // group the previous one wrote. For melanoma the first writes "A déterminer" and the second,
    // seeing it, writes nothing, so no strategy lines result.
    for (const int refreshedAt : { kStartingAge, age }) {
        std::optional<RefreshedVerdict> refreshed = refreshedVerdictOf(answers, refreshedAt, group);
        if (!refreshed)
            continue;
        group = shown.group = refreshed->group;
        // Lines are replaced only when a refresh brings them, so an absent strategy keeps the
        // lines of the earlier step.
        if (refreshed->strategy)
            shown.strategy = std::move(*refreshed->strategy);
    }
    return shown;
}

} // namespace zal::questiontable
