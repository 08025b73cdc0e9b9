// SPDX-License-Identifier: GPL-3.0-or-later
// The frame every site page shares (title, risk panel, advice memo, the factor header) and the
// interface the main window drives each page through: the profile refresh, "Valider", the reset,
// and the answers in and out.
#pragma once

#include "assessment/assessment.h"
#include "questions/sitequestions.h"
#include "questiontable/layout.h"
#include "questiontable/sites.h"
#include "rules/captions.h"
#include "rules/evaluation.h"
#include "toolkit/builders.h"

#include <QGroupBox>
#include <QWidget>
#include <optional>

namespace zal::pages {

using toolkit::TCheckBox;
using toolkit::TMemo;
using toolkit::TPanel;
using toolkit::TRadioButton;
using toolkit::TRadioGroup;

// The questions' words are shared with the decisions and the questionnaires.
namespace captions = rules::captions;
using toolkit::caption;

using questiontable::SiteId;

// A site's title, as its page's title panel shows it (UTF-8): the site table's.
inline const char *titleOf(SiteId id)
{
    return questiontable::siteInfo(id).title;
}

// Where each part of a site's frame goes on its page (left, top, width, height).
struct SiteFrameLayout {
    const char *titleName;
    const char *title;
    QRect titleRect;
    const char *riskBoxName;
    QRect riskBoxRect;
    const char *riskName;
    const char *adviceBoxName;
    QRect adviceBoxRect;
    const char *adviceName;
    const char *headerName;
    QRect headerRect;
};

// What a page needs from the patient: the model's header (none for a page made alone, as tools
// make one).
struct PageContext {
    const assessment::Header *header = nullptr;
};

// The patient as the profile refresh has read the header.
struct Profile {
    int age = 50;
    bool woman = false;
};

// One page shape for every site: the frame, and the page's side of "Valider", the reset and the
// profile refresh. What the page shows of its site's evaluation is the site's outcome in the
// window's assessment (showIn), or in the page's own until it is given one; the panels are
// written from it and read by nothing.
class SitePage : public QWidget {
    Q_OBJECT
public:
    SitePage(const PageContext &context, QWidget *parent);

    // From now on the page shows and writes the answers and the outcome of `site` (it takes over
    // its outcome; its answers are the controls' from then on, every question answered).
    void showIn(assessment::SiteState &site);
    // The site's outcome on show: none before the first profile refresh.
    const std::optional<assessment::Outcome> &outcome() const { return m_site->outcome; }

    TPanel *titlePanel() const { return m_title; }
    TPanel *riskPanel() const { return m_risk; }
    TMemo *adviceMemo() const { return m_advice; }
    // What the page shows: its title, verdict and strategy lines ("" = empty line).
    QString title() const { return m_titleText; }
    QString verdict() const;
    QStringList strategy() const;
    // The risk group of the verdict on show; none before the first profile refresh.
    std::optional<rules::RiskGroup> riskGroup() const;

    // The page's reset: its answers back to their initial values, and the outcome the model gives
    // a reset site at `age` (assessment::resetOutcome).
    void reset(std::optional<int> age);
    // The page as built: its initial answers and no verdict at all, so that the next profile
    // refresh shows the site table's default, whatever the page showed before.
    void clear();
    // The profile refresh, in two passes over the pages: first what the age and the sex tick,
    // open or answer on the page, then the verdict a page shows while it has none of its own.
    virtual void applyProfile(const Profile &profile);
    // The second pass: the model's refreshed outcome (assessment::refreshOutcome), shown.
    void applyDefaultVerdict(const Profile &profile);

