// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/zal.h"

#include "app/synthesispage.h"

#include "exchange/inerttext.h"
#include "report/clipboardreport.h"
#include "report/help.h"
#include "report/infos.h"
#include "report/printdialog.h"
#include "report/printreport.h"
#include "toolkit/accessibility.h"
#include "toolkit/builders.h"
#include "toolkit/convert.h"
#include "toolkit/datepicker.h"
#include "toolkit/glyphs.h"
#include "toolkit/menukeys.h"
#include "toolkit/readonlyedit.h"
#include "version/version.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace zal::app {

namespace {

// The central widget's fixed size. The status bar takes its bottom 33 pixels: 394 - 33 = 361, so
// it starts exactly where the 361-pixel-high tab control ends.
constexpr QSize kClientSize(667, 394);

// The executable's folder with a trailing slash, used as the starting folder of both record
// dialogs.
QString programFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

// Filter and default suffix shared by the open and save dialogs; the folder is left empty here and
// filled in by FormCreate.
FileDialogSettings recordDialogSettings()
{
    return { QString(), QStringLiteral("ZAL (*.zal)"), QStringLiteral("zal") };
}

} // namespace

// The flags name a title, system menu, minimize and close button but no maximize hint, so with
// CustomizeWindowHint no maximize button is asked for; the window's size is fixed further down.
Tzal_main::Tzal_main(QWidget *parent)
    : QMainWindow(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("zal_main"));
    setWindowTitle(QStringLiteral("Zal ") + QLatin1StringView(kVersion));
    setWindowIcon(toolkit::glyphs::programIcon());
    setFont(toolkit::formFont());

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // Every child below is placed by absolute geometry inside these 667 by 394 pixels.
    client->setFixedSize(kClientSize);
    setCentralWidget(client);

    PageControl1 = new QTabWidget(client);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 665, 361);
    // The hand shows over the tabs; the pages keep the arrow.
    PageControl1->tabBar()->setCursor(Qt::PointingHandCursor);
    PageControl1->setAccessibleName(QStringLiteral("Pages"));
    PageControl1->tabBar()->setAttribute(Qt::WA_Hover);

    // The announcer is made before the builders run; buildPages comes first because it sets the
    // header pointers and the mirrors that the rest of the window reads.
    m_announcer = new toolkit::TAnnouncer(client);
    buildPages();
    buildStatusBar();
    buildMenu();
    addScreenReaderAids();

    // Only a tab change the user makes runs PageControl1Change; code that switches tabs sets
    // m_selectingPageFromCode around it. The setCurrentIndex(0) in buildPages ran before this
    // connection, so it triggers nothing.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!m_selectingPageFromCode)
            PageControl1Change();
    });
    // TabSheet7 is watched for each Show and the client for its first Paint (see eventFilter).
    TabSheet7->installEventFilter(this);
    client->installEventFilter(this);

    // FormCreate needs the controls and the connections built above.
    FormCreate();
    // Fixes the window to its layout's size hint: the fixed client plus the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Tzal_main::~Tzal_main() = default;

void Tzal_main::buildPages()
{
    // The synthesis page is built and added first; it must exist before the loop, which reads its
    // mirrors.
    buildSynthesisPage();
    PageControl1->addTab(TabSheet7, QStringLiteral("S&ynthèse"));
    // Pages are made inside the tab control so they inherit its font from the start.
    const pages::PageContext context { &m_assessment.header };
    for (const pages::Site &site : pages::sites()) {
        // Each page gets a pointer to the shared header and the state of its own site, both held
        // in m_assessment, a member of the window; pages are placed by their pageIndex after the
        // synthesis at index 0.
        pages::SitePage *page = pages::makePage(site, context, PageControl1);
        m_pages[size_t(site.id)] = page;
        page->showIn(m_assessment.site(site.id));
        PageControl1->insertTab(site.pageIndex(), page, QString::fromUtf8(site.tabCaption));
        QLineEdit *mirror = mirrors[size_t(site.id)];
        // The mirror's tooltip follows the page's decision note; the lambda holds only the two
        // widget pointers.
        connect(page, &pages::SitePage::decisionNoteChanged, this,
            [mirror, page] { mirror->setToolTip(page->decisionNote()); });
    }
    PageControl1->setCurrentIndex(0);
}

