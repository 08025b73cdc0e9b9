// The frame every site page shares: title, risk panel, advice memo and the factor header, plus
// small builders that place the page's controls at their fixed positions.
#pragma once

#include "rules/captions.h"
#include "rules/evaluation.h"
#include "toolkit/controls.h"
#include "toolkit/spinedit.h"

#include <QGroupBox>
#include <QWidget>
#include <array>
#include <functional>

namespace zal::pages {

using toolkit::TCheckBox;
using toolkit::TMemo;
using toolkit::TPanel;
using toolkit::TRadioButton;
using toolkit::TRadioGroup;

QFont arialFont(int pixelSize, bool bold = false);
QString toQString(const std::string &text);
QStringList toQStringList(const std::vector<std::string> &lines);

// The questions' words are shared with the decisions and the questionnaires.
namespace captions = rules::captions;

inline QString caption(const char *text)
{
    return QString::fromUtf8(text);
}

template <std::size_t N> QStringList captionList(const std::array<const char *, N> &items)
{
    QStringList list;
    list.reserve(qsizetype(N));
    for (const char *item : items)
        list.append(caption(item));
    return list;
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

// What a page needs from the patient header and the synthesis page.
struct PageContext {
    const toolkit::TSpinEdit *age = nullptr; // p_age
    std::function<void()> maj; // the synthesis refresh
};

class SitePage : public QWidget {
    Q_OBJECT
public:
    SitePage(const PageContext &context, QWidget *parent);

    TPanel *titlePanel() const { return m_title; }
    TPanel *riskPanel() const { return m_risk; }
    TMemo *adviceMemo() const { return m_advice; }
    QString verdict() const { return m_risk->caption(); }

    // Writes a decided verdict and its advice lines (no synthesis refresh).
    void showEvaluation(const rules::Evaluation &evaluation);
    // Writes a verdict that no evaluation decided (the refresh's and the resets' defaults).
    void setDefaultVerdict(const QString &verdict);
    // "Décidé par : ..." for the verdict on show, or "Pas encore évalué".
    QString decisionNote() const { return m_decisionNote; }

    // The site's answers back to their initial values, the verdict "A déterminer", memo cleared.
    virtual void resetAnswers() { }
    void resetPanel();

signals:
    void decisionNoteChanged();

protected:
    void buildFrame(const SiteFrameLayout &layout);
    int ageValue() const { return m_context.age->value(); }
    QString ageText() const { return m_context.age->text(); }
    void runMaj() const;

    // Builders: each control is named, captioned and placed as the page lays it out.
    TCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, QRect place);
    QGroupBox *groupBox(QWidget *parent, const char *name, const QString &caption, QRect place);
    TRadioGroup *radioGroup(QWidget *parent, const char *name, const QString &caption,
        const QStringList &items, QRect place, int columns = 1);
    QLabel *reminderLabel(QWidget *parent, const char *name, const QString &text, QRect place);

    PageContext m_context;

private:
    void setDecisionNote(const QString &note);

    TPanel *m_title = nullptr;
    TPanel *m_risk = nullptr;
    TMemo *m_advice = nullptr;
    TPanel *m_header = nullptr;
    QString m_decisionNote;
};

} // namespace zal::pages
