// SPDX-License-Identifier: GPL-3.0-or-later
// How the pages lay their questions out, written once for every form and every file: the frames
// that name a run of questions, what opens a site, a frame or a question (the sex, the age, a box
// that is ticked), the age boxes, which follow the age and are never asked, and the answers the
// forms keep beside the questions. The pages and dialogs, the Questionnaire a record system
// renders, the reader of its responses and the model of an assessment all apply this table. The
// thresholds come from the rules' age gates. No Qt here.
#pragma once

#include "questiontable/sites.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zal::questiontable::layout {

// What opens a site, a frame or a question on its page.
struct Gate {
    enum class Kind { Always, Man, Woman, AgeOver, Ticked };
    Kind kind = Kind::Always;
    int age = 0; // AgeOver: open strictly past this age
    const char *box = nullptr; // Ticked: the check box whose tick opens it
};

// A frame of a page (a group box with a caption) and the questions it holds, in table order.
struct Frame {
    SiteId site;
    const char *name; // the group box's objectName, the Questionnaire's linkId
    const char *caption; // UTF-8
    std::span<const char *const> questions;
};

// An age box: ticked when the age is past its threshold (`over`), or when it is not (!over).
struct AgeBox {
    const char *name;
    int threshold;
    bool over;
    constexpr bool tickedAt(int age) const { return over ? age > threshold : age <= threshold; }
};

std::span<const Frame> frames();
// The frame holding the question `name` of `site`, if any; the frame named `name`.
const Frame *frameOf(SiteId site, std::string_view name);
const Frame *frameNamed(SiteId site, std::string_view name);

// What opens the site's group, and a question or a frame (by its name) within it.
Gate siteGate(SiteId site);
Gate gateOf(std::string_view name);

// Whether `gate` is open for a patient of the sex and age given; what is not known (no sex, no
// age) opens it. `ticked` says whether a box is ticked (and itself open).
bool opens(const Gate &gate, std::optional<bool> woman, std::optional<int> age,
    const std::function<bool(std::string_view)> &ticked = {});

// The questions a box opens once ticked (its follow-ups), in the table's order.
std::vector<const char *> followUpsOf(std::string_view box);

std::span<const AgeBox> ageBoxes();
std::optional<AgeBox> ageBoxNamed(std::string_view name);

// The answers as the site's page holds them for a patient of `age`: the age itself where the rule
// reads it, the age boxes (and the prostate's age pair) ticked from it, and what the forms keep
// beside the questions (the hidden smoker box mirrors the tobacco answer, the first pregnancy's age
// is open once a pregnancy is ticked).
void followAge(SiteAnswers &answers, int age);
void restoreHidden(SiteAnswers &answers);

} // namespace zal::questiontable::layout
