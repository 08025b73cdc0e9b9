// SPDX-License-Identifier: GPL-3.0-or-later
// The frame every site page shares (title, risk panel, advice memo, the factor header) and the
// interface the main window drives each page through: the profile refresh, "Valider", the reset,
// and the answers in and out.
#pragma once

#include "rules/captions.h"
#include "rules/evaluation.h"
#include "toolkit/builders.h"
#include "toolkit/spinedit.h"

#include <QGroupBox>
#include <QWidget>
#include <functional>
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
using toolkit::captionList;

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

// What a page needs from the patient header and the synthesis page.
struct PageContext {
    const toolkit::TSpinEdit *age = nullptr; // p_age
    std::function<void()> maj; // the synthesis refresh
};

// The patient as the profile refresh has read the header.
struct Profile {
    int age = 50;
    bool woman = false;
};

class SitePage : public QWidget {
    Q_OBJECT
public:
    SitePage(const PageContext &context, QWidget *parent);

    TPanel *titlePanel() const { return m_title; }
    TPanel *riskPanel() const { return m_risk; }
    TMemo *adviceMemo() const { return m_advice; }
    QString title() const { return m_title->caption(); }
    QString verdict() const { return m_risk->caption(); }
    // The risk group of the verdict on show; none before the first profile refresh.
    std::optional<rules::RiskGroup> riskGroup() const { return m_group; }

    // "Valider" on this page: the site's rule over the page's answers, then the synthesis.
    virtual void evaluate() = 0;
    // The page's reset: its answers back to their initial values, "A déterminer", memo cleared.
    void reset();
    // The profile refresh, in two passes over the pages: first what the age and the sex tick,
    // open or answer on the page, then the verdict a page shows while it has none of its own.
    virtual void applyProfile(const Profile &profile);
    virtual void applyDefaultVerdict(const Profile &profile);

    // Writes a decided verdict and its advice lines (no synthesis refresh).
    void showEvaluation(const rules::Evaluation &evaluation);
    // Writes a verdict that no evaluation decided (the refresh's and the resets' defaults):
    // "Non concerné" or "A déterminer".
    void setDefaultVerdict(rules::RiskGroup group);
    // "Décidé par : ..." for the verdict on show, or "Pas encore évalué".
    QString decisionNote() const { return m_decisionNote; }
    // The answers that decided the verdict on show; empty while it is not evaluated.
    QStringList decidedBy() const { return m_decidedBy; }
    bool isEvaluated() const { return !m_decidedBy.isEmpty(); }
    // The page's questions in the order the record lists them: check boxes, radio groups and
    // lone radio buttons (a radio group is one question).
    virtual QList<QWidget *> questions() const = 0;

signals:
    void decisionNoteChanged();
    // An evaluation's verdict and advice lines have been written.
    void evaluationShown();

protected:
    virtual void resetAnswers() { }
    void resetPanel();
    void setDefaultIfNoVerdict(rules::RiskGroup group);
    void buildFrame(const SiteFrameLayout &layout);
    int ageValue() const { return m_context.age->value(); }
    QString ageText() const { return m_context.age->text(); }
    void runMaj() const;

    // The pages' questions take the page's font.
    const toolkit::ControlBuilder build;
    PageContext m_context;

private:
    void setDecisionNote(const QString &note);

    TPanel *m_title = nullptr;
    TPanel *m_risk = nullptr;
    TMemo *m_advice = nullptr;
    TPanel *m_header = nullptr;
    QString m_decisionNote;
    QStringList m_decidedBy;
    std::optional<rules::RiskGroup> m_group;
};

} // namespace zal::pages
