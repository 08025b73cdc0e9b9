// SPDX-License-Identifier: GPL-3.0-or-later
// The questions of the seven sites, one table each (see question.h).
#pragma once

#include "questiontable/question.h"
#include "rules/evaluation.h"

namespace zal::questiontable {

// Each of the seven returns one site's question table as a read-only span, typed by that site's
// answers struct, so one site's questions cannot stand in another site's table.
std::span<const Question<rules::ProstateAnswers>> prostateQuestions();
std::span<const Question<rules::SkinAnswers>> skinQuestions();
std::span<const Question<rules::MelanomaAnswers>> melanomaQuestions();
std::span<const Question<rules::MouthAnswers>> mouthQuestions();
std::span<const Question<rules::ColorectalAnswers>> colorectalQuestions();
std::span<const Question<rules::CervixAnswers>> cervixQuestions();
std::span<const Question<rules::BreastAnswers>> breastQuestions();

// The table of a site's answers, for code written once over every site.
template <typename Answers> std::span<const Question<Answers>> questionsOf();
// Explicit specializations of a function template are not implicitly inline, so without `inline`
// every file including this header would define them again and the link would fail. The primary
// template has no body: `questionsOf<T>()` for an answers type without a specialization here also
// fails at link time.
template <> inline std::span<const Question<rules::ProstateAnswers>> questionsOf()
{
    return prostateQuestions();
}
template <> inline std::span<const Question<rules::SkinAnswers>> questionsOf()
{
    return skinQuestions();
}
template <> inline std::span<const Question<rules::MelanomaAnswers>> questionsOf()
{
    return melanomaQuestions();
}
template <> inline std::span<const Question<rules::MouthAnswers>> questionsOf()
{
    return mouthQuestions();
}
template <> inline std::span<const Question<rules::ColorectalAnswers>> questionsOf()
{
    return colorectalQuestions();
}
template <> inline std::span<const Question<rules::CervixAnswers>> questionsOf()
{
    return cervixQuestions();
}
template <> inline std::span<const Question<rules::BreastAnswers>> questionsOf()
{
    return breastQuestions();
}

} // namespace zal::questiontable