    // Shows the site's outcome as the model holds it: the risk panel, the memo and the decision
    // note. Whoever changes the outcome (the model's decisions) calls it.
    void showOutcome();
    // Shows an evaluation decided elsewhere as the site's outcome.
    void showEvaluation(
        const rules::Evaluation &evaluation, rules::Method method = rules::Method::Page);
    // "Décidé par : ..." for the verdict on show, or "Pas encore évalué".
    QString decisionNote() const;
    // The answers that decided the verdict on show; empty while it is not evaluated.
    QStringList decidedBy() const;
    bool isEvaluated() const { return outcome() && outcome()->evaluated(); }
    // The evaluation on show, if any.
    std::optional<rules::Evaluation> shownEvaluation() const;
    // Whether the verdict on show is still what the way it was decided ("Valider", the
    // questionnaire) decides at `age` from the answers as they are now (a verdict no evaluation
    // decided always is): an answer changed since the last evaluation leaves the old verdict on
    // show until the next one.
    bool isVerdictCurrent(int age) const { return assessment::isVerdictCurrent(*m_site, age); }
    // The site the page shows and writes.
    assessment::SiteState &site() const { return *m_site; }
    // Every question of the page with its answer, in its question table's order.
    virtual std::vector<questiontable::AnswerRow> answerRows() const = 0;
    // The page's answers as the site's answers, and written back (the alternative of the page's
    // site).
    virtual questiontable::SiteAnswers siteAnswers() const = 0;
    virtual void setSiteAnswers(const questiontable::SiteAnswers &answers) = 0;

signals:
    void decisionNoteChanged();

protected:
    // Each change of the page's controls writes `answers` from now on.
    virtual void keepAnswersIn(questiontable::SiteAnswers &answers) = 0;
    virtual void resetAnswers() = 0;
    virtual void clearAnswers() = 0;
    void buildFrame(const SiteFrameLayout &layout);
    // The patient's age, the header's; while it is unknown (or the page has no header), the age
    // of the last profile refresh.
    int ageValue() const
    {
        return m_context.header && m_context.header->age ? *m_context.header->age : m_profileAge;
    }

    // The page's age box shows its age condition, the question table's for the box's name; its
    // click handler puts it back at once with showAgeInBox(), so that a click never changes it.
    void setAgeBox(TCheckBox *box);
    void tickAgeBox(int age);
    void showAgeInBox() { tickAgeBox(ageValue()); }
    TCheckBox *ageBox() const { return m_ageBox; }

    // The pages' questions take the page's font.
    const toolkit::ControlBuilder build;
    PageContext m_context;

private:
    // The risk panel's note follows the outcome.
    void showDecisionNote();

protected:
    // After each change of the answers: the model's outcome for them (assessment::answersChanged),
    // shown.
    void followAnswers();

private:
    TPanel *m_title = nullptr;
    TPanel *m_risk = nullptr;
    TMemo *m_advice = nullptr;
    TPanel *m_header = nullptr;
    TCheckBox *m_ageBox = nullptr;
    std::optional<questiontable::layout::AgeBox> m_ageCondition;
    QString m_titleText;
    int m_profileAge = questiontable::kStartingAge;
    assessment::SiteState m_ownSite; // until the page is shown in an assessment
    assessment::SiteState *m_site = &m_ownSite;
};

// A page over its site's questions (`Questions`, see questions/sitequestions.h): the answers in and
// out, the reset and the record rows, written once for every site.
template <typename Questions> class QuestionsPage : public SitePage {
public:
    using Answers = typename Questions::Answers;

    // The page's answers, its age boxes included; the rules' age and gate are the page's.
    Answers answers() const { return m_questions->answers(); }
    void setAnswers(const Answers &answers) { m_questions->setAnswers(answers); }
    questiontable::SiteAnswers siteAnswers() const override { return answers(); }
    void setSiteAnswers(const questiontable::SiteAnswers &answers) override
    {
        setAnswers(std::get<Answers>(answers));
    }
    std::vector<questiontable::AnswerRow> answerRows() const override
    {
        // The table's own fields are all the rows show: no age is read for them.
        const questions::Questions<Answers> &table = *m_questions;
        return questiontable::answerRows(Questions::table(), table.answers());
    }
    // The age box, then the questions the patient's sex and age open (the question table's gate
    // rows), open or greyed out for this patient.
    void applyProfile(const Profile &profile) override
    {
        SitePage::applyProfile(profile);
        m_questions->openFor(profile.woman, profile.age);
    }

protected:
    using SitePage::SitePage;

    void keepAnswersIn(questiontable::SiteAnswers &answers) override
    {
        m_questions->keepAnswersIn(std::get<Answers>(answers));
        m_questions->onAnswersChanged([this] { followAnswers(); });
    }
    void resetAnswers() override { m_questions->reset(); }
    void clearAnswers() override { m_questions->clear(); }

    // The page's questions, those the sex or the age opens greyed out until the first profile
    // refresh.
    void setQuestions(Questions *questions)
    {
        m_questions = questions;
        m_questions->closeGates();
    }

    Questions *m_questions = nullptr;
};

} // namespace zal::pages
