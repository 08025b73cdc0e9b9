// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the README screenshots from the real main window and questionnaire, with a fixed sample
// patient so that the pictures only change when the program's look does.
//
//   QT_QPA_PLATFORM=offscreen zal_screenshots <output folder>
//
// Writes wizard.png (the first questionnaire dialog), epitheliomas.png (the skin carcinoma page
// after "Valider") and synthese.png (the synthesis page after the whole questionnaire).
#include "app/startup.h"
#include "app/zal.h"
#include "questionnaire/quizdialog.h"
#include "questionnaire/quizpeau.h"
#include "questionnaire/wizard.h"
#include "report/compterendu.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

namespace {

using zal::app::Tzal_main;
using zal::questionnaire::QuizDialog;
using zal::questionnaire::Tqpeau;

// The wizard's run is synchronous; should a dialog never close, this ends the tool.
constexpr int kWatchdogMs = 30'000;

struct Shooter {
    QDir folder;
    bool ok = true;
    int saved = 0;

    void save(QWidget *widget, const QString &name)
    {
        const QString path = folder.filePath(name);
        const QPixmap picture = widget->grab();
        if (picture.isNull() || !picture.save(path, "PNG")) {
            std::fprintf(stderr, "zal_screenshots: cannot write %s\n", qPrintable(path));
            ok = false;
            return;
        }
        ++saved;
        std::printf(
            "%s (%dx%d)\n", qPrintable(QDir::cleanPath(path)), picture.width(), picture.height());
    }
};

// A woman of 55, so that every site but the prostate is asked and shown.
void fillPatient(Tzal_main &window)
{
    window.findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2025, 3, 14));
    window.findChild<QLineEdit *>(QStringLiteral("p_name"))
        ->setText(QStringLiteral("Exemple Patiente"));
    window.findChild<zal::toolkit::TRadioGroup *>(QStringLiteral("sexe"))->setItemIndex(1);
    window.findChild<zal::toolkit::TSpinEdit *>(QStringLiteral("p_age"))->setValue(55);
}

// Answers the questionnaire: two findings in the skin dialog, which is captured, then "Valider"
// in every dialog with its initial answers.
void runQuestionnaire(Tzal_main &window, Shooter &shooter)
{
    window.runWizard([&shooter](QuizDialog &dialog) {
        if (auto *skin = qobject_cast<Tqpeau *>(&dialog)) {
            skin->findChild<zal::toolkit::TCheckBox *>(QStringLiteral("pcb1"))
                ->setChecked(true); // "Kératose solaire"
            skin->findChild<zal::toolkit::TCheckBox *>(QStringLiteral("mela3"))
                ->setChecked(true); // "Un phénotype sensible au soleil"
            QTimer::singleShot(0, skin, [&shooter, skin] {
                shooter.save(skin, QStringLiteral("wizard.png"));
                skin->BitBtn1->click();
            });
            return;
        }
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.BitBtn1->click(); });
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zal"));
    zal::app::applyLook();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: zal_screenshots <output folder>\n");
        return 2;
    }
    Shooter shooter { QDir(arguments.at(1)) };
    if (!shooter.folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "zal_screenshots: cannot create %s\n", qPrintable(arguments.at(1)));
        return 1;
    }

    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &application, [] {
        std::fprintf(stderr, "zal_screenshots: the questionnaire did not end\n");
        std::exit(1);
    });
    watchdog.start(kWatchdogMs);

    Tzal_main window;
    window.show();
    QApplication::processEvents();
    fillPatient(window);

    runQuestionnaire(window, shooter);

    // The skin carcinoma page, evaluated from its own "Valider" with the questionnaire's answers.
    window.showSitePage(2);
    window.findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
    QApplication::processEvents();
    shooter.save(&window, QStringLiteral("epitheliomas.png"));

    window.showSitePage(0);
    QApplication::processEvents();
    shooter.save(&window, QStringLiteral("synthese.png"));

    // The first page of the compte rendu, as the PDF shows it.
    {
        const auto document
            = Poppler::Document::loadFromData(zal::report::compteRenduPdf(window.patientRecord()));
        const std::unique_ptr<Poppler::Page> first = document ? document->page(0) : nullptr;
        const QImage page = first ? first->renderToImage(80, 80) : QImage();
        const QString path = shooter.folder.filePath(QStringLiteral("compterendu.png"));
        if (page.isNull() || !page.save(path, "PNG")) {
            std::fprintf(stderr, "zal_screenshots: cannot render the compte rendu\n");
            return 1;
        }
        std::printf("%s (%dx%d)\n", qPrintable(QDir::cleanPath(path)), page.width(), page.height());
    }

    if (!shooter.ok)
        return 1;
    if (shooter.saved != 3) {
        std::fprintf(stderr, "zal_screenshots: the questionnaire showed no skin dialog\n");
        return 1;
    }
    return 0;
}
