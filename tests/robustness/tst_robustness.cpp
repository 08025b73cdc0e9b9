// SPDX-License-Identifier: GPL-3.0-or-later
// Randomized user sessions on the real main window, with fixed seeds: typing and pasting into the
// age field, switching sex, clicking the active page's answers, switching pages, "Valider", the
// resets, the clipboard report and Wizard runs answered at random, back and forward. After every
// action the window must still tell the truth, as a physician would see it:
//   (a) when the age text reads as an age (18 to 120, blanks around it aside), the status bar,
//       the age boxes and the value the rules read all use that number;
//   (b) after a synthesis refresh every mirror holds its site's verdict, or nothing for a site of
//       the other sex;
//   (c) the clipboard report has one block per site of the patient's sex, with its title and
//       verdict, and those are the sites whose tabs are shown;
//   (d) no modal window is left open and no single action raised more than one error box, and
//       every error box fits the screen;
//   (e) the shown tabs are the sex's tabs, and the page on show is one of them;
//   (f) every verdict that an evaluation wrote has its strategy lines;
//   (g) every so often and at the end, the FHIR bundle the window exports, opened in a fresh
//       window and exported again, gives the same bundle (its random identifiers aside); that
//       window shows every verdict, "Décidé par" and strategy as the record says; and the same
//       bundle evaluated without a window, as "zal --evaluate" does, gives the window's compte
//       rendu text and FHIR bundle.
// Besides the header and the pages, sessions move between pages with the keyboard and the wheel,
// print to a temporary PDF, open the help and the about box, and close dialogs by the window
// manager.
//
// The normal run is short; ZAL_ROBUSTNESS_LONG=1 runs the long form (20 seeds of 1,000 actions).
// ZAL_ROBUSTNESS_SEEDS and ZAL_ROBUSTNESS_ACTIONS override either, ZAL_ROBUSTNESS_ROUND_TRIPS=N
// checks the export's round trip every N actions (25); ZAL_ROBUSTNESS_TRACE=1 prints
// every action taken. ZAL_ROBUSTNESS_REAL_BOXES=1 shows the error boxes for real (on a real
// display) and answers them as a user would.
#include "app/evaluate.h"
#include "app/mainwindowfixture.h"
#include "exchange/fhirwriter.h"
#include "questionnaire/quizdialog.h"
#include "report/compterendu.h"
#include "report/printreport.h"
#include "toolkit/convert.h"

#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <random>

using zal::questionnaire::QuizDialog;
using zal::testing::MainWindowFixture;
using namespace Qt::StringLiterals;

namespace {

const QString kRiskLine = QStringLiteral("Groupe à risque : ");

int settingOr(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

bool longForm()
{
    return qEnvironmentVariableIntValue("ZAL_ROBUSTNESS_LONG") != 0;
}

bool realBoxes()
{
    return qEnvironmentVariableIntValue("ZAL_ROBUSTNESS_REAL_BOXES") != 0;
}

// Answers the error boxes that really show, as a user would: reads them, checks that they fit
// the screen, and presses their button.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QList<zal::toolkit::MessageRecord> &messages)
        : m_messages(messages)
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || m_answered.contains(box))
                return;
            m_answered.append(box);
            m_messages.append(
                { zal::toolkit::MessageKind::Error, box->windowTitle(), box->text() });
            const QRect screen = box->screen()->availableGeometry();
            if (!screen.contains(box->frameGeometry()) && failure.isEmpty())
                failure = QStringLiteral("an error box of %1x%2 outgrows the screen")
                              .arg(box->frameGeometry().width())
                              .arg(box->frameGeometry().height());
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
        });
        m_timer.start();
    }

    QString failure;

private:
    QList<zal::toolkit::MessageRecord> &m_messages;
    QList<QPointer<QMessageBox>> m_answered;
    QTimer m_timer;
};

// The words a user may type or paste into the age field: ages on both sides of every threshold,
// out-of-range numbers, signs, blanks and texts that are no number at all.
const QStringList &ageWords()
{
    static const QStringList words = [] {
        static const char *const utf8[]
            = { "60", "61", "17", "18", "24", "25", "26", "34", "35", "36", "40", "41", "45", "46",
                  "50", "51", "120", "121", "150", "0", "-5", "+60", "abc", "6O", "٦٠", " 60",
                  "60 ", "1e2", "0x3C", "2147483648", "99999999999999999999", "-", "+", "" };
        QStringList list;
        for (const char *word : utf8)
            list.append(QString::fromUtf8(word));
        return list;
    }();
    return words;
}

// A bundle with its entries' random identifiers (the UUIDs of their fullUrls, the Patient's id)
// replaced by their rank of first appearance, so that the references between entries are still
// compared.
QString identifiersRanked(const QByteArray &bundle)
{
    static const QRegularExpression uuid(
        QStringLiteral("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"));
    const QString text = QString::fromUtf8(bundle);
    QStringList seen;
    QString ranked;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : uuid.globalMatch(text)) {
        if (!seen.contains(match.captured()))
            seen.append(match.captured());
        ranked += QStringView(text).sliced(from, match.capturedStart() - from);
        ranked += QString::number(seen.indexOf(match.captured()));
        from = match.capturedEnd();
    }
    return ranked + text.sliced(from);
}

// The first line where two texts differ, with its neighbours, for a failure message.
QString firstDifference(const QString &expected, const QString &actual)
{
    const QStringList a = expected.split(u'\n');
    const QStringList b = actual.split(u'\n');
    qsizetype line = 0;
    while (line < a.size() && line < b.size() && a.at(line) == b.at(line))
        ++line;
    return QStringLiteral("line %1: expected '%2', got '%3'")
        .arg(line + 1)
        .arg(a.value(line).trimmed(), b.value(line).trimmed());
}

