// SPDX-License-Identifier: GPL-3.0-or-later
#include "questions/sitequestions.h"

#include "questiontable/layout.h"

#include <algorithm>

namespace zal::questions {

namespace {

namespace layout = questiontable::layout;
using Kind = layout::Gate::Kind;

bool bySexOrAge(const layout::Gate &gate)
{
    return gate.kind == Kind::AgeOver || gate.kind == Kind::Woman || gate.kind == Kind::Man;
}

// The frame that holds the question `name`, whichever site's: the table's names are unique.
const layout::Frame *frameHolding(std::string_view name)
{
    for (const layout::Frame &frame : layout::frames()) {
        if (std::ranges::any_of(frame.questions, [&](const char *held) { return name == held; }))
            return &frame;
    }
    return nullptr;
}

// The sex and age gates that open the question `name`: its own row's and its frame's. None for a
// question a ticked box opens: its box decides.
std::vector<layout::Gate> sexAndAgeGatesOf(const char *name)
{
    const layout::Gate own = layout::gateOf(name);
    if (own.kind == Kind::Ticked)
        return {};
    std::vector<layout::Gate> gates;
    if (bySexOrAge(own))
        gates.push_back(own);
    if (const layout::Frame *frame = frameHolding(name)) {
        if (const layout::Gate held = layout::gateOf(frame->name); bySexOrAge(held))
            gates.push_back(held);
    }
    return gates;
}

// Opens each question of `names` the form holds that a sex or age gate opens, where `opens` opens
// every one of its gates, and greys it out where it does not.
template <typename Opens>
void applySexAndAgeGates(
    const FormControls &controls, const std::vector<const char *> &names, Opens opens)
{
    for (const char *name : names) {
        QWidget *question = controls.find(name);
        const std::vector<layout::Gate> gates = sexAndAgeGatesOf(name);
        if (question && !gates.empty())
            question->setEnabled(std::ranges::all_of(gates, opens));
    }
}

} // namespace

SiteQuestions::SiteQuestions(QWidget *form, const toolkit::ControlBuilder &build,
    std::span<const QuestionText> texts, std::span<const Placement> placements)
    : QObject(form)
    , m_controls(form, build, texts, placements)
{
    for (const QuestionText &text : texts) {
        if (text.kind != questiontable::QuestionKind::Mirror)
            m_names.push_back(text.name);
    }
}

void SiteQuestions::openFollowUps(const char *box) const
{
    const bool ticked = m_controls.checkBox(box)->isChecked();
    for (const char *name : layout::followUpsOf(box)) {
        if (QWidget *followUp = m_controls.find(name))
            followUp->setEnabled(ticked);
    }
}

void SiteQuestions::openFor(std::optional<bool> woman, std::optional<int> age) const
{
    applySexAndAgeGates(m_controls, m_names,
        [&](const layout::Gate &gate) { return layout::opens(gate, woman, age); });
}

void SiteQuestions::closeGates() const
{
    applySexAndAgeGates(m_controls, m_names, [](const layout::Gate &) { return false; });
}

} // namespace zal::questions
