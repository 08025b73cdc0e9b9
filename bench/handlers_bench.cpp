// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers a user waits on, timed inside one process on the real main window (offscreen):
// a keystroke in the age field, "Valider" on each site page, the clipboard report, the click on
// "Wizard" until its first dialog is on screen, and a woman's printed report to PDF.
//
// Each handler is timed three ways: alone (no painting), followed by the repaint it causes (the
// posted layout and update requests sent at once, which paint exactly the dirty regions), and
// followed by a repaint of the whole window (an upper bound). Between two runs, untimed, the
// event queue is emptied so that each run starts from a painted, idle window.
//
// Usage: zal_handlers_bench [--quick]
#include "app/startup.h"
#include "app/zal.h"
#include "report/printreport.h"
#include "toolkit/messages.h"
#include "windowparts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using zal::app::Tzal_main;

// The window's controls by name, found once: the benchmark drives a single window.
const zal::testing::WindowParts &parts(const Tzal_main &window)
{
    static const zal::testing::WindowParts ui(window);
    return ui;
}

namespace {

constexpr double kHandlerTargetUs = 167.0; // one frame at 6 kHz: the handler alone
constexpr double kRepaintTargetUs = 4000.0; // with the repaint it causes
constexpr double kWizardTargetUs = 16700.0; // one frame at 60 Hz
constexpr double kPrintTargetUs = 500000.0;

enum class Paint { None, Posted, Full };

double medianUs(std::vector<qint64> ns)
{
    if (ns.empty())
        return 0;
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    const double mid = n % 2 ? double(ns[n / 2]) : (double(ns[n / 2 - 1]) + double(ns[n / 2])) / 2;
    return mid / 1000.0;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Times `act` `runs` times; `prepare` runs untimed before each run.
double timeRuns(Tzal_main &window, int runs, Paint paint, const std::function<void(int)> &prepare,
    const std::function<void(int)> &act)
{
    std::vector<qint64> samples;
    samples.reserve(size_t(runs));
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        prepare(i);
        settle();
        timer.start();
        act(i);
        if (paint == Paint::Posted)
            QCoreApplication::sendPostedEvents(); // layout requests, then the update request
        else if (paint == Paint::Full)
            window.repaint();
        samples.push_back(timer.nsecsElapsed());
    }
    return medianUs(std::move(samples));
}

const char *verdictOf(double value, double target)
{
    return value <= target ? "met" : "MISSED";
}

void printRow(const char *name, int runs, double alone, double posted, double full)
{
    std::printf("%-34s %7d %12.1f %14.1f %14.1f   %s / %s\n", name, runs, alone, posted, full,
        verdictOf(alone, kHandlerTargetUs), verdictOf(posted, kRepaintTargetUs));
}

struct Handler {
    const char *name;
    std::function<void(int)> prepare;
    std::function<void(int)> act;
};

void timeHandler(Tzal_main &window, int runs, const Handler &handler)
{
    const double alone = timeRuns(window, runs, Paint::None, handler.prepare, handler.act);
    const double posted = timeRuns(window, runs, Paint::Posted, handler.prepare, handler.act);
    const double full = timeRuns(window, runs, Paint::Full, handler.prepare, handler.act);
    printRow(handler.name, runs, alone, posted, full);
}

void setSex(Tzal_main &window, int item)
{
    parts(window).sexe->item(item)->click();
    parts(window).p_age->setText(QStringLiteral("60"));
    settle();
}

// Answers that alternate from run to run, so that each "Valider" writes a verdict and advice
// that differ from the ones on screen.
void alternateAnswers(Tzal_main &window, int page, int run)
{
    const bool odd = run % 2;
    switch (page) {
    case 1:
        zal::testing::checkBoxNamed(parts(window).ZAL1, "pros_a3")->setChecked(odd);
        break;
    case 2:
        zal::testing::checkBoxNamed(parts(window).TabSheet1, "pcb1")->setChecked(odd);
        break;
    case 3:
        zal::testing::checkBoxNamed(parts(window).TabSheet2, "mela1")->setChecked(odd);
        break;
    case 4:
        zal::testing::radioGroupNamed(parts(window).TabSheet3, "tabac")->setItemIndex(odd ? 1 : 0);
        zal::testing::radioGroupNamed(parts(window).TabSheet3, "orl_q2")->setItemIndex(1);
        break;
    case 5:
        zal::testing::checkBoxNamed(parts(window).TabSheet4, "colo_q1")->setChecked(odd);
        break;
    case 6:
        zal::testing::checkBoxNamed(parts(window).TabSheet5, "ut_q1")->setChecked(true);
        zal::testing::checkBoxNamed(parts(window).TabSheet5, "ut_q5")->setChecked(odd);
        break;
    case 7:
        zal::testing::radioGroupNamed(parts(window).TabSheet6, "sein_q3")
            ->setItemIndex(odd ? 2 : 1);
        break;
    }
}

// From the click on "Wizard" to the end of the event-loop turn in which the first dialog was
// painted; every dialog is then answered with "Valider" so that the run ends.
class WizardTimer : public QObject {
public:
    explicit WizardTimer(Tzal_main &window)
        : m_window(window)
    {
        m_answer.setInterval(0);
        connect(&m_answer, &QTimer::timeout, this, [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto *valider = dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")))
                valider->click();
        });
    }