// The synthesis refresh sets the tooltip of all seven mirrors in one pass; nothing else touches
// more than one mirror, so seven touched mirrors mean that the refresh ran.
class MirrorWatch : public QObject {
public:
    explicit MirrorWatch(const std::array<QLineEdit *, 7> &mirrors)
    {
        for (QLineEdit *mirror : mirrors)
            mirror->installEventFilter(this);
        m_mirrors = mirrors;
    }
    void reset() { m_touched.fill(false); }
    bool refreshRan() const
    {
        return std::all_of(
            m_touched.begin(), m_touched.end(), [](bool touched) { return touched; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange) {
            for (size_t i = 0; i < m_mirrors.size(); ++i) {
                if (watched == m_mirrors[i])
                    m_touched[i] = true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::array<QLineEdit *, 7> m_mirrors {};
    std::array<bool, 7> m_touched {};
};

// QTest knows keys for ASCII characters only; other characters come as text with no key code,
// as an input method delivers them.
void typeCharacter(QWidget *widget, QChar c)
{
    if (c.unicode() < 0x80)
        QTest::keyClick(widget, char(c.unicode()));
    else
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void clickButton(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The answer buttons of a widget a user could click now: visible, enabled, not in `exclude`.
QList<QAbstractButton *> clickableButtons(QWidget *root, const QWidget *exclude = nullptr)
{
    QList<QAbstractButton *> buttons;
    const QList<QAbstractButton *> all = root->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : all) {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        if (exclude && exclude->isAncestorOf(button))
            continue;
        buttons.append(button);
    }
    return buttons;
}

// Answers the Wizard's modal dialogs from a timer: a few random ticks, sometimes the dialog's
// reset, then "Revenir en arrière" or "Valider". After kBackCap dialogs only "Valider" is pressed,
// and forward always reaches the end, so a run always ends; kHardCap is the safety net.
class WizardAnswerer : public QObject {
public:
    static constexpr int kBackCap = 12;
    static constexpr int kHardCap = 40;

    WizardAnswerer(std::mt19937 &rng, QStringList &trace)
        : m_rng(rng)
        , m_trace(trace)
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &WizardAnswerer::answer);
    }
    void start()
    {
        m_shown = 0;
        failure.clear();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    int shown() const { return m_shown; }

    QString failure;

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_rng); }
    bool chance(int percent) { return pick(100) < percent; }

    void answer()
    {
        auto *dialog = qobject_cast<QuizDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++m_shown;
        if (m_shown > kHardCap) {
            failure = QStringLiteral("the Wizard did not end after %1 dialogs").arg(kHardCap);
            dialog->done(zal::questionnaire::ResultOk);
            return;
        }
        QStringList ticks;
        const int clicks = pick(4);
        for (int i = 0; i < clicks; ++i) {
            const QList<QAbstractButton *> answers
                = clickableButtons(dialog, dialog->bottomPanel());
            if (answers.isEmpty())
                break;
            QAbstractButton *button = answers.at(pick(int(answers.size())));
            ticks.append(button->objectName().isEmpty() ? button->text() : button->objectName());
            clickButton(button);
        }
        if (chance(10)) {
            ticks.append(QStringLiteral("reset"));
            clickButton(dialog->SpeedButton2);
        }
        if (m_shown <= kBackCap && chance(5)) {
            m_trace.append(QStringLiteral("    %1: %2 then closed by the window manager")
                               .arg(dialog->objectName(), ticks.join(QLatin1Char(','))));
            dialog->close();
            return;
        }
        const bool back = dialog->BitBtn2 && m_shown <= kBackCap && chance(30);
        m_trace.append(QStringLiteral("    %1: %2 then %3")
                           .arg(dialog->objectName(), ticks.join(QLatin1Char(',')),
                               back ? QStringLiteral("back") : QStringLiteral("Valider")));
        clickButton(back ? dialog->BitBtn2 : dialog->BitBtn1);
    }

    std::mt19937 &m_rng;
    QStringList &m_trace;
    QTimer m_timer;
    int m_shown = 0;
};

// One randomized session on a fresh window.
class Session {
public:
    explicit Session(unsigned seed)
        : m_f(!realBoxes())
        , m_rng(seed)
        , m_watch(m_f.ui->mirrors)
        , m_wizard(m_rng, m_trace)
    {
        if (realBoxes())
            m_boxes = std::make_unique<BoxAnswerer>(m_f.messages);
    }

    // Runs one random action and checks the invariants; returns the first failure, if any.
    QString step()
    {
        struct Action {
            int weight;
            std::function<void()> run;
        };
        QList<Action> actions;
        const int page = m_f.ui->PageControl1->currentIndex();
        if (page == 0) {
            actions.append({ 12, [this] { typeKey(); } });
            actions.append({ 4, [this] { typeWord(); } });
            actions.append({ 2, [this] { pasteWord(); } });
            actions.append({ 1, [this] { clearAge(); } });
            actions.append({ 4, [this] { leaveAge(); } });
            actions.append({ 1, [this] { typeName(); } });
            actions.append({ 4, [this] { switchSex(); } });
            actions.append({ 6, [this] { openSiteFromSynthesis(); } });
            actions.append({ 2, [this] { runWizard(); } });
            actions.append({ 1, [this] { resetAll(); } });
        } else {
            actions.append({ 12, [this] { clickAnswer(); } });
            if (m_f.ui->SpeedButton1->isVisible())
                actions.append({ 4, [this] { validate(); } });
            if (m_f.ui->SpeedButton2->isVisible())
                actions.append({ 2, [this] { resetPage(); } });
        }
        actions.append({ 5, [this] { clickTab(); } });
        actions.append({ 3, [this] { navigate(); } });
        actions.append({ 2, [this] { copyReport(); } });
        actions.append({ 1, [this] { printToPdf(); } });
        actions.append({ 1, [this] { openOwnExport(); } });
        if (chance(20)) {
            actions.append({ 1, [this] { openHelp(); } });
            actions.append({ 1, [this] { openAbout(); } });
        }

        int total = 0;
        for (const Action &action : actions)
            total += action.weight;
        int roll = pick(total);
        for (const Action &action : actions) {
            if (roll < action.weight) {
                action.run();
                break;
            }
            roll -= action.weight;
        }
        return m_failure;
    }

    QString trace() const { return m_trace.mid(qMax(0, int(m_trace.size()) - 25)).join(u'\n'); }
    const QStringList &fullTrace() const { return m_trace; }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_rng); }
    bool chance(int percent) { return pick(100) < percent; }

