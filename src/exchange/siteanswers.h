// SPDX-License-Identifier: GPL-3.0-or-later
// Each site with its answers and its question table, for code written once over every site: the
// questionnaire writes every table, the bundle reader fills every site's answers through it.
#pragma once

#include "exchange/exchange.h"
#include "questiontable/sites.h"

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

// The rules' default answers of `site`, the alternative of SiteAnswers that matches it.
inline SiteAnswers defaultAnswers(Site site)
{
    return questiontable::initialAnswers(site);
}

using questiontable::withTable;

inline QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace zal::exchange
