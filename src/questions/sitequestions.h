// SPDX-License-Identifier: GPL-3.0-or-later
// A site's questions on one form, written once for every site: the controls built from the
// form's placement table and the site's question table, the answers read and written through the
// table, and the reset. Each site's class adds its follow-up handlers.
#pragma once

#include "questions/placement.h"
#include "questiontable/sitetables.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

namespace zal::questions {

// What a page or a dialog asks of its site's questions, whatever the site.
class SiteQuestions : public QObject {
    Q_OBJECT
public:
    const FormControls &controls() const { return m_controls; }
    // The questions the form placed, in their table's order.
    QList<QWidget *> questionControls() const { return m_controls.inOrder(m_names); }
    // Every answer back to its initial value.
    virtual void reset() = 0;
    // The follow-ups of the check box `box` that the form holds, open while it is ticked, greyed
    // out (their answers kept) while it is not: the question table says which they are.
    void openFollowUps(const char *box) const;
    // The questions the form holds that the patient's sex or age opens, as the question table's
    // gate rows say (a frame's row stands for the questions it holds, the frame itself is left
    // alone): open for a patient of that sex and age, greyed out (their answers kept) for
    // another. What is not known (no sex, no age) opens them. The other questions are left as
    // they are, those a ticked box opens included (see openFollowUps).
    void openFor(std::optional<bool> woman, std::optional<int> age) const;
    // The same questions greyed out, as a page holds them until it knows its patient.
    void closeGates() const;

protected:
    SiteQuestions(QWidget *form, const toolkit::ControlBuilder &build,
        std::span<const QuestionText> texts, std::span<const Placement> placements);

    const FormControls m_controls;

private:
    std::vector<const char *> m_names;
};

template <typename A> class Questions : public SiteQuestions {
public:
    using Answers = A;
    using Question = questiontable::Question<Answers>;

    static std::span<const Question> table() { return questiontable::questionsOf<Answers>(); }

    // Builds the questions on `form` as `placements` says, answered as `initial` holds them (the
    // answers a reset returns to).
    Questions(QWidget *form, const toolkit::ControlBuilder &build,
        std::span<const Placement> placements, const Answers &initial = {})
        : SiteQuestions(form, build, texts(), placements)
        , m_initial(initial)
    {
        writeAnswersOnChange();
        setAnswers(initial);
    }

    // The answers the controls have written as they changed (those of the questions the form did
    // not place keep their default); nothing reads the controls back.
    Answers answers() const { return *m_answers; }
    // From now on the answers live in `kept` (the site's, in the assessment the window shows):
    // every change of a control writes them there.
    void keepAnswersIn(Answers &kept)
    {
        m_answers = &kept;
        followControls();
    }
    // Runs `changed` after each change of the kept answers.
    void onAnswersChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    // Ticks and selects as `answers` holds them, in the table's order, so that a question's
    // handler runs before the follow-up questions it opens are answered. An age box shows the
    // age, never an answer: it is left alone.
    void setAnswers(const Answers &answers)
    {
        for (const Question &question : table()) {
            if (QWidget *control = m_controls.find(question.name))
                write(question, *control, answers);
        }
    }

    // Every question as built, its mirrors included.
    void clear() { setAnswers(m_initial); }

    // A mirror keeps what it mirrors: it follows its question's handler, not the reset.
    void reset() override
    {
        for (const Question &question : table()) {
            QWidget *control = m_controls.find(question.name);
            if (control && question.kind != questiontable::QuestionKind::Mirror)
                write(question, *control, m_initial);
        }
    }

protected:
    // The answers written from the controls: every control's, then what a site adds beside them
    // (addToAnswers). A site whose answers follow more than its controls runs it when that changes.
    void followControls()
    {
        Answers answers {};
        for (const Question &question : table()) {
            if (QWidget *control = m_controls.find(question.name))
                read(question, *control, answers);
        }
        addToAnswers(answers);
        *m_answers = answers;
        if (m_changed)
            m_changed();
    }
    virtual void addToAnswers(Answers &) const { }

private:
    // Each change of a control, by the user or by code, is written into the answers once its
    // handlers have run (they are connected first, when the control is made).
    void writeAnswersOnChange()
    {
        using questiontable::QuestionKind;
        for (const Question &question : table()) {
            QWidget *control = m_controls.find(question.name);
            if (!control)
                continue;
            if (question.kind == QuestionKind::RadioGroup)
                connect(static_cast<toolkit::TRadioGroup *>(control),
                    &toolkit::TRadioGroup::itemIndexChanged, this, [this] { followControls(); });
            else
                connect(static_cast<QAbstractButton *>(control), &QAbstractButton::toggled, this,
                    [this] { followControls(); });
        }
    }

    static std::vector<QuestionText> texts()
    {
        std::vector<QuestionText> texts;
        for (const Question &question : table())
            texts.push_back({ question.name, question.caption, question.kind, question.items,
                question.columns });
        return texts;
    }

    static void read(const Question &question, QWidget &control, Answers &answers)
    {
        using questiontable::QuestionKind;
        switch (question.kind) {
        case QuestionKind::RadioGroup:
            *question.field.index(answers)
                = static_cast<toolkit::TRadioGroup &>(control).itemIndex();
            break;
        case QuestionKind::RadioButton:
            if (static_cast<toolkit::TRadioButton &>(control).isChecked())
                *question.field.flag(answers) = question.buttonValue;
            break;
        case QuestionKind::CheckBox:
        case QuestionKind::AgeBox:
        case QuestionKind::Mirror:
            *question.field.flag(answers) = static_cast<toolkit::TCheckBox &>(control).isChecked();
            break;
        }
    }

    static void write(const Question &question, QWidget &control, const Answers &answers)
    {
        using questiontable::QuestionKind;
        switch (question.kind) {
        case QuestionKind::RadioGroup:
            static_cast<toolkit::TRadioGroup &>(control).setItemIndex(
                questiontable::indexOf(question, answers));
            break;
        case QuestionKind::RadioButton:
            static_cast<toolkit::TRadioButton &>(control).setCheckedState(
                questiontable::flagOf(question, answers));
            break;
        case QuestionKind::CheckBox:
        case QuestionKind::Mirror:
            static_cast<toolkit::TCheckBox &>(control).setChecked(
                questiontable::flagOf(question, answers));
            break;
        case QuestionKind::AgeBox:
            break;
        }
    }

    Answers m_initial;
    Answers m_ownAnswers; // until the answers are kept elsewhere (keepAnswersIn)
    Answers *m_answers = &m_ownAnswers;
    std::function<void()> m_changed;
};

// The sites whose questions have no follow-up of their own.
using ProstateQuestions = Questions<rules::ProstateAnswers>;
using MelanomaQuestions = Questions<rules::MelanomaAnswers>;
using ColorectalQuestions = Questions<rules::ColorectalAnswers>;

} // namespace zal::questions
