// SPDX-License-Identifier: GPL-3.0-or-later
// A site's questions as one table: one row per question, in the order the record lists them, each
// with the name its controls bear on every form, its caption, its items for a radio group, and
// the field of the site's answers it fills. The forms build their controls from the table, the
// record and the exports read it, and a file's answers are read back through it. No Qt here.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace zal::questiontable {

enum class QuestionKind {
    CheckBox, // a ticked or unticked answer
    RadioGroup, // one item of several, or none (-1)
    RadioButton, // one of a pair of lone radio buttons over one yes-or-no field
    AgeBox, // a check box that shows an age condition: read into the answers, never written
    Mirror, // a hidden check box that keeps another answer for the rule: read and written, never
            // reset, and no question of the record
};

// Where a question's answer goes in the answers of its site: a yes-or-no field (check boxes,
// radio buttons, age boxes) or an item index (radio groups).
template <typename Answers> struct Field {
    bool *(*flag)(Answers &) = nullptr;
    int *(*index)(Answers &) = nullptr;
};

namespace detail {
template <typename> struct MemberOf;
template <typename A, typename T> struct MemberOf<T A::*> {
    using Answers = A;
    using Type = T;
};
} // namespace detail

// The field `Member` (a bool or int member of the answers) as a question's field.
template <auto Member> constexpr auto field()
{
    using Answers = typename detail::MemberOf<decltype(Member)>::Answers;
    using Type = typename detail::MemberOf<decltype(Member)>::Type;
    Field<Answers> result;
    if constexpr (std::is_same_v<Type, bool>)
        result.flag = [](Answers &answers) { return &(answers.*Member); };
    else
        result.index = [](Answers &answers) { return &(answers.*Member); };
    return result;
}

// Element `I` of the array of booleans `Member` (the factor boxes of a site).
template <auto Member, std::size_t I> constexpr auto element()
{
    using Answers = typename detail::MemberOf<decltype(Member)>::Answers;
    Field<Answers> result;
    result.flag = [](Answers &answers) { return &(answers.*Member)[I]; };
    return result;
}

template <typename Answers> struct Question {
    const char *name; // the controls' objectName on every form
    const char *caption; // UTF-8, from the rules' captions
    QuestionKind kind;
    Field<Answers> field;
    std::span<const char *const> items = {}; // radio groups
    int columns = 1; // radio groups
    bool buttonValue = true; // radio buttons: checked when the field holds this value
};

// One question of a record and its answer as the form shows it.
struct AnswerRow {
    enum class Kind { Boolean, Choice };
    const char *name;
    const char *caption; // UTF-8
    Kind kind;
    bool checked = false; // Boolean
    int index = -1; // Choice: -1 = unanswered
    const char *display = ""; // Choice: the chosen item's caption, "" when unanswered
};

template <typename Answers> bool flagOf(const Question<Answers> &question, const Answers &answers)
{
    Answers copy = answers;
    const bool value = *question.field.flag(copy);
    return question.kind == QuestionKind::RadioButton ? value == question.buttonValue : value;
}

template <typename Answers> int indexOf(const Question<Answers> &question, const Answers &answers)
{
    Answers copy = answers;
    return *question.field.index(copy);
}

// Every question of `table` with its answer in `answers`, in the table's order.
template <typename Answers>
std::vector<AnswerRow> answerRows(std::span<const Question<Answers>> table, const Answers &answers)
{
    std::vector<AnswerRow> rows;
    rows.reserve(table.size());
    for (const Question<Answers> &question : table) {
        if (question.kind == QuestionKind::Mirror)
            continue;
        if (question.kind == QuestionKind::RadioGroup) {
            const int index = indexOf(question, answers);
            const bool shown = index >= 0 && std::size_t(index) < question.items.size();
            rows.push_back({ question.name, question.caption, AnswerRow::Kind::Choice, false,
                shown ? index : -1, shown ? question.items[std::size_t(index)] : "" });
        } else {
            rows.push_back({ question.name, question.caption, AnswerRow::Kind::Boolean,
                flagOf(question, answers) });
        }
    }
    return rows;
}

} // namespace zal::questiontable