    // Every action goes through here: it is traced, and the invariants are checked after it.
    void act(const QString &what, const std::function<void()> &action, bool copiedReport = false)
    {
        if (!m_failure.isEmpty())
            return;
        m_trace.append(QStringLiteral("%1 [age '%2', sex %3, page %4]")
                           .arg(what, m_f.ui->p_age->text().left(20))
                           .arg(m_f.ui->sexe->itemIndex())
                           .arg(m_f.ui->PageControl1->currentIndex()));
        const qsizetype messagesBefore = m_f.messages.size();
        m_watch.reset();
        action();
        const qsizetype boxes = m_f.messages.size() - messagesBefore;
        check(boxes <= 1, QStringLiteral("one action raised %1 message boxes").arg(boxes));
        if (m_boxes)
            check(m_boxes->failure.isEmpty(), m_boxes->failure);
        checkInvariants(copiedReport);
    }

    void check(bool condition, const QString &failure)
    {
        if (!condition && m_failure.isEmpty())
            m_failure = failure;
    }

    void checkInvariants(bool copiedReport)
    {
        // (d) nothing modal stays open, and no stray window shows.
        check(!QApplication::activeModalWidget(), QStringLiteral("a modal window is left open"));
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            check(!window->isVisible() || window == &m_f.main(),
                QStringLiteral("a window '%1' (%2) is left open")
                    .arg(window->objectName(),
                        QString::fromLatin1(window->metaObject()->className())));
        }

        // (a) Every change of the age text to a whole number from 18 to 120 refreshes the profile,
        // and so does every way the text can be brought into that range (the focus leaving, the
        // clamp at 120, the Wizard); an age box clicked by the user is set back from the same
        // text. So whenever the text reads such an age, the boxes show that age.
        const std::optional<int> age = zal::toolkit::parseWholeNumber(m_f.ui->p_age->text());
        if (age && *age >= 18 && *age <= 120) {
            check(m_f.ui->p_age->value() == *age,
                QStringLiteral("age text %1 read as %2").arg(*age).arg(m_f.ui->p_age->value()));
            check(m_f.ui->sbar->panelText(1) == QStringLiteral("Age : %1 ans").arg(*age),
                QStringLiteral("age text %1, status bar '%2'")
                    .arg(*age)
                    .arg(m_f.ui->sbar->panelText(1)));
            const auto box = [&](const char *name, bool checked, bool expected) {
                check(checked == expected,
                    QStringLiteral("age %1: %2 is %3")
                        .arg(*age)
                        .arg(QLatin1String(name))
                        .arg(checked));
            };
            box("pcb0", zal::testing::checkBoxNamed(m_f.ui->TabSheet1, "pcb0")->isChecked(),
                *age > 40);
            box("colo_q0", zal::testing::checkBoxNamed(m_f.ui->TabSheet4, "colo_q0")->isChecked(),
                *age > 45);
            box("orl_q0", zal::testing::checkBoxNamed(m_f.ui->TabSheet3, "orl_q0")->isChecked(),
                *age > 50);
            box("sein_q0", zal::testing::checkBoxNamed(m_f.ui->TabSheet6, "sein_q0")->isChecked(),
                *age > 35);
            box("pros_a1",
                zal::testing::findNamed<zal::toolkit::TRadioButton>(*m_f.ui->ZAL1, "pros_a1")
                    ->isChecked(),
                *age <= 50);
        }

        // (b) After a synthesis refresh every mirror holds its site's verdict, or nothing for a
        // site of the other sex. (Between refreshes a mirror may disagree with the sex: a sex
        // switch while the age is unreadable clears mirrors but leaves the tabs as they were, and
        // a page reset on a tab still shown writes its mirror directly.)
        const bool man = m_f.ui->sexe->itemIndex() == 0;
        for (int index = 1; index <= 7 && m_watch.refreshRan(); ++index) {
            const bool applies = index == 1 ? man : (index >= 6 ? !man : true);
            const QString expected = applies ? m_f.verdict(index) : QString();
            check(m_f.mirror(index) == expected,
                QStringLiteral("after the synthesis refresh mirror %1 reads '%2', expected '%3'")
                    .arg(index)
                    .arg(m_f.mirror(index), expected));
        }

        // (e) The tabs are the sex's, and the page on show is one of them.
        const bool woman = m_f.ui->sexe->itemIndex() == 1;
        QTabWidget *tabs = m_f.ui->PageControl1;
        for (const zal::pages::Site &site : zal::pages::sites()) {
            check(tabs->isTabVisible(site.pageIndex()) == zal::pages::appliesTo(site, woman),
                QStringLiteral("tab %1 %2 for a %3")
                    .arg(site.pageIndex())
                    .arg(tabs->isTabVisible(site.pageIndex()) ? u"shown"_s : u"hidden"_s,
                        woman ? u"woman"_s : u"man"_s));
        }
        check(tabs->isTabVisible(tabs->currentIndex()),
            QStringLiteral("page %1 shown, its tab hidden").arg(tabs->currentIndex()));