// The synthesis page's controls are the window's header: their handlers are the window's.
void Tzal_main::buildSynthesisPage()
{
    // The page owns its controls; the window keeps copies of the pointers so its handlers reach
    // them directly.
    auto *synthesis = new SynthesisPage(PageControl1);
    TabSheet7 = synthesis;
    DateTimePicker1 = synthesis->DateTimePicker1;
    p_name = synthesis->p_name;
    sexe = synthesis->sexe;
    p_age = synthesis->p_age;
    BitBtn1 = synthesis->BitBtn1;
    SpeedButton10 = synthesis->SpeedButton10;
    siteButtons = synthesis->siteButtons;
    mirrors = synthesis->mirrors;
    connect(synthesis, &SynthesisPage::siteChosen, this, &Tzal_main::showSitePage);
    // Connected before the handlers below: Qt calls slots in connection order, so on a click on
    // sexe or a change of p_age the header is already written when sexeClick or p_ageChange reads
    // the assessment.
    keepHeaderInAssessment();
    connect(sexe, &TRadioGroup::onClick, this, &Tzal_main::sexeClick);
    connect(p_age, &toolkit::TSpinEdit::onChange, this, &Tzal_main::p_ageChange);
    connect(BitBtn1, &QPushButton::clicked, this, &Tzal_main::BitBtn1Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &Tzal_main::SpeedButton10Click);
}

// Each change of a header control is written into the assessment before the handlers the form
// gives it run (they read the assessment): the header's date, name, sex and age are the
// assessment's. An age is known while the field holds a whole number it accepts; a sex once an
// item is chosen.
void Tzal_main::keepHeaderInAssessment()
{
    // The lambdas keep a reference to the header, a member of the window's assessment, so it lives
    // as long as the connections.
    assessment::Header &header = m_assessment.header;
    const auto writeDate = [this, &header] { header.date = DateTimePicker1->date(); };
    const auto writeName = [this, &header] { header.name = p_name->text(); };
    const auto writeSex = [this, &header] {
        const int chosen = sexe->itemIndex();
        // No item chosen (-1) leaves the sex unknown; index 1 means a woman, 0 a man.
        header.woman = chosen < 0 ? std::nullopt : std::optional<bool>(chosen == 1);
    };
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, writeDate);
    connect(p_name, &QLineEdit::textChanged, this, writeName);
    connect(sexe, &TRadioGroup::onClick, this, writeSex);
    connect(sexe, &TRadioGroup::itemIndexChanged, this, writeSex); // clearing runs no onClick
    connect(p_age, &toolkit::TSpinEdit::onChange, this, &Tzal_main::readAgeIntoHeader);
    // Seeds the header from the controls as built, since the signals only report later changes.
    writeDate();
    writeName();
    writeSex();
    readAgeIntoHeader();
}

void Tzal_main::readAgeIntoHeader()
{
    // Empty or non-numeric text gives no value, and a number outside minValue..maxValue is refused
    // too: "45" within the range stores 45, while "4a" or a value past maxValue stores no age.
    const std::optional<int> typed = toolkit::parseWholeNumber(p_age->text());
    const bool accepted = typed && *typed >= p_age->minValue() && *typed <= p_age->maxValue();
    m_assessment.header.age = accepted ? typed : std::nullopt;
}

void Tzal_main::buildStatusBar()
{
    // Laid over the client's bottom strip: y = 394 - 33 = 361, full width 667, 33 high.
    sbar = new toolkit::TAdvStatus(centralWidget());
    sbar->setObjectName(QStringLiteral("sbar"));
    sbar->setGeometry(0, kClientSize.height() - 33, kClientSize.width(), 33);
    sbar->addPanel(150, Qt::AlignHCenter);
    sbar->addPanel(150, Qt::AlignHCenter);
    sbar->addPanel(190, Qt::AlignLeft);
    sbar->addPanel(50, Qt::AlignLeft);

    SpeedButton1 = new TSpeedButton(QStringLiteral("Valider"), sbar);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(304, 6, 105, 25);
    SpeedButton1->setIcon(toolkit::glyphs::checkMark());
    SpeedButton1->setFont(toolkit::arialFont(16, true));
    // Navy button text for "Valider"; the palette is copied, changed and set back.
    QPalette validate = SpeedButton1->palette();
    validate.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    SpeedButton1->setPalette(validate);
    SpeedButton1->setToolTip(toolkit::withShortcut(
        QStringLiteral("Calcul du groupe à risque"), toolkit::kValidateShortcutName));
    toolkit::addButtonShortcut(this, SpeedButton1, toolkit::kValidateShortcut);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tzal_main::SpeedButton1Click);

    SpeedButton2 = new TSpeedButton(QString(), sbar);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setGeometry(440, 6, 49, 25);
    SpeedButton2->setIcon(toolkit::glyphs::dustbin());
    SpeedButton2->setToolTip(
        toolkit::withShortcut(QStringLiteral("Remise à zéro"), toolkit::kResetShortcutName));
    toolkit::addButtonShortcut(this, SpeedButton2, toolkit::kResetShortcut);
    SpeedButton2->setAccessibleName(QStringLiteral("Remise à zéro"));
    connect(SpeedButton2, &QToolButton::clicked, this, &Tzal_main::SpeedButton2Click);
}