    double run(int runs)
    {
        std::vector<qint64> samples;
        qApp->installEventFilter(this);
        for (int i = 0; i < runs; ++i) {
            settle();
            m_firstFrameNs = -1;
            m_painted = false;
            m_timer.start();
            parts(m_window).BitBtn1->click(); // returns once the whole run has ended
            m_answer.stop();
            if (m_firstFrameNs >= 0)
                samples.push_back(m_firstFrameNs);
            if (qEnvironmentVariableIsSet("ZAL_BENCH_VERBOSE"))
                std::fprintf(stderr, "wizard run %d: %.1f us\n", i, double(m_firstFrameNs) / 1000);
        }
        qApp->removeEventFilter(this);
        m_completed = int(samples.size());
        m_firstRunUs = samples.empty() ? 0 : double(samples.front()) / 1000;
        return medianUs(std::move(samples));
    }
    int completed() const { return m_completed; }
    double firstRunUs() const { return m_firstRunUs; } // dialog fonts and styles not yet cached

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType()
            && watched->objectName() == QStringLiteral("qpeau")) {
            m_painted = true;
            QTimer::singleShot(0, this, [this] {
                m_firstFrameNs = m_timer.nsecsElapsed();
                m_answer.start();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Tzal_main &m_window;
    QElapsedTimer m_timer;
    QTimer m_answer;
    qint64 m_firstFrameNs = -1;
    bool m_painted = false;
    int m_completed = 0;
    double m_firstRunUs = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool quick = application.arguments().contains(QStringLiteral("--quick"));
    zal::app::applyLook();
    QApplication::setApplicationName(QStringLiteral("zal"));

    int messages = 0;
    zal::toolkit::setMessageInterceptor([&](const zal::toolkit::MessageRecord &record) {
        ++messages;
        std::fprintf(stderr, "message box: %s\n", qPrintable(record.text));
    });

    Tzal_main window;
    {
        QEventLoop firstFrame;
        QObject::connect(&window, &Tzal_main::firstFramePainted, &firstFrame, &QEventLoop::quit);
        window.show();
        QApplication::setActiveWindow(&window);
        firstFrame.exec();
    }

    const int runs = quick ? 200 : 4000;
    std::printf("%-34s %7s %12s %14s %14s   %s\n", "handler (median, µs)", "runs", "no paint",
        "+ its repaint", "+ full repaint", "target 167 µs / 4 ms");

    // A keystroke: the age text goes from 60 to 61 and back, each change a whole refresh.
    setSex(window, 1);
    parts(window).PageControl1->setCurrentIndex(0);
    timeHandler(window, runs,
        { "age keystroke (woman, 60<->61)", [](int) {},
            [&](int i) {
                parts(window).p_age->setText(i % 2 ? QStringLiteral("61") : QStringLiteral("60"));
            } });
    if (parts(window).sbar->panelText(1) != QStringLiteral("Age : 61 ans")
        && parts(window).sbar->panelText(1) != QStringLiteral("Age : 60 ans"))
        std::fprintf(stderr, "the age keystroke did not refresh the status bar\n");

    // "Valider" on each site page, the page active; men for the prostate, women for the others.
    static const char *const names[] = { "", "Valider prostate (man, 60)", "Valider skin carcinoma",
        "Valider melanoma", "Valider mouth and oropharynx", "Valider colorectal", "Valider cervix",
        "Valider breast" };
    for (int page = 1; page <= 7; ++page) {
        setSex(window, page == 1 ? 0 : 1);
        window.showSitePage(page);
        QStringList verdicts;
        timeHandler(window, runs,
            { names[page], [&, page](int i) { alternateAnswers(window, page, i); },
                [&, page](int i) {
                    window.SpeedButton1Click();
                    if (i < 2)
                        verdicts.append(parts(window).sitePage(page)->verdict());
                } });
        verdicts.removeDuplicates();
        std::fprintf(stderr, "  %s: verdicts %s\n", names[page],
            qPrintable(verdicts.join(QStringLiteral(" | "))));
    }

    window.showSitePage(0);
    parts(window).PageControl1->setCurrentIndex(0);
    timeHandler(window, runs,
        { "clipboard report (woman, 6 sites)", [](int) {},
            [&](int) { window.Pressepapier1Click(); } });

    // "Wizard": a woman of 60 sees all five dialogs; only the first frame is timed.
    {
        WizardTimer wizard(window);
        const int wizardRuns = quick ? 10 : 100;
        const double firstFrame = wizard.run(wizardRuns);
        std::printf("%-34s %7d %12.1f %14s %14s   %s (target 16.7 ms; first run %.1f µs)\n",
            "Wizard click -> first dialog frame", wizard.completed(), firstFrame, "-", "-",
            verdictOf(std::max(firstFrame, wizard.firstRunUs()), kWizardTargetUs),
            wizard.firstRunUs());
    }

    // A woman's printed report: seven sheets to PDF, from a fresh printer to the closed file.
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        const int printRuns = quick ? 3 : 15;
        std::vector<qint64> samples;
        QElapsedTimer timer;
        for (int i = 0; i < printRuns; ++i) {
            settle();
            timer.start();
            {
                QPrinter printer;
                zal::report::setUpPdfPrinter(printer, pdf);
                window.printReport(printer);
            }
            samples.push_back(timer.nsecsElapsed());
        }
        const double print = medianUs(samples);
        std::printf("%-34s %7d %12.1f %14s %14s   %s (target 500 ms; %lld KiB)\n",
            "print woman's 7 sheets to PDF", printRuns, print, "-", "-",
            verdictOf(print, kPrintTargetUs), QFileInfo(pdf).size() / 1024);
    }

    if (messages != 0) {
        std::fprintf(stderr, "%d message boxes were raised during the benchmark\n", messages);
        return 1;
    }
    return 0;
}