        // (f) A verdict an evaluation wrote comes with its strategy lines.
        for (int index = 1; index <= 7; ++index) {
            const zal::pages::SitePage *page = m_f.ui->sitePage(index);
            check(!page->isEvaluated() || !page->adviceMemo()->lines().isEmpty(),
                QStringLiteral("page %1: '%2' without strategy lines")
                    .arg(index)
                    .arg(page->verdict()));
        }

        checkEveryViewShowsTheModel();

        // (c) One block per site of the patient's sex, in page order, with its title and verdict.
        if (copiedReport) {
            QStringList expected;
            for (const zal::pages::Site &site : zal::pages::sites()) {
                if (zal::pages::appliesTo(site, woman)) {
                    expected.append(m_f.ui->sitePage(site.pageIndex())->titlePanel()->caption()
                        + u'|' + m_f.verdict(site.pageIndex()));
                }
            }
            const QStringList lines
                = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
            QStringList blocks;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (lines.at(i).startsWith(kRiskLine))
                    blocks.append(lines.at(i - 1) + u'|' + lines.at(i).mid(kRiskLine.size()));
            }
            check(blocks == expected,
                QStringLiteral("clipboard blocks [%1], shown sites [%2]")
                    .arg(blocks.join(QStringLiteral("; ")), expected.join(QStringLiteral("; "))));
        }
    }

    // (h) Every view says of each site of the patient what the model holds: the page (its risk
    // panel, what a screen reader hears of it, its memo) and the synthesis mirror, and, while the
    // window gives its record, the compte rendu's verdicts and the FHIR's groups.
    void checkEveryViewShowsTheModel()
    {
        if (m_f.ui->sexe->itemIndex() < 0)
            return; // no site is the patient's yet
        const zal::assessment::PatientRecord model = zal::assessment::recordOf(m_f->assessment());
        const QString shown = zal::testing::verdictsShown(m_f.main()).join(u'\n');
        const QString held = zal::testing::verdictsRecorded(model).join(u'\n');
        check(shown == held,
            QStringLiteral("the pages or the synthesis show other than the model, %1")
                .arg(firstDifference(held, shown)));
        if (!m_f->recordRefusal().isEmpty())
            return;
        const zal::assessment::PatientRecord record = m_f->patientRecord();
        QStringList modelVerdicts, finals;
        for (const zal::assessment::SiteRecord &site : record.sites) {
            modelVerdicts << site.verdict;
            if (site.evaluated)
                finals << site.title + u'|' + site.verdict;
        }
        QStringList written;
        static const QRegularExpression verdictInReport(
            QStringLiteral("Groupe à risque : <b>(.*?)</b>"));
        for (const QRegularExpressionMatch &match :
            verdictInReport.globalMatch(zal::report::compteRenduHtml(record))) {
            QTextDocument unescaped;
            unescaped.setHtml(match.captured(1));
            written << unescaped.toPlainText();
        }
        check(written == modelVerdicts,
            QStringLiteral("the compte rendu says [%1], the model [%2]")
                .arg(written.join(u"; "_s), modelVerdicts.join(u"; "_s)));
        QStringList grouped;
        const QJsonObject bundle = zal::exchange::fhirBundle(record);
        for (const QJsonValue &entry : bundle.value(u"entry"_s).toArray()) {
            const QJsonObject resource = entry[u"resource"_s].toObject();
            if (resource[u"resourceType"_s] != u"RiskAssessment"_s
                || resource[u"status"_s] != u"final"_s)
                continue;
            const QJsonObject prediction = resource[u"prediction"_s][0].toObject();
            grouped << prediction[u"outcome"_s][u"text"_s].toString() + u'|'
                    + prediction[u"qualitativeRisk"_s][u"text"_s].toString();
        }
        check(grouped == finals,
            QStringLiteral("the FHIR's groups are [%1], the model's evaluations [%2]")
                .arg(grouped.join(u"; "_s), finals.join(u"; "_s)));
    }

