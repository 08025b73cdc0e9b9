// SPDX-License-Identifier: GPL-3.0-or-later
// The seven sites' widgets: each one's page and tab and its synthesis row, beside the site table
// (questiontable/sites.h) that says its key, title and patients. Every part of the window that
// walks the sites (the profile refresh, the synthesis, the resets, the reports) reads this table.
#pragma once

#include "pages/sitepage.h"
#include "questiontable/sites.h"

#include <span>

namespace zal::pages {

using questiontable::SiteId;
using questiontable::SiteSex;

// The table lists the sites in SiteId order, which is also their tab order after the synthesis.
struct Site {
    SiteId id;
    const char *pageName; // the page's objectName
    const char *tabCaption; // UTF-8, with its mnemonic
    const char *buttonName; // the synthesis button that opens the page
    const char *buttonCaption; // UTF-8, "&&" for an ampersand
    const char *mirrorName; // the synthesis field that shows its verdict
    int synthesisRowTop; // the synthesis row's top, in pixels
    bool hasReset; // the prostate's page has none
    SitePage *(*makePage)(const PageContext &context, QWidget *parent);

    const char *key() const { return questiontable::siteInfo(id).key; }
    SiteSex sex() const { return questiontable::siteInfo(id).sex; }
    // Its page's index in the main window's tab control; the synthesis page is 0.
    constexpr int pageIndex() const { return int(id) + 1; }
};

// The sites in tab order.
std::span<const Site> sites();
const Site &site(SiteId id);
// The site shown on a page of the tab control; nullptr for the synthesis page.
const Site *siteAtPage(int pageIndex);
// The site's page, named as the table says.
SitePage *makePage(const Site &site, const PageContext &context, QWidget *parent);
bool appliesTo(const Site &site, bool woman);
using questiontable::kSiteCount;

} // namespace zal::pages
