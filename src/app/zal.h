// The main window: the patient header and synthesis page, the seven site pages, the status bar
// with "Valider" and the page reset, and the menu.
#pragma once

#include "app/pages/sitepages.h"
#include "toolkit/AdvStatus.h"

#include <QMainWindow>
#include <array>

class QAction;
class QDateEdit;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTabWidget;

namespace zal::app {

using pages::TRadioGroup;
using toolkit::TSpeedButton;

// The open and save dialogs' settings; the dialogs themselves are made when used.
struct FileDialogSettings {
    QString initialDir;
    QString filter;
    QString defaultSuffix;
};

class Tzal_main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tzal_main(QWidget *parent = nullptr);
    ~Tzal_main() override;

    // Patient header (synthesis page).
    QDateEdit *DateTimePicker1;
    QLineEdit *p_name;
    TRadioGroup *sexe;
    toolkit::TSpinEdit *p_age;
    QPushButton *BitBtn1; // "Wizard"

    QTabWidget *PageControl1;
    QWidget *TabSheet7; // synthesis page
    pages::ProstatePage *ZAL1;
    pages::SkinPage *TabSheet1;
    pages::MelanomaPage *TabSheet2;
    pages::MouthPage *TabSheet3;
    pages::ColorectalPage *TabSheet4;
    pages::CervixPage *TabSheet5;
    pages::BreastPage *TabSheet6;

    std::array<TSpeedButton *, 7> siteButtons; // SpeedButton3 .. SpeedButton9
    std::array<QLineEdit *, 7> mirrors; // Edit1 .. Edit7
    TSpeedButton *SpeedButton10; // reset all

    toolkit::TAdvStatus *sbar;
    TSpeedButton *SpeedButton1; // "Valider"
    TSpeedButton *SpeedButton2; // page reset

    QAction *Pressepapier1, *Imprimer1, *Charger1, *Sauver1, *Quitter1, *Aide1, *Infos1;
    FileDialogSettings OpenDialog1, SaveDialog1;

    pages::SitePages sitePages() const;
    pages::SitePage *sitePage(int pageIndex) const; // 1..7, nullptr otherwise

    // Start-up and menu.
    void FormCreate();
    void Quitter1Click();
    void Pressepapier1Click();
    void Imprimer1Click();
    void printReport(QPrinter &printer); // the job, apart from its dialog
    void Aide1Click();
    void Infos1Click();
    void Charger1Click();
    void Sauver1Click();

    // Profile refresh and the header's handlers.
    void FormPaint();
    void p_ageChange();
    void sexeClick();

    // Verdicts.
    void SpeedButton1Click();
    void maj();
    void prostate();
    void epithelioma();
    void melanome();
    void korl();
    void colorectal();
    void uterus();
    void ksein();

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

signals:
    // The first frame with the refreshed profile has been painted (start-up measurement).
    void firstFramePainted();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPages();
    void buildSynthesisPage();
    void buildStatusBar();
    void buildMenu();
    void resetSite(pages::SitePage *page, int mirrorIndex);
    bool isMan() const { return sexe->itemIndex() == 0; }
    void setMirror(int index, const QString &text, const QString &note);

    bool m_firstShowDone = false;
    bool m_firstFrameReported = false;
    bool m_selectingPageFromCode = false;
};

// The one main window of the program.
extern Tzal_main *zal_main;

} // namespace zal::app
