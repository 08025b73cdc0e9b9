// SPDX-License-Identifier: GPL-3.0-or-later
// The seven sites, declared once, with no Qt: each one's stable key, the title of its page, the
// patients it applies to, its answers and question table, its rule, and the verdict its page shows
// before anything decided it. The pages, the exchange with record systems, the model of an
// assessment and the exports all read this table.
#pragma once

#include "questiontable/sitetables.h"
#include "rules/evaluation.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zal::questiontable {

// The sites in tab order.
enum class SiteId { Prostate, Skin, Melanoma, Mouth, Colorectal, Cervix, Breast };
inline constexpr int kSiteCount = 7;

// Which patients a site applies to.
enum class SiteSex { Both, Man, Woman };

struct SiteInfo {
    SiteId id;
    SiteSex sex;
    const char *key; // stable, for files: "prostate", "skin", ...
    const char *title; // UTF-8, the page's title panel: "Cancer de la Prostate"
};

std::span<const SiteInfo> siteTable();
const SiteInfo &siteInfo(SiteId id);
bool appliesTo(SiteId id, bool woman);
std::optional<SiteId> siteOfKey(std::string_view key);
std::optional<SiteId> siteOfTitle(std::string_view title);

// One site's answers, the alternative matching SiteId's order.
using SiteAnswers = std::variant<rules::ProstateAnswers, rules::SkinAnswers, rules::MelanomaAnswers,
    rules::MouthAnswers, rules::ColorectalAnswers, rules::CervixAnswers, rules::BreastAnswers>;

namespace detail {
template <std::size_t I = 0> SiteAnswers initialAnswersAt(std::size_t index)
{
    if constexpr (I + 1 < std::variant_size_v<SiteAnswers>) {
        if (index != I)
            return initialAnswersAt<I + 1>(index);
    }
    return SiteAnswers(std::in_place_index<I>);
}
} // namespace detail

// The site whose answers these are.
inline SiteId siteOf(const SiteAnswers &answers)
{
    return SiteId(answers.index());
}

// The rules' initial answers of a site, as the alternative of SiteAnswers that matches it.
inline SiteAnswers initialAnswers(SiteId id)
{
    return detail::initialAnswersAt(std::size_t(id));
}

// The one place that goes from a site to its answers' type: calls `visit(answers, table)` with
// the answers held and the question table of their site.
template <typename Visitor> decltype(auto) withTable(SiteAnswers &answers, Visitor &&visit)
{
    return std::visit(
        [&](auto &held) {
            using Answers = std::decay_t<decltype(held)>;
            return visit(held, questionsOf<Answers>());
        },
        answers);
}
template <typename Visitor> decltype(auto) withTable(const SiteAnswers &answers, Visitor &&visit)
{
    return std::visit(
        [&](const auto &held) {
            using Answers = std::decay_t<decltype(held)>;
            return visit(held, questionsOf<Answers>());
        },
        answers);
}

// The age field's value as the window starts, at which its first profile refresh runs.
inline constexpr int kStartingAge = 50;

// A verdict no evaluation decided: the risk group (its text is rules::defaultVerdict) and the
// strategy lines.
struct DefaultVerdict {
    rules::RiskGroup group;
    std::vector<std::string> strategy;
};

// What the profile refresh at `age` writes over the verdict a page shows (`shown`, evaluated or
// not; none before the first refresh): nothing where the page keeps its verdict, else the
// default's group, and the strategy lines that replace the memo's (none where the memo keeps its
// lines). `answers` are the page's: the prostate shows the lines of its evaluation at that age.
//   - prostate: always "Non concerné" up to 50, "A déterminer" past it, over its evaluation;
//   - mouth: "Non concerné" up to 50; past it, "A déterminer" over "Non concerné" or nothing;
//   - breast: "Non concerné" and "Pas de dépistage proposé" under 25; else "A déterminer" over
//     nothing;
//   - skin: over nothing, "Non concerné" up to 40 and "A déterminer" past it;
//   - the others: "A déterminer" over nothing.
struct RefreshedVerdict {
    rules::RiskGroup group;
    std::optional<std::vector<std::string>> strategy;
};
std::optional<RefreshedVerdict> refreshedVerdictOf(
    const SiteAnswers &answers, int age, std::optional<rules::RiskGroup> shown);

// What a site not evaluated shows once the patient's header is typed into a window as it starts
// (its first refresh at 50, then the patient's age): the verdict a record gives such a site,
// whatever the session showed.
DefaultVerdict defaultVerdictOf(const SiteAnswers &answers, int age);

} // namespace zal::questiontable
