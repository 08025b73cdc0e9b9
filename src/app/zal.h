// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the patient header and synthesis page, the seven site pages, the status bar
// with "Valider" and the page reset, and the menu. It applies the questionnaire's answers to its
// pages. Its controls keep the names of the form as their objectName.
#pragma once

#include "app/fileactions.h"
#include "assessment/assessment.h"
#include "assessment/record.h"
#include "exchange/exchange.h"
#include "pages/sites.h"
#include "questionnaire/wizard.h"
#include "toolkit/AdvStatus.h"
#include "toolkit/announcer.h"
#include "toolkit/datepicker.h"
#include "toolkit/spinedit.h"

#include <QMainWindow>
#include <array>
#include <optional>

class QAction;
class QMenu;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTabWidget;

namespace zal::app {

using toolkit::TRadioGroup;
using toolkit::TSpeedButton;

// The open and save dialogs' settings; the dialogs themselves are made when used.
struct FileDialogSettings {
    QString initialDir;
    QString filter;
    QString defaultSuffix;
};

class Tzal_main : public QMainWindow, public questionnaire::WizardHost, public RecordSource {
    Q_OBJECT
public:
    explicit Tzal_main(QWidget *parent = nullptr);
    ~Tzal_main() override;

    // The page of a site.
    pages::SitePage *sitePage(pages::SiteId id) const { return m_pages[size_t(id)]; }
    // The sites of the patient's sex, in tab order.
    QList<const pages::Site *> patientSites() const;
    bool isWoman() const;
    // The settings of the record dialogs ("&Charger", "&Enregistrer").
    const FileDialogSettings &openDialogSettings() const { return OpenDialog1; }
    const FileDialogSettings &saveDialogSettings() const { return SaveDialog1; }

    // Start-up and menu.
    void FormCreate();
    void Quitter1Click();
    void Pressepapier1Click();
    void Imprimer1Click();
    void printReport(QPrinter &printer); // the job, apart from its dialog
    void CompteRendu1Click(); // the PDF compte rendu, written where the user asks
    void ExportFhir1Click(); // the FHIR bundle, written where the user asks
    void OuvrirFhir1Click(); // a FHIR bundle this program exported, opened again
    void Transmettre1Click(); // both files into the record's folder

    // The practice's workflow: the patient it starts the program with, a bundle to resume from
    // (false and an error box when refused: then nothing changes), the record's folder.
    void applyPatient(const exchange::Patient &patient);
    bool openBundle(const QString &path);
    void setOutputDir(const QString &folder);
    // Which identifier of a file's Patient is the practice's record id (--id-system).
    void setIdentifierRule(const exchange::IdentifierRule &rule)
    {
        m_files.setIdentifierRule(rule);
    }
    // Once the window shows: a patient given without a sex is told to the physician.
    void showSexToChoose();
    // The assessment as the window shows it now, and the patient's record made from it.
    assessment::Assessment assessment() const;
    assessment::PatientRecord patientRecord() const override;
    // Why the window cannot give its record now (shown in a box before any export), or nothing.
    QString recordRefusal() const override;
    void Aide1Click();
    void Infos1Click();
    void Charger1Click();
    void Sauver1Click();

    // Profile refresh and the header's handlers.
    void FormPaint();
    void p_ageChange();
    void sexeClick();

    // Verdicts. Each rule evaluates its site's page and returns what it decided: nothing while the
    // page cannot decide (an unreadable age, reported; a missing answer). A decision is kept as the
    // site's last evaluation and the synthesis refreshed.
    void SpeedButton1Click();
    void maj();
    std::optional<rules::Evaluation> prostate();
    std::optional<rules::Evaluation> epithelioma();
    std::optional<rules::Evaluation> melanome();
    std::optional<rules::Evaluation> korl();
    std::optional<rules::Evaluation> colorectal();
    std::optional<rules::Evaluation> uterus();
    std::optional<rules::Evaluation> ksein();
    // Synthesis navigation and resets.
    void TabSheet7Show();
    void PageControl1Change();
    void showSitePage(int pageIndex); // SpeedButton3Click .. SpeedButton9Click
    void SpeedButton2Click();
    void SpeedButton10Click();
    void raz_peau();
    void raz_mela();
    void raz_orl();
    void raz_colo();
    void raz_ut();
    void raz_sein();