void Tzal_main::buildMenu()
{
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *Options1 = MainMenu1->addMenu(QStringLiteral("&Options"));
    Options1->setObjectName(QStringLiteral("Options1"));

    // Makes an action with icon and caption, names it after the form's entry, connects it to a
    // member handler and returns it so shortcuts or enabled state can be set afterwards.
    auto add = [this](QMenu *menu, const char *name, const QString &caption, const QIcon &icon,
                   void (Tzal_main::*handler)()) {
        QAction *action = menu->addAction(icon, caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(Options1, "Pressepapier1", QStringLiteral("P&resse-papier"), toolkit::glyphs::clipboard(),
        &Tzal_main::Pressepapier1Click);
    QAction *Imprimer1 = add(Options1, "Imprimer1", QStringLiteral("&Imprimer"),
        toolkit::glyphs::printer(), &Tzal_main::Imprimer1Click);
    add(Options1, "CompteRendu1", QStringLiteral("Compte rendu P&DF…"), QIcon(),
        &Tzal_main::CompteRendu1Click);
    add(Options1, "ExportFhir1", QStringLiteral("Export &FHIR…"), QIcon(),
        &Tzal_main::ExportFhir1Click);
    OuvrirFhir1 = add(Options1, "OuvrirFhir1", QStringLiteral("&Ouvrir un export FHIR…"), QIcon(),
        &Tzal_main::OuvrirFhir1Click);
    OuvrirFhir1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // In the menu only once the practice software names the record's folder (setOutputDir).
    Transmettre1 = new QAction(QStringLiteral("&Transmettre au dossier"), this);
    Transmettre1->setObjectName(QStringLiteral("Transmettre1"));
    connect(Transmettre1, &QAction::triggered, this, &Tzal_main::Transmettre1Click);
    // Kept so Transmettre1, owned by the window and not yet in any menu, can be inserted into this
    // menu later.
    m_optionsMenu = Options1;
    Options1->addSeparator();
    QAction *Charger1 = add(Options1, "Charger1", QStringLiteral("&Charger"),
        toolkit::glyphs::openFolder(), &Tzal_main::Charger1Click);
    QAction *Sauver1 = add(Options1, "Sauver1", QStringLiteral("&Enregistrer"),
        toolkit::glyphs::floppy(), &Tzal_main::Sauver1Click);
    Charger1->setEnabled(false); // no patient record is ever read or written
    Sauver1->setEnabled(false);
    Options1->addSeparator();
    QAction *Quitter1
        = add(Options1, "Quitter1", QStringLiteral("&Quitter"), QIcon(), &Tzal_main::Quitter1Click);

    QMenu *help = MainMenu1->addMenu(QStringLiteral("&?"));
    help->setObjectName(QStringLiteral("N1"));
    QAction *Aide1 = add(help, "Aide1", QStringLiteral("&Aide"), QIcon(), &Tzal_main::Aide1Click);
    help->addSeparator();
    add(help, "Infos1", QStringLiteral("&Infos"), QIcon(), &Tzal_main::Infos1Click);

    // The desktop's usual keys, shown beside the entries; spelt out rather than taken from the
    // platform's standard keys, which leave some of them empty on Windows.
    Imprimer1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Quitter1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    Aide1->setShortcut(QKeySequence(Qt::Key_F1));
    toolkit::addMenuBarKey(this, MainMenu1);
    toolkit::keepFocusOnMenuBar(MainMenu1);
}

// Runs after the header connections exist, so today's date goes through dateChanged into the
// header. Both record dialogs start in the program's folder.
void Tzal_main::FormCreate()
{
    DateTimePicker1->setDate(QDate::currentDate());
    OpenDialog1 = recordDialogSettings();
    OpenDialog1.initialDir = programFolder();
    SaveDialog1 = recordDialogSettings();
    SaveDialog1.initialDir = programFolder();
}

void Tzal_main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show the program causes counts; spontaneous shows, sent by the window system
    // such as on restoring from minimized, return early, as do all later ones.
    if (m_firstShowDone || event->spontaneous())
        return;
    m_firstShowDone = true;
    // The profile refresh runs before the first frame, never from inside a paint event. A patient
    // started without an age is asked for it by one box, once the window shows (showSexToChoose).
    refreshAtHeaderAge(false);
    // Centres the window: the available area's centre minus the window's own centre gives the
    // top-left corner to move to.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

bool Tzal_main::eventFilter(QObject *watched, QEvent *event)
{
    // Runs on every Show of the synthesis page, that is each time its tab is brought up.
    if (watched == TabSheet7 && event->type() == QEvent::Show)
        TabSheet7Show();
    if (watched == centralWidget() && event->type() == QEvent::Paint && !m_firstFrameReported) {
        m_firstFrameReported = true;
        // Queued with a zero delay so firstFramePainted is emitted after the paint event has
        // finished; the flag makes this happen once only.
        QTimer::singleShot(0, this, &Tzal_main::firstFramePainted);
    }
    // The filter never swallows an event: the watched widgets still get theirs.
    return QMainWindow::eventFilter(watched, event);
}

void Tzal_main::Quitter1Click()
{
    close();
}

// The sites of the patient's sex as the model holds them (the pages show the same).
void Tzal_main::Pressepapier1Click()
{
    // A copy of the assessment as shown. A site with no outcome still gives a block, with its
    // title and an empty verdict and strategy.
    const assessment::Assessment shown = assessment();
    QList<report::ReportBlock> blocks;
    for (const pages::Site *site : patientSites()) {
        const std::optional<assessment::Outcome> &outcome = shown.site(site->id).outcome;
        blocks.append({ sitePage(site->id)->title(),
            outcome ? toolkit::toQString(outcome->verdict) : QString(),
            outcome ? toolkit::toQStringList(outcome->strategy) : QStringList() });
    }
    report::putReportOnClipboard(blocks);
}

// The synthesis page, then the patient's site pages.
void Tzal_main::printReport(QPrinter &printer)
{
    // Printed in tab order: the synthesis page first, then only the sites of the patient's sex.
    QList<QWidget *> sheets { TabSheet7 };
    for (const pages::Site *site : patientSites())
        sheets.append(sitePage(site->id));
    report::printPages(printer, sheets);
}

void Tzal_main::Imprimer1Click()
{
    QPrinter printer;
    // Sharp enough for small print and quick to render; a resolution chosen in the dialog wins.
    printer.setResolution(report::reportResolution);
    QPrintDialog PrintDialog1(&printer, this);
    PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
    // The printer, its properties and the number of copies: every sheet is always printed.
    report::offerWholeReportOnly(PrintDialog1);
    // A cancelled dialog prints nothing.
    if (report::execPrintDialog(PrintDialog1) != QDialog::Accepted)
        return;
    printReport(printer);
}

void Tzal_main::Aide1Click()
{
    report::showHelpTopic(
        this, report::helpFilePath(), QString::fromLatin1(report::helpEntryTopic));
}

void Tzal_main::Infos1Click()
{
    report::showInfos(this);
}

namespace {
// The record entries stay disabled; their dialogs read and write nothing.
void showRecordDialog(
    QWidget *owner, const FileDialogSettings &settings, bool save, const char *name)
{
    toolkit::readFileDialogNamesWhole();
    QFileDialog dialog(owner, QString(), settings.initialDir, settings.filter);
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.setDefaultSuffix(settings.defaultSuffix);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The dialog's result is ignored: nothing is opened or saved.
    dialog.exec();
}
} // namespace

void Tzal_main::Charger1Click()
{
    showRecordDialog(this, OpenDialog1, false, "OpenDialog1");
}

void Tzal_main::Sauver1Click()
{
    showRecordDialog(this, SaveDialog1, true, "SaveDialog1");
}

} // namespace zal::app