public:
    // (g) The window's own export, opened in a fresh window and exported again.
    QString checkRoundTrip()
    {
        const QString when = QStringLiteral("round trip");
        if (!m_failure.isEmpty())
            return m_failure;
        // The window refuses to give a record whose age it cannot read, or whose verdicts no
        // longer follow their pages' answers: as the refusal asks, the age is typed again and the
        // changed pages evaluated again, after which the record must be given.
        if (!m_f->recordRefusal().isEmpty()) {
            ++roundTripsAfterRefusal;
            typeReadableAge();
            validateChangedPages();
            const QString refusal = m_f->recordRefusal();
            check(refusal.isEmpty(), QStringLiteral("%1 still refused: %2").arg(when, refusal));
            if (!m_failure.isEmpty())
                return m_failure;
        }
        ++roundTrips;
        checkRecordHoldsWhatTheControlsShow(m_f->patientRecord());
        const QByteArray exported = zal::exchange::fhirJson(m_f->patientRecord());
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("export.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(exported) != exported.size()) {
            check(false, QStringLiteral("cannot write %1").arg(file.fileName()));
            return m_failure;
        }
        file.close();
        // A window of its own, never shown, as "zal --evaluate" makes one: the first paint's
        // profile refresh is run by hand. Its boxes are the session's (intercepted).
        zal::app::Tzal_main reopened;
        reopened.FormPaint();
        const qsizetype messagesBefore = m_f.messages.size();
        if (!reopened.openBundle(file.fileName())) {
            check(false,
                QStringLiteral("%1, its own export refused: %2")
                    .arg(when,
                        m_f.messages.size() > messagesBefore ? m_f.messages.last().text
                                                             : QString()));
            return m_failure;
        }
        if (m_f.messages.size() > messagesBefore)
            check(false,
                QStringLiteral("%1, opening its own export said: %2")
                    .arg(when, m_f.messages.last().text));
        const QString before = identifiersRanked(exported);
        const QString after = identifiersRanked(zal::exchange::fhirJson(reopened.patientRecord()));
        check(before == after,
            QStringLiteral("%1, the export opened and exported again differs, %2")
                .arg(when, firstDifference(before, after)));
        // The window opening the export shows every verdict and its reason as the record says.
        const QString recorded = zal::testing::verdictsRecorded(m_f->patientRecord()).join(u'\n');
        const QString reopenedShows = zal::testing::verdictsShown(reopened).join(u'\n');
        check(recorded == reopenedShows,
            QStringLiteral("%1, the reopened window shows other verdicts or reasons, %2")
                .arg(when, firstDifference(recorded, reopenedShows)));
        checkEvaluatedWithoutWindow(exported);
        checkAsARecordSystemSendsIt(exported);
        m_trace.append(when);
        return m_failure;
    }

    int roundTrips = 0;
    int roundTripsAfterRefusal = 0;

private:
    // The record holds the header and every answer as the window's controls show them after
    // whatever the run did (clicks, the Wizard, resets, typed ages, sexes switched): the window
    // keeps each change as it happens, and never reads its controls back to make a record.
    void checkRecordHoldsWhatTheControlsShow(const zal::assessment::PatientRecord &record)
    {
        using zal::assessment::RecordAnswer;
        const zal::testing::WindowParts &ui = *m_f.ui;
        const QString header = QStringLiteral("%1 | %2 | %3 | %4");
        const QString shownHeader = header.arg(ui.DateTimePicker1->date().toString(Qt::ISODate),
            ui.p_name->text(), ui.sexe->itemIndex() == 1 ? u"Femme"_s : u"Homme"_s,
            QString::number(zal::toolkit::parseWholeNumber(ui.p_age->text()).value_or(-1)));
        const QString recordedHeader = header.arg(record.date.toString(Qt::ISODate), record.name,
            zal::assessment::sexText(record), QString::number(record.age));
        check(recordedHeader == shownHeader,
            QStringLiteral("the record's header [%1], the window's [%2]")
                .arg(recordedHeader, shownHeader));
        for (const zal::assessment::SiteRecord &site : record.sites) {
            const auto id = zal::questiontable::siteOfKey(site.id.toStdString());
            const QWidget *page = m_f->sitePage(*id);
            for (const RecordAnswer &answer : site.answers) {
                QString shown;
                if (answer.kind == RecordAnswer::Kind::Integer)
                    continue; // the age, the header's
                if (const auto *group = page->findChild<zal::toolkit::TRadioGroup *>(answer.linkId))
                    shown = QString::number(group->itemIndex());
                else if (const auto *box = page->findChild<QAbstractButton *>(answer.linkId))
                    shown = box->isChecked() ? u"true"_s : u"false"_s;
                const QString recorded = answer.kind == RecordAnswer::Kind::Choice
                    ? QString::number(answer.index)
                    : (answer.checked ? u"true"_s : u"false"_s);
                check(recorded == shown,
                    QStringLiteral("%1 « %2 »: recorded %3, shown %4")
                        .arg(site.title, answer.linkId, recorded, shown));
            }
        }
    }

    // The same bundle through "zal --evaluate"'s path, with no window: the same compte rendu
    // text and the same FHIR bundle as the window's.
    void checkEvaluatedWithoutWindow(const QByteArray &exported)
    {
        const QString when = QStringLiteral("evaluated without a window");
        const auto evaluated = zal::app::evaluateBundle(exported);
        if (const auto *refusal = std::get_if<QString>(&evaluated)) {
            check(false, QStringLiteral("%1, refused: %2").arg(when, *refusal));
            return;
        }
        const zal::assessment::PatientRecord &record
            = std::get<zal::app::EvaluatedBundle>(evaluated).record;
        const zal::assessment::PatientRecord windowRecord = m_f->patientRecord();
        const QString fhir = identifiersRanked(zal::exchange::fhirJson(record));
        const QString windowFhir = identifiersRanked(zal::exchange::fhirJson(windowRecord));
        check(fhir == windowFhir,
            QStringLiteral("%1, its FHIR bundle differs from the window's, %2")
                .arg(when, firstDifference(windowFhir, fhir)));
        const QString text = zal::report::compteRenduHtml(record);
        const QString windowText = zal::report::compteRenduHtml(windowRecord);
        check(text == windowText,
            QStringLiteral("%1, its compte rendu differs from the window's, %2")
                .arg(when, firstDifference(windowText, text)));
    }

    // The same answers as a record system sends them: no evaluation, the answers of the
    // questions the pages keep closed included. The window that opens them decides what
    // "zal --evaluate" decides, and gives its record at once.
    void checkAsARecordSystemSendsIt(const QByteArray &exported)
    {
        const QString when = QStringLiteral("answers alone");
        QJsonObject bundle = QJsonDocument::fromJson(exported).object();
        QJsonArray entries;
        for (const QJsonValue &entry : bundle.value(QStringLiteral("entry")).toArray()) {
            if (entry.toObject()
                    .value(QStringLiteral("resource"))
                    .toObject()
                    .value(QStringLiteral("resourceType"))
                != QStringLiteral("RiskAssessment"))
                entries.append(entry);
        }
        bundle.insert(QStringLiteral("entry"), entries);
        const QByteArray sent = QJsonDocument(bundle).toJson();
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("envoi.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(sent) != sent.size()) {
            check(false, QStringLiteral("cannot write %1").arg(file.fileName()));
            return;
        }
        file.close();
        zal::app::Tzal_main opened;
        opened.FormPaint();
        if (!opened.openBundle(file.fileName())) {
            check(false, QStringLiteral("%1, refused by the window").arg(when));
            return;
        }
        const QString refusal = opened.recordRefusal();
        check(refusal.isEmpty(),
            QStringLiteral("%1, the window refuses its record: %2").arg(when, refusal));
        const auto evaluated = zal::app::evaluateBundle(sent);
        if (const auto *refused = std::get_if<QString>(&evaluated)) {
            check(false, QStringLiteral("%1, refused without a window: %2").arg(when, *refused));
            return;
        }
        const QString window = assessmentsOf(opened.patientRecord());
        const QString alone = assessmentsOf(std::get<zal::app::EvaluatedBundle>(evaluated).record);
        check(window == alone,
            QStringLiteral("%1, the window decides otherwise than --evaluate, %2")
                .arg(when, firstDifference(alone, window)));
    }

    // Every RiskAssessment of the record's bundle, its references aside.
    static QString assessmentsOf(const zal::assessment::PatientRecord &record)
    {
        QStringList found;
        for (const QJsonValue &entry :
            zal::exchange::fhirBundle(record).value(QStringLiteral("entry")).toArray()) {
            QJsonObject resource = entry.toObject().value(QStringLiteral("resource")).toObject();
            if (resource.value(QStringLiteral("resourceType")) != QStringLiteral("RiskAssessment"))
                continue;
            resource.remove(QStringLiteral("subject"));
            resource.remove(QStringLiteral("basis"));
            found << QString::fromUtf8(QJsonDocument(resource).toJson(QJsonDocument::Compact));
        }
        return found.join(u'\n');
    }

