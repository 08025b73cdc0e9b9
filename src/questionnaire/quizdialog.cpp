// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionnaire/quizdialog.h"

#include "toolkit/glyphs.h"
#include "toolkit/spinedit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace zal::questionnaire {

// The title hint without close, minimise or maximise hints leaves a title bar with no buttons. The
// frame is copied into m_frame because finishFrame reads it later, after the subclass has built
// its questions. Only the width varies between dialogs; every dialog is kClientHeight (449) pixels
// high.
QuizDialog::QuizDialog(const FrameLayout &frame, QuizHost &host, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , build(toolkit::arialFont(13))
    , m_host(host)
    , m_frame(frame)
{
    setObjectName(QString::fromLatin1(frame.formName));
    setWindowTitle(QString::fromUtf8(frame.caption));
    setFixedSize(frame.clientWidth, kClientHeight);
    setFont(toolkit::formFont());
    // The frame's colour goes on the Window role, and autoFillBackground makes the dialog actually
    // paint it.
    QPalette background = palette();
    background.setColor(QPalette::Window, frame.background);
    setPalette(background);
    setAutoFillBackground(true);
}

// QDialog routes Escape and other cancel requests through reject(); leaving it empty means exec()
// only ends through an explicit done().
void QuizDialog::reject() { }

void QuizDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is swallowed here, before QDialog's handler would call reject().
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event); // Enter and Return press the default button
}

// A close from the window manager ends exec() with result 2. Any result other than 4 counts as
// Forward in the wizard, so this moves on without copying answers. The visibility check keeps
// done() from running on a dialog that is already hidden.
void QuizDialog::closeEvent(QCloseEvent *event)
{
    if (isVisible())
        done(ResultCancel);
    event->accept();
}

void QuizDialog::setVisible(bool visible)
{
    // The dialog is centred and the focus checked only when it goes from hidden to shown, on every
    // showing and not only the first.
    if (visible && !isVisible()) {
        centreOnScreen();
        // A dialog left by its back button opens again on its questions: Enter must not send the
        // user back a second time.
        if (BitBtn2 && focusWidget() == BitBtn2)
            BitBtn2->clearFocus();
    }
    QDialog::setVisible(visible);
}

// Moving the dialog first keeps QDialog from centring it over its owner instead.
void QuizDialog::centreOnScreen()
{
    // The owner's screen is used when there is an owner, otherwise the primary one; with no screen
    // at all the position is left as it is.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Example: on a 1920×1080 screen at the origin, the centre is (959, 539). The colorectal
    // dialog's 282×449 rect has its centre at (140, 224), so it moves to (819, 315).
    move(screen->geometry().center() - rect().center());
}

int QuizDialog::ageValue() const
{
    return m_host.patientAge();
}

bool QuizDialog::patientIsWoman() const
{
    return m_host.patientIsWoman();
}

void QuizDialog::finishFrame(const QList<QWidget *> &keyboardOrder)
{
    const FrameLayout &frame = m_frame;

    // The panel spans the full width along the bottom edge: for the colorectal dialog its top is
    // at 449 − 31 = 418.
    m_bottomPanel = new QFrame(this);
    m_bottomPanel->setObjectName(QStringLiteral("bottomPanel"));
    m_bottomPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_bottomPanel->setLineWidth(1);
    m_bottomPanel->setGeometry(
        0, kClientHeight - frame.panelHeight, frame.clientWidth, frame.panelHeight);

    SpeedButton2 = new TSpeedButton(QString(), m_bottomPanel);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setAutoRaise(false);
    SpeedButton2->setIcon(toolkit::glyphs::dustbin()); // as on the main window
    SpeedButton2->setIconSize(QSize(16, 16));
    SpeedButton2->setToolTip(
        toolkit::withShortcut(QStringLiteral("Remise à zéro"), toolkit::kResetShortcutName));
    toolkit::addButtonShortcut(this, SpeedButton2, toolkit::kResetShortcut);
    SpeedButton2->setAccessibleName(QStringLiteral("Remise à zéro"));
    SpeedButton2->setGeometry(frame.reset);
    connect(SpeedButton2, &QToolButton::clicked, this, &QuizDialog::SpeedButton2Click);

    // frame.back is empty only for the skin dialog. There BitBtn2 stays null, which is why
    // setVisible and the focus chain below test it before use.
    if (frame.back) {
        BitBtn2 = new QPushButton(m_bottomPanel);
        BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
        BitBtn2->setIcon(toolkit::glyphs::circularArrows());
        BitBtn2->setIconSize(QSize(18, 18));
        BitBtn2->setToolTip(QStringLiteral("Revenir en arrière"));
        BitBtn2->setAccessibleName(QStringLiteral("Revenir en arrière"));
        BitBtn2->setCursor(Qt::PointingHandCursor);
        BitBtn2->setAutoDefault(true); // Enter presses it while it has the focus
        BitBtn2->setGeometry(*frame.back);
        connect(BitBtn2, &QPushButton::clicked, this, [this] { done(ResultBack); });
    }

    BitBtn1 = new QPushButton(QStringLiteral("Valider"), m_bottomPanel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFont(toolkit::arialFont(16, true));
    BitBtn1->setIcon(toolkit::glyphs::checkMark());
    BitBtn1->setIconSize(QSize(16, 16));
    BitBtn1->setToolTip(QStringLiteral("Continuer"));
    BitBtn1->setCursor(Qt::PointingHandCursor);
    // As the default button, Valider takes Enter unless another auto-default button has the focus.
    // Here that is BitBtn2, which then takes Enter itself.
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(frame.valider);
    connect(BitBtn1, &QPushButton::clicked, this, &QuizDialog::BitBtn1Click);

    // The reset button is left out of the chain, so Tab never reaches it.
    QList<QWidget *> chain = keyboardOrder;
    if (BitBtn2)
        chain.append(BitBtn2);
    chain.append(BitBtn1);
    TRadioGroup::setTabOrder(chain);
}

} // namespace zal::questionnaire
