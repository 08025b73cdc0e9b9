// SPDX-License-Identifier: GPL-3.0-or-later
// The frame every questionnaire dialog shares: a fixed, centred window with no title-bar buttons
// and, at the bottom, the reset button, the way back and "Valider".
#pragma once

#include "questionnaire/quizhost.h"
#include "rules/captions.h"
#include "toolkit/builders.h"

#include <QColor>
#include <QDialog>
#include <QRect>
#include <optional>

class QFrame;
class QPushButton;

namespace zal::questionnaire {

using toolkit::TCheckBox;
using toolkit::TRadioGroup;
using toolkit::TSpeedButton;

// The questions read as on the main window's pages.
namespace captions = rules::captions;
using toolkit::caption;

// Modal results as the wizard reads them: only ResultBack sends it backwards.
enum ModalResult : int {
    ResultNone = 0,
    ResultOk = 1, // "Valider"
    ResultCancel = 2, // closed from the title bar or by the window manager
    ResultBack = 4, // "Revenir en arrière"
};

// What sets one dialog's frame apart from the others. Places are relative to the bottom panel.
struct FrameLayout {
    const char *formName; // the dialog's objectName
    const char *caption; // UTF-8
    int clientWidth;
    QColor background;
    int panelHeight;
    QRect reset;
    std::optional<QRect> back; // the first dialog has no way back
    QRect valider;
};

class QuizDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientHeight = 449;

    QuizDialog(const FrameLayout &frame, QuizHost &host, QWidget *owner);

    QFrame *bottomPanel() const { return m_bottomPanel; }

    TSpeedButton *SpeedButton2 = nullptr; // reset: never takes the focus, never closes
    QPushButton *BitBtn2 = nullptr; // back, result 4; none in the skin dialog
    QPushButton *BitBtn1 = nullptr; // "Valider", the default button

    // The dialog's own answers back to their initial values; the main window is left alone.
    virtual void SpeedButton2Click() = 0;
    // Hands the answers to the host, which writes them on its pages and evaluates, then closes.
    virtual void BitBtn1Click() = 0;

    // No control of a questionnaire cancels it: Escape and reject() do nothing.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Closed by other means than its buttons, the dialog ends with a result that moves the
    // wizard forward, and copies nothing.
    void closeEvent(QCloseEvent *event) override;

    // The patient's age, the host's (no error box: no dialog can be held open by a loop of
    // messages).
    int ageValue() const;
    bool patientIsWoman() const;
    // The answers of a site's questions on this dialog, with the questionnaire's age conditions.
    template <typename Questions>
    typename Questions::Answers questionnaireAnswers(const Questions &questions) const
    {
        typename Questions::Answers answers = questions.answers();
        rules::setQuestionnaireGate(answers, ageValue());
        return answers;
    }

    // The questions of the dialogs are in Arial 13 pixels.
    const toolkit::ControlBuilder build;

    // Ends the construction of a dialog, once its questions exist: adds the bottom panel and sets
    // the keyboard order, the questions as given (a radio group stands for its items), then the
    // back button and "Valider". The panel is built last so that it also comes last in the
    // focus chain, and the first question gets the focus when the dialog opens.
    void finishFrame(const QList<QWidget *> &keyboardOrder);

    QuizHost &m_host;

private:
    void centreOnScreen();

    FrameLayout m_frame;
    QFrame *m_bottomPanel = nullptr;
};

// A dialog over one site's questions (`Questions`, see questions/sitequestions.h): its reset, its
// answers with the questionnaire's age conditions, and "Valider", written once.
template <typename Questions> class SiteDialog : public QuizDialog {
public:
    using QuizDialog::QuizDialog;

    void SpeedButton2Click() override { m_questions->reset(); }
    void BitBtn1Click() override
    {
        m_host.applyAnswers({ answers() });
        done(ResultOk);
    }
    typename Questions::Answers answers() const { return questionnaireAnswers(*m_questions); }

protected:
    Questions *m_questions = nullptr;
};

} // namespace zal::questionnaire
