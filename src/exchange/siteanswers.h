// SPDX-License-Identifier: GPL-3.0-or-later
// Each site with its answers and its question table, for code written once over every site: the
// questionnaire writes every table, the bundle reader fills every site's answers through it.
#pragma once

#include "exchange/exchange.h"
#include "questiontable/sitetables.h"

#include <QString>
#include <optional>
#include <span>
#include <utility>

namespace zal::exchange {

// Every site, in tab order.
std::span<const Site> allSites();
// The site of a key ("prostate") or of a title ("Cancer de la Prostate"), if any.
std::optional<Site> siteOfKey(const QString &key);
std::optional<Site> siteOfTitle(const QString &title);

namespace detail {
template <std::size_t I = 0> SiteAnswers defaultAnswersAt(std::size_t index)
{
    if constexpr (I + 1 < std::variant_size_v<SiteAnswers>) {
        if (index != I)
            return defaultAnswersAt<I + 1>(index);
    }
    return SiteAnswers(std::in_place_index<I>);
}
} // namespace detail

// The rules' default answers of `site`, the alternative of SiteAnswers that matches it.
inline SiteAnswers defaultAnswers(Site site)
{
    return detail::defaultAnswersAt(std::size_t(site));
}

// Calls `visit(answers, table)` with the answers held and the question table of their site.
template <typename Visitor> decltype(auto) withTable(SiteAnswers &answers, Visitor &&visit)
{
    return std::visit(
        [&](auto &held) {
            using Answers = std::decay_t<decltype(held)>;
            return visit(held, questiontable::questionsOf<Answers>());
        },
        answers);
}

inline QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace zal::exchange
