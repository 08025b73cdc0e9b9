// SPDX-License-Identifier: GPL-3.0-or-later
// The seven sites, declared once: where each one's page, questionnaire dialog, synthesis row and
// rule are, and which patients it applies to. Every part of the program that walks the sites (the
// profile refresh, the synthesis, the resets, the reports, the wizard) reads this table.
#pragma once

#include "pages/sitepage.h"

#include <span>

namespace zal::pages {

enum class SiteId { Prostate, Skin, Melanoma, Mouth, Colorectal, Cervix, Breast };

// Which patients a site applies to.
enum class SiteSex { Both, Man, Woman };

struct Site {
    SiteId id;
    int pageIndex; // in the main window's tab control; the synthesis page is 0
    SiteSex sex;
    const char *key; // a stable name for exports
    const char *pageName; // the page's objectName
    const char *tabCaption; // UTF-8, with its mnemonic
    const char *dialogName; // the questionnaire dialog that asks its questions; "" for none
    const char *buttonName; // the synthesis button that opens the page
    const char *buttonCaption; // UTF-8, "&&" for an ampersand
    const char *mirrorName; // the synthesis field that shows its verdict
    int synthesisRowTop; // the synthesis row's top, in pixels
    const char *ruleName; // its rule, which is also its "Valider" handler
    const char *resetName; // its page reset handler; nullptr: the page has no reset
    SitePage *(*makePage)(const PageContext &context, QWidget *parent);
};

// The sites in tab order.
std::span<const Site> sites();
const Site &site(SiteId id);
// The site shown on a page of the tab control; nullptr for the synthesis page.
const Site *siteAtPage(int pageIndex);
bool appliesTo(const Site &site, bool woman);
inline constexpr int kSiteCount = 7;

} // namespace zal::pages