private:
    // An age the field accepts, typed over an unreadable one.
    void typeReadableAge()
    {
        const std::optional<int> age = zal::toolkit::parseWholeNumber(m_f.ui->p_age->text());
        if (age && *age >= 18 && *age <= 120)
            return;
        focusAge();
        act(QStringLiteral("select all in the age field"),
            [&] { QTest::keyClick(m_f.ui->p_age, Qt::Key_A, Qt::ControlModifier); });
        const QString word = QString::number(18 + pick(103));
        for (const QChar c : word)
            act(QStringLiteral("key '%1'").arg(c), [&] { typeCharacter(m_f.ui->p_age, c); });
    }

    // "Valider" on every page whose verdict its answers no longer give.
    void validateChangedPages()
    {
        const std::optional<int> age = zal::toolkit::parseWholeNumber(m_f.ui->p_age->text());
        if (!age)
            return;
        const bool woman = m_f.ui->sexe->itemIndex() == 1;
        for (const zal::pages::Site &site : zal::pages::sites()) {
            const zal::pages::SitePage *page = m_f.ui->sitePage(site.pageIndex());
            if (!zal::pages::appliesTo(site, woman) || page->isVerdictCurrent(*age))
                continue;
            act(QStringLiteral("Valider page %1, changed since its evaluation")
                    .arg(site.pageIndex()),
                [&] {
                    m_f.ui->PageControl1->setCurrentIndex(site.pageIndex());
                    clickButton(m_f.ui->SpeedButton1);
                });
            check(page->isVerdictCurrent(*age),
                QStringLiteral("page %1 still changed after Valider").arg(site.pageIndex()));
        }
    }

    void focusAge() { m_f.ui->p_age->setFocus(); }

    void typeKey()
    {
        static const QString characters = QStringLiteral("0123456789012345678901234567890aOex-+ ");
        const int choice = pick(int(characters.size()) + 8);
        focusAge();
        if (choice < characters.size()) {
            const QChar c = characters.at(choice);
            act(QStringLiteral("key '%1'").arg(c), [&] { typeCharacter(m_f.ui->p_age, c); });
            return;
        }
        static const Qt::Key keys[] = { Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
            Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down };
        const Qt::Key key = keys[choice - characters.size()];
        act(QStringLiteral("key %1").arg(int(key), 0, 16),
            [&] { QTest::keyClick(m_f.ui->p_age, key); });
    }

    // Select all, then the word key by key; each keystroke is an action of its own.
    void typeWord()
    {
        const QString word = ageWords().at(pick(int(ageWords().size())));
        focusAge();
        act(QStringLiteral("select all in the age field"),
            [&] { QTest::keyClick(m_f.ui->p_age, Qt::Key_A, Qt::ControlModifier); });
        if (word.isEmpty()) {
            act(QStringLiteral("key Backspace"),
                [&] { QTest::keyClick(m_f.ui->p_age, Qt::Key_Backspace); });
            return;
        }
        for (const QChar c : word)
            act(QStringLiteral("key '%1'").arg(c), [&] { typeCharacter(m_f.ui->p_age, c); });
    }

    void pasteWord()
    {
        QString word = ageWords().at(pick(int(ageWords().size())));
        if (chance(5)) {
            // A long paste: far more than the field holds (it keeps the first 32,767 characters).
            static const QString alphabet = QStringLiteral("0123456789abc -+");
            word.clear();
            word.reserve(100'000);
            for (int i = 0; i < 100'000; ++i)
                word.append(alphabet.at(pick(int(alphabet.size()))));
        }
        focusAge();
        QGuiApplication::clipboard()->setText(word);
        act(QStringLiteral("paste '%1' (%2 characters)").arg(word.left(20)).arg(word.size()), [&] {
            QTest::keyClick(m_f.ui->p_age, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(m_f.ui->p_age, Qt::Key_V, Qt::ControlModifier);
        });
    }

    void clearAge()
    {
        focusAge();
        act(QStringLiteral("empty the age field"), [&] {
            QTest::keyClick(m_f.ui->p_age, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(m_f.ui->p_age, Qt::Key_Backspace);
        });
    }

    void leaveAge()
    {
        act(QStringLiteral("click the name (the focus leaves the age)"),
            [&] { QTest::mouseClick(m_f.ui->p_name, Qt::LeftButton); });
    }

    void typeName()
    {
        static const QStringList names = { QStringLiteral("Dupont"), QStringLiteral("Éloïse"),
            QStringLiteral("O'Neil & fils"), QString() };
        const QString name = names.at(pick(int(names.size())));
        act(QStringLiteral("name '%1'").arg(name), [&] {
            m_f.ui->p_name->setFocus();
            QTest::keyClick(m_f.ui->p_name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(m_f.ui->p_name, Qt::Key_Backspace);
            for (const QChar c : name)
                typeCharacter(m_f.ui->p_name, c);
        });
    }

    void switchSex()
    {
        const int item = pick(2);
        act(QStringLiteral("click sex item %1").arg(item),
            [&] { clickButton(m_f.ui->sexe->item(item)); });
    }

    void openSiteFromSynthesis()
    {
        QList<int> enabled;
        for (int i = 0; i < 7; ++i) {
            if (m_f.ui->siteButtons[size_t(i)]->isEnabled())
                enabled.append(i);
        }
        const int i = enabled.at(pick(int(enabled.size())));
        act(QStringLiteral("synthesis button %1").arg(i + 1),
            [&] { clickButton(m_f.ui->siteButtons[size_t(i)]); });
        check(m_f.ui->PageControl1->currentIndex() == i + 1,
            QStringLiteral("synthesis button %1 opened page %2")
                .arg(i + 1)
                .arg(m_f.ui->PageControl1->currentIndex()));
    }

    void clickTab()
    {
        QTabBar *bar = m_f.ui->PageControl1->tabBar();
        QList<int> shown;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isTabVisible(i))
                shown.append(i);
        }
        // The way back to the synthesis page is taken more often, so that sessions keep coming
        // back to the header.
        const int current = m_f.ui->PageControl1->currentIndex();
        const int index = current != 0 && chance(40) ? 0 : shown.at(pick(int(shown.size())));
        act(QStringLiteral("tab %1").arg(index), [&] {
            const QPoint centre = bar->tabRect(index).center();
            if (bar->rect().contains(centre))
                QTest::mouseClick(bar, Qt::LeftButton, {}, centre);
            else
                m_f.ui->PageControl1->setCurrentIndex(index); // scrolled out of the bar
        });
        check(m_f.ui->PageControl1->currentIndex() == index,
            QStringLiteral("tab %1 clicked, page %2 shown")
                .arg(index)
                .arg(m_f.ui->PageControl1->currentIndex()));
    }

    // A move between pages with the keyboard (on the page or on the tab row) or the wheel.
    void navigate()
    {
        QTabWidget *tabs = m_f.ui->PageControl1;
        QTabBar *row = tabs->tabBar();
        const int choice = pick(10);
        static const char *const names[] = { "Ctrl+Tab", "Ctrl+Shift+Tab", "Ctrl+PageDown",
            "Ctrl+PageUp", "Left", "Right", "Home", "End", "wheel up", "wheel down" };
        act(QStringLiteral("%1 on page %2")
                .arg(QLatin1String(names[choice]))
                .arg(tabs->currentIndex()),
            [&] {
                QWidget *page = tabs->currentWidget();
                switch (choice) {
                case 0:
                    QTest::keyClick(page, Qt::Key_Tab, Qt::ControlModifier);
                    break;
                case 1:
                    QTest::keyClick(page, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
                    break;
                case 2:
                    QTest::keyClick(page, Qt::Key_PageDown, Qt::ControlModifier);
                    break;
                case 3:
                    QTest::keyClick(page, Qt::Key_PageUp, Qt::ControlModifier);
                    break;
                case 4:
                case 5:
                case 6:
                case 7: {
                    static const Qt::Key keys[]
                        = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End };
                    QTest::keyClick(row, keys[choice - 4]);
                    break;
                }
                default: {
                    const QPointF at = row->tabRect(row->currentIndex()).center();
                    QWheelEvent wheel(at, row->mapToGlobal(at), QPoint(),
                        QPoint(0, choice == 8 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
                    QApplication::sendEvent(row, &wheel);
                    break;
                }
                }
            });
    }

    // The print job, to a PDF in a temporary folder, at a low resolution to keep sessions quick.
    // The window's own export, opened in the window itself, as a physician resumes an assessment.
    void openOwnExport()
    {
        act(QStringLiteral("open own export"), [this] {
            if (!m_f->recordRefusal().isEmpty())
                return;
            QTemporaryDir folder;
            QFile file(folder.filePath(QStringLiteral("reprise.json")));
            const QByteArray exported = zal::exchange::fhirJson(m_f->patientRecord());
            if (!file.open(QIODevice::WriteOnly) || file.write(exported) != exported.size()) {
                check(false, QStringLiteral("cannot write %1").arg(file.fileName()));
                return;
            }
            file.close();
            check(m_f->openBundle(file.fileName()), QStringLiteral("its own export refused"));
        });
    }

    void printToPdf()
    {
        act(QStringLiteral("print to a PDF"), [&] {
            QTemporaryDir folder;
            QPrinter printer;
            zal::report::setUpPdfPrinter(printer, folder.filePath(QStringLiteral("zal.pdf")));
            printer.setResolution(72);
            m_f->printReport(printer);
            check(QFileInfo(folder.filePath(QStringLiteral("zal.pdf"))).size() > 0,
                QStringLiteral("the print job wrote nothing"));
        });
    }

    // Help is a window of its own, closed again by the user.
    void openHelp()
    {
        act(QStringLiteral("help, then closed"), [&] {
            m_f.ui->Aide1->trigger();
            bool shown = false;
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window != &m_f.main() && window->isVisible()) {
                    shown = true;
                    window->close();
                }
            }
            check(shown, QStringLiteral("help showed no window"));
        });
    }

    // The about box is modal; the user closes it from its title bar.
    void openAbout()
    {
        act(QStringLiteral("about box, closed by the window manager"), [&] {
            bool shown = false;
            QTimer::singleShot(0, &m_f.main(), [&shown] {
                if (QWidget *box = QApplication::activeModalWidget()) {
                    shown = true;
                    box->close();
                }
            });
            m_f.ui->Infos1->trigger();
            check(shown, QStringLiteral("the about box did not show"));
        });
    }

    void clickAnswer()
    {
        QWidget *page = m_f.ui->PageControl1->currentWidget();
        const QList<QAbstractButton *> answers = clickableButtons(page);
        if (answers.isEmpty())
            return;
        QAbstractButton *button = answers.at(pick(int(answers.size())));
        act(QStringLiteral("click %1 '%2'").arg(button->objectName(), button->text()),
            [&] { clickButton(button); });
    }

    void validate()
    {
        act(QStringLiteral("Valider"), [&] { clickButton(m_f.ui->SpeedButton1); });
    }

    void resetPage()
    {
        act(QStringLiteral("page reset"), [&] { clickButton(m_f.ui->SpeedButton2); });
    }

    void resetAll()
    {
        act(QStringLiteral("reset all"), [&] { clickButton(m_f.ui->SpeedButton10); });
    }

    void copyReport()
    {
        act(
            QStringLiteral("clipboard report"), [&] { m_f.ui->Pressepapier1->trigger(); }, true);
    }

    // A page's verdict and what decided it, as shown.
    QString shownOn(int pageIndex) const
    {
        const zal::pages::SitePage *page = m_f.ui->sitePage(pageIndex);
        return page->verdict() + u'|' + page->decisionNote();
    }

    void runWizard()
    {
        QStringList shownBefore;
        for (int index = 1; index <= 7; ++index)
            shownBefore << shownOn(index);
        act(QStringLiteral("Wizard"), [&] {
            m_wizard.start();
            clickButton(m_f.ui->BitBtn1);
            m_wizard.stop();
        });
        check(m_wizard.failure.isEmpty(), m_wizard.failure);
        check(m_wizard.shown() > 0, QStringLiteral("the Wizard showed no dialog"));
        // Every verdict the questionnaire decided is what its answers give, decided its way.
        const std::optional<int> age = zal::toolkit::parseWholeNumber(m_f.ui->p_age->text());
        for (int index = 1; age && index <= 7; ++index) {
            if (shownBefore.at(index - 1) == shownOn(index))
                continue;
            check(m_f.ui->sitePage(index)->isVerdictCurrent(*age),
                QStringLiteral("after the Wizard, page %1's verdict is not what its answers give")
                    .arg(index));
        }
        check(m_f->findChildren<QuizDialog *>().isEmpty(),
            QStringLiteral("a questionnaire dialog outlived its run"));
    }

    MainWindowFixture m_f;
    std::unique_ptr<BoxAnswerer> m_boxes;
    std::mt19937 m_rng;
    QStringList m_trace;
    MirrorWatch m_watch;
    WizardAnswerer m_wizard;
    QString m_failure;
};

} // namespace

class TstRobustness : public QObject {
    Q_OBJECT

private slots:
    void randomSessions_data();
    void randomSessions();
};

void TstRobustness::randomSessions_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("actions");
    const int seeds = settingOr("ZAL_ROBUSTNESS_SEEDS", longForm() ? 20 : 3);
    const int actions = settingOr("ZAL_ROBUSTNESS_ACTIONS", longForm() ? 1000 : 200);
    for (int i = 0; i < seeds; ++i) {
        const unsigned seed = 20240601u + unsigned(i) * 7919u;
        QTest::addRow("seed %u", seed) << seed << actions;
    }
}

void TstRobustness::randomSessions()
{
    QFETCH(unsigned, seed);
    QFETCH(int, actions);
    // How often a session checks the round trip of its FHIR export (ZAL_ROBUSTNESS_ROUND_TRIPS).
    const int every = settingOr("ZAL_ROBUSTNESS_ROUND_TRIPS", 25);
    Session session(seed);
    for (int i = 0; i < actions; ++i) {
        QString failure = session.step();
        if (failure.isEmpty() && (i % every == every - 1 || i == actions - 1)) {
            failure = session.checkRoundTrip();
        }
        if (!failure.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("seed %1, action %2: %3\nlast actions:\n%4")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(failure, session.trace())));
        }
    }
    qInfo("seed %u: %d round trips of the FHIR export, %d after the export was refused", seed,
        session.roundTrips, session.roundTripsAfterRefusal);
    QVERIFY(session.roundTrips > 0);
    if (qEnvironmentVariableIntValue("ZAL_ROBUSTNESS_TRACE"))
        qInfo().noquote() << session.fullTrace().join(u'\n');
}

QTEST_MAIN(TstRobustness)
#include "tst_robustness.moc"
