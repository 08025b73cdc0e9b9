// SPDX-License-Identifier: GPL-3.0-or-later
// How the pages lay their questions out, as the Questionnaire tells a forms renderer and as the
// reader takes a response back: the frames that name a run of questions, what opens a site or a
// question (the sex, the age, a box that is ticked), and the age boxes, which follow the age and
// are never asked. The thresholds come from the rules' age gates, written once there.
#pragma once

#include "exchange/exchange.h"

#include <QString>
#include <optional>
#include <span>

namespace zal::exchange::layout {

// What opens a site, a frame or a question on its page.
struct Gate {
    enum class Kind { Always, Man, Woman, AgeOver, Ticked };
    Kind kind = Kind::Always;
    int age = 0; // AgeOver: open strictly past this age
    const char *box = nullptr; // Ticked: the check box whose tick opens it
};

// A frame of a page (a group box with a caption) and the questions it holds, in table order.
struct Frame {
    Site site;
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
// The frame holding the question `linkId` of `site`, if any.
const Frame *frameOf(Site site, const QString &linkId);
const Frame *frameNamed(Site site, const QString &name);

// What opens the site's group, and a question or a frame (by its name) within it.
Gate siteGate(Site site);
Gate gateOf(const QString &name);

std::span<const AgeBox> ageBoxes();
std::optional<AgeBox> ageBoxNamed(const QString &name);

} // namespace zal::exchange::layout