    // The guided questionnaire.
    void BitBtn1Click();
    // The run itself, with a seam called with each dialog before it shows (tests and tools).
    void runWizard(const std::function<void(questionnaire::QuizDialog &)> &showing = {});

signals:
    // The synthesis has been refreshed (maj).
    void synthesisRefreshed();
    // The first frame with the refreshed profile has been painted (start-up measurement).
    void firstFramePainted();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the questionnaire reads and where its answers go: the run reaches them through its
    // WizardHost.
    int patientAge() const override;
    bool patientIsWoman() const override;
    void applyAnswers(std::initializer_list<questiontable::SiteAnswers> answers) override;
    void makeAgeKnown() override;
    void applyYoungBreast() override;
    void endOfRun() override;

    void buildPages();
    void buildSynthesisPage();
    void keepHeaderInAssessment();
    // The one reading of the age field: the header's age, while the text is a whole number the
    // field accepts.
    void readAgeIntoHeader();
    void buildStatusBar();
    void buildMenu();
    // FormPaint, saying what to type while the field is empty, or not (as the window first shows).
    void refreshAtHeaderAge(bool sayWhatToType);
    // The profile refresh for `profile`; FormPaint runs it for the header's.
    void refreshProfile(const pages::Profile &profile);
    // Every page as the window starts, before a patient's header (a file opened).
    void startAgain();
    std::optional<rules::Evaluation> evaluateSite(pages::SiteId id);
    // The model decides the site the way `method` says; the page shows it (the synthesis follows at
    // the next maj).
    std::optional<rules::Evaluation> decideSite(
        pages::SiteId id, rules::Method method, std::optional<int> age);
    // What to type in the age field, before `doing` what needs the age ("avant d'exporter").
    QString ageToType(const QString &doing) const;
    // The dispatches of "Valider" and of the resets to the site's named rule and reset.
    std::optional<rules::Evaluation> rule(pages::SiteId id);
    void reset(pages::SiteId id);
    void applyBundle(const exchange::Bundle &bundle);
    void leaveAgeToFillIn();
    // What the file's assessment decided, shown on the pages; the box of what it changed.
    void showFileEvaluation(
        const assessment::Assessment &read, const assessment::FileEvaluation &evaluation);
    void resetSite(pages::SiteId id);
    void setMirror(const pages::Site &site, const QString &text, const QString &note);
    // Tells a screen reader the verdict of `ids`, each with its first strategy line.
    void announceVerdicts(std::span<const pages::SiteId> ids);
    void showSexTabs(bool woman);
    QString sexShown() const;
    pages::SitePage *currentSitePage() const;
    // What a screen reader is told beyond the controls, and the keys it finds
    // (screenreaderaids.cpp).
    void addScreenReaderAids();
    QString enteredPageAnnouncement();
    QString undecidedAnnouncement(const assessment::SiteState &site) const;
    QString resetAnnouncement(const pages::SitePage &page) const;
    QString patientAnnouncement() const;
    // The patient arrived from outside is said once the window has the focus.
    void announcePatient();

    // Patient header (synthesis page).
    toolkit::TDateTimePicker *DateTimePicker1 = nullptr;
    QLineEdit *p_name = nullptr;
    TRadioGroup *sexe = nullptr; // 0 "Homme", 1 "Femme"
    toolkit::TSpinEdit *p_age = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Wizard"

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet7 = nullptr; // synthesis page
    // What the window shows: the header's controls and each page write their part here as it
    // changes, and each page shows its site's outcome from it.
    assessment::Assessment m_assessment;
    std::array<pages::SitePage *, pages::kSiteCount> m_pages {}; // by SiteId

    std::array<TSpeedButton *, pages::kSiteCount> siteButtons {}; // SpeedButton3 .. 9, by SiteId
    std::array<QLineEdit *, pages::kSiteCount> mirrors {}; // Edit1 .. Edit7, by SiteId
    TSpeedButton *SpeedButton10 = nullptr; // reset all

    toolkit::TAdvStatus *sbar = nullptr;
    TSpeedButton *SpeedButton1 = nullptr; // "Valider"
    TSpeedButton *SpeedButton2 = nullptr; // page reset

    FileDialogSettings OpenDialog1, SaveDialog1;
    QAction *OuvrirFhir1 = nullptr;
    QAction *Transmettre1 = nullptr; // in the menu with a record's folder only
    QMenu *m_optionsMenu = nullptr;
    FileActions m_files { this, *this };
    bool m_sexToChoose = false; // the box that says so is still to show
    QString m_toFillIn; // what a file left unknown, said once the window shows

    toolkit::TAnnouncer *m_announcer = nullptr;

    bool m_firstShowDone = false;
    bool m_profileRefreshed = false; // the first refresh, at the starting age, has run
    bool m_firstFrameReported = false;
    bool m_selectingPageFromCode = false;
    // The keys of a site page, and those of the synthesis page, are said on entering the first one.
    bool m_siteKeysSaid = false;
    bool m_synthesisKeysSaid = false;
};

} // namespace zal::app
