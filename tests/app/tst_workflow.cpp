// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the practice's workflow, read as the user sees it: started with the patient as
// if the header had been typed, resumed from its own export, a refused file leaving everything as
// it was, and the results handed back to the record's folder without overwriting anything.
#include "mainwindowfixture.h"

#include "app/evaluate.h"

#include "exchange/fhirwriter.h"
#include "report/exportfile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using zal::testing::MainWindowFixture;

namespace {

// What the user sees of the whole window, and the record it exports, identifiers aside.
QStringList seen(const MainWindowFixture &f)
{
    QStringList lines;
    lines << f.ui->DateTimePicker1->date().toString(Qt::ISODate) << f.ui->p_name->text()
          << QString::number(f.ui->sexe->itemIndex()) << f.ui->p_age->text();
    for (int i = 0; i < f.ui->PageControl1->count(); ++i)
        lines << u"tab %1 %2"_s.arg(i).arg(f.ui->PageControl1->isTabVisible(i));
    for (const QLineEdit *mirror : f.ui->mirrors)
        lines << mirror->objectName() + u'=' + mirror->text() + u'|' + mirror->toolTip();
    lines << zal::testing::verdictsShown(f.main());
    for (int panel = 0; panel < f.ui->sbar->panelCount(); ++panel)
        lines << f.ui->sbar->panelText(panel);
    // Every answer, by name: the pages' order among the window's children follows the navigation.
    QStringList answers;
    for (const auto *box : f->findChildren<zal::toolkit::TCheckBox *>())
        answers << u"%1 %2 %3"_s.arg(box->objectName()).arg(box->isChecked()).arg(box->isEnabled());
    for (const auto *group : f->findChildren<zal::toolkit::TRadioGroup *>())
        answers << u"%1 %2"_s.arg(group->objectName()).arg(group->itemIndex());
    answers.sort();
    lines << answers;
    QString bundle = QString::fromUtf8(zal::exchange::fhirJson(f->patientRecord()));
    // The entries' random UUIDs, in their fullUrls and as the Patient's id.
    bundle.replace(QRegularExpression(u"[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"_s), u"X"_s);
    lines << bundle.split(u'\n');
    return lines;
}

zal::exchange::Patient woman52()
{
    zal::exchange::Patient patient;
    patient.date = QDate(2026, 11, 2);
    patient.name = u"Anne Lefèvre"_s;
    patient.woman = true;
    patient.age = 52;
    return patient;
}

// A woman of 52 with answers on several pages, each evaluated by "Valider".
void answerSeveralSites(MainWindowFixture &f)
{
    f->applyPatient(woman52());
    f.openPage(2);
    MainWindowFixture::click(f->findChild<QAbstractButton *>(u"pcb5"_s));
    f.validate();
    f.openPage(4);
    MainWindowFixture::click(
        f.ui->TabSheet3->findChild<zal::toolkit::TRadioGroup *>(u"tabac"_s)->item(1));
    MainWindowFixture::click(
        f.ui->TabSheet3->findChild<zal::toolkit::TRadioGroup *>(u"orl_q2"_s)->item(0));
    f.validate();
    f.openPage(6);
    MainWindowFixture::click(f->findChild<QAbstractButton *>(u"ut_q1"_s));
    MainWindowFixture::click(f->findChild<QAbstractButton *>(u"ut_q4"_s));
    f.validate();
    f.openPage(7);
    MainWindowFixture::click(
        f.ui->TabSheet6->findChild<zal::toolkit::TRadioGroup *>(u"sein_q3"_s)->item(1));
    f.validate();
    f.ui->PageControl1->setCurrentIndex(0);
}

QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

} // namespace

class TestWorkflow : public QObject {
    Q_OBJECT

private slots:
    void startedWithPatientIsAsTyped();
    void patientWithoutSexIsAskedFor();
    void exportOpenedAgainRestoresEverything();
    void reasonsRestoredForEveryPatient_data();
    void reasonsRestoredForEveryPatient();
    void anotherPatientsFileKeepsNothingOfTheFirst();
    void recordCarriesNoLeftoverVerdict();
    void startedBeforeTheWindowShows();
    void startedWithoutAnAgeOneBox_data();
    void startedWithoutAnAgeOneBox();
    void validateWithoutAnAge_data();
    void validateWithoutAnAge();
    void verdictFollowsTheAgeOnEveryView_data();
    void verdictFollowsTheAgeOnEveryView();
    void answersAloneOpenedInTheWindow_data();
    void answersAloneOpenedInTheWindow();
    void refusedFileLeavesTheWindowAsItWas_data();
    void refusedFileLeavesTheWindowAsItWas();
    void handedBackWithSafeNamesNeverOverwriting();
    void handedBackBesideANeighboursFiles();
    void handingBackOnlyWithAFolder();
    void recordWaitsForItsAgeAndCurrentVerdicts_data();
    void recordWaitsForItsAgeAndCurrentVerdicts();
    void noRecordForAnUnknownHeader_data();
    void noRecordForAnUnknownHeader();
    void closedAnswerOfARecordSystem();
    void evaluatedWithoutWindow();
    void contradictionSaidOnOpening_data();
    void contradictionSaidOnOpening();
};

void TestWorkflow::startedWithPatientIsAsTyped()
{
    QStringList typed;
    {
        MainWindowFixture f;
        f.ui->DateTimePicker1->setDate(QDate(2026, 11, 2));
        f.ui->p_name->setText(u"Anne Lefèvre"_s);
        f.setSex(1);
        f.setAge(52);
        typed = seen(f);
    }
    MainWindowFixture f;
    f->applyPatient(woman52());
    QCOMPARE(seen(f), typed);
}

// Started with the patient, the header is filled before the window first shows: every site still
// gets its verdict before any evaluation (none left empty).
void TestWorkflow::startedBeforeTheWindowShows()
{
    for (const int age : { 20, 45, 52, 77 }) {
        for (const bool woman : { false, true }) {
            zal::app::Tzal_main window;
            zal::exchange::Patient patient = woman52();
            patient.woman = woman;
            patient.age = age;
            window.applyPatient(patient);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            for (const zal::pages::Site *site : window.patientSites()) {
                const QString verdict = window.sitePage(site->id)->riskPanel()->caption();
                QVERIFY2(verdict == u"A déterminer"_s || verdict == u"Non concerné"_s,
                    qPrintable(u"%1 %2 ans, %3 : « %4 »"_s.arg(woman ? u"femme"_s : u"homme"_s)
                                   .arg(age)
                                   .arg(window.sitePage(site->id)->title(), verdict)));
            }
        }
    }
}

void TestWorkflow::startedWithoutAnAgeOneBox_data()
{
    QTest::addColumn<bool>("sexGiven");
    QTest::addRow("a woman without an age") << true;
    QTest::addRow("neither sex nor age") << false;
}

// As the program starts with a patient: the header applied, the window shown, then the box.
void TestWorkflow::startedWithoutAnAgeOneBox()
{
    QFETCH(bool, sexGiven);
    QList<zal::toolkit::MessageRecord> messages;
    zal::toolkit::setMessageInterceptor(
        [&messages](const zal::toolkit::MessageRecord &record) { messages.append(record); });
    {
        zal::app::Tzal_main window;
        zal::exchange::Patient patient = woman52();
        patient.age.reset();
        patient.birthDate.reset();
        if (!sexGiven)
            patient.woman.reset();
        window.applyPatient(patient);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showSexToChoose();
        QCOMPARE(window.findChild<zal::toolkit::TSpinEdit *>(u"p_age"_s)->text(), QString());
    }
    zal::toolkit::setMessageInterceptor({});
    QCOMPARE(messages.size(), 1);
    const QStringList lines = messages.constFirst().text.split(u'\n');
    QCOMPARE(lines.size(), sexGiven ? 1 : 2);
    QVERIFY2(lines.constFirst().startsWith(u"L'âge du patient n'est pas connu : tapez-le"_s),
        qPrintable(lines.constFirst()));
    if (!sexGiven)
        QVERIFY2(lines.constLast().startsWith(u"Le sexe du patient n'est pas connu"_s),
            qPrintable(lines.constLast()));
}

void TestWorkflow::validateWithoutAnAge_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QString>("said"); // the one box; none where the rule reads no age
    const QString typeIt = u"L'âge du patient manque : tapez-le avant d'évaluer."_s;
    QTest::addRow("skin") << 2 << typeIt;
    QTest::addRow("colorectal") << 5 << typeIt;
    QTest::addRow("melanoma reads no age") << 3 << QString();
}

// "Valider" decides at the header's age: while it holds none (the field emptied over 60), a rule
// that reads the age decides nothing and one box says what to type, never the toolkit's
// conversion error; the page keeps what it showed.
void TestWorkflow::validateWithoutAnAge()
{
    QFETCH(int, pageIndex);
    QFETCH(QString, said);
    MainWindowFixture f;
    f.setSex(0);
    f.setAge(60);
    f.typeAge(QString());
    f.openPage(pageIndex);
    QCOMPARE(f.ui->p_age->text(), QString());
    const QString before = f.ui->sitePage(pageIndex)->riskPanel()->caption();
    f.validate();
    const QString after = f.ui->sitePage(pageIndex)->riskPanel()->caption();
    for (const zal::toolkit::MessageRecord &message : f.messages)
        QVERIFY2(!message.text.contains(u"valeur entière"_s), qPrintable(message.text));
    if (said.isEmpty()) {
        QVERIFY(f.messages.isEmpty());
        QVERIFY(f.ui->sitePage(pageIndex)->riskPanel()->accessibleDescription().startsWith(
            u"Décidé par"_s));
        return;
    }
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.messages.constFirst().text, said);
    QCOMPARE(after, before);
    QCOMPARE(
        f.ui->sitePage(pageIndex)->riskPanel()->accessibleDescription(), u"Pas encore évalué"_s);
}

void TestWorkflow::verdictFollowsTheAgeOnEveryView_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QStringList>("strategy");
    QTest::addRow("breast, 20 corrected to 60")
        << 1 << QList<int> { 20, 60 } << 7 << u"A déterminer"_s << QStringList();
    QTest::addRow("breast, 60 corrected to 20")
        << 1 << QList<int> { 60, 20 } << 7 << u"Non concerné"_s
        << QStringList { u"Pas de dépistage proposé"_s };
    QTest::addRow("skin, 30 corrected to 60")
        << 0 << QList<int> { 30, 60 } << 2 << u"A déterminer"_s << QStringList();
    QTest::addRow("mouth, 60 corrected to 45")
        << 0 << QList<int> { 60, 45 } << 4 << u"Non concerné"_s << QStringList();
    QTest::addRow("mouth, 45 corrected to 60")
        << 0 << QList<int> { 45, 60 } << 4 << u"A déterminer"_s << QStringList();
}

// A verdict no evaluation decided says what the current age says, on the page, the synthesis, the
// clipboard and the record alike.
void TestWorkflow::verdictFollowsTheAgeOnEveryView()
{
    QFETCH(int, sex);
    QFETCH(QList<int>, ages);
    QFETCH(int, pageIndex);
    QFETCH(QString, verdict);
    QFETCH(QStringList, strategy);
    MainWindowFixture f;
    f.setSex(sex);
    for (const int age : ages)
        f.setAge(age);
    const zal::pages::SitePage *page = f.ui->sitePage(pageIndex);
    QCOMPARE(page->riskPanel()->caption(), verdict);
    QCOMPARE(page->adviceMemo()->lines(), strategy);
    QCOMPARE(f.mirror(pageIndex), verdict);
    f->findChild<QAction *>(u"Pressepapier1"_s)->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    const QString block = page->titlePanel()->caption() + u"\r\nGroupe à risque : "_s + verdict
        + u"\r\nStratégie de dépistage : \r\n"_s;
    QVERIFY2(copied.contains(block), qPrintable(copied));
    for (const zal::assessment::SiteRecord &site : f->patientRecord().sites) {
        if (site.title == page->titlePanel()->caption()) {
            QCOMPARE(site.verdict, verdict);
            QCOMPARE(site.strategy, strategy);
        }
    }
}

void TestWorkflow::patientWithoutSexIsAskedFor()
{
    MainWindowFixture f;
    zal::exchange::Patient patient = woman52();
    patient.woman.reset();
    f->applyPatient(patient);
    f->showSexToChoose();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.constFirst().text.contains(u"sexe du patient n'est pas connu"_s));
    QCOMPARE(f.ui->p_name->text(), u"Anne Lefèvre"_s);
    QCOMPARE(f.ui->p_age->text(), u"52"_s);
    // Neither sex shows chosen, in the header or the status bar, and nothing goes to the record's
    // folder until one is.
    QCOMPARE(f.ui->sexe->itemIndex(), -1);
    QCOMPARE(f.ui->sbar->panelText(0), QString());
    f.setAge(53); // a refresh shows no sex either
    QCOMPARE(f.ui->sbar->panelText(0), QString());
    QTemporaryDir folder;
    f->setOutputDir(folder.path());
    auto *transmit = f->findChild<QAction *>(u"Transmettre1"_s);
    transmit->trigger();
    QVERIFY(QDir(folder.path()).isEmpty());
    QVERIFY(f.messages.constLast().text.contains(u"Rien n'a été écrit"_s));
    f.setSex(0);
    QCOMPARE(f.ui->sbar->panelText(0), u"Homme"_s);
    transmit->trigger();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

void TestWorkflow::exportOpenedAgainRestoresEverything()
{
    QTemporaryDir folder;
    QString exported;
    QStringList before;
    {
        MainWindowFixture f;
        answerSeveralSites(f);
        before = seen(f);
        exported = writeFile(folder, u"export.json"_s, zal::exchange::fhirJson(f->patientRecord()));
    }
    QVERIFY(!exported.isEmpty());
    MainWindowFixture f;
    QVERIFY(f->openBundle(exported));
    QCOMPARE(f.errorCount(), 0);
    QCOMPARE(seen(f), before);
}

// A record system's bundle: a Patient (born on 30 June 1974 when `born`) and the breast's answers
// alone, authored on 13 December 2026, nothing evaluated.
QByteArray answersAlone(bool born)
{
    const QByteArray birth = born ? R"(,"birthDate":"1974-06-30")" : "";
    return R"({"resourceType":"Bundle","type":"collection","entry":[
{"resource":{"resourceType":"Patient","name":[{"text":"Anne Lefèvre"}],"gender":"female")"
        + birth + R"(}},
{"resource":{"resourceType":"QuestionnaireResponse","status":"completed","authored":"2026-12-13",
"item":[{"linkId":"breast","item":[
{"linkId":"sein_q3","answer":[{"valueCoding":{"code":"sein_q3-2"}}]},
{"linkId":"sein_q4","answer":[{"valueCoding":{"code":"sein_q4-0"}}]}]}]}}]})";
}

// Whatever decided a verdict (the profile refresh, "Valider", the site table's default), the
// reopened export shows every site as its record says, and the next profile refresh keeps it.
void TestWorkflow::reasonsRestoredForEveryPatient_data()
{
    QTest::addColumn<bool>("woman");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("answered");
    for (const bool woman : { false, true })
        for (const int age : { 20, 30, 45, 52, 63, 77 })
            for (const bool answered : { false, true })
                QTest::addRow(
                    "%s of %d%s", woman ? "woman" : "man", age, answered ? ", pages answered" : "")
                    << woman << age << answered;
}

void TestWorkflow::reasonsRestoredForEveryPatient()
{
    QFETCH(bool, woman);
    QFETCH(int, age);
    QFETCH(bool, answered);
    QTemporaryDir folder;
    QString exported;
    zal::assessment::PatientRecord record;
    {
        MainWindowFixture f;
        zal::exchange::Patient patient = woman52();
        patient.woman = woman;
        patient.age = age;
        f->applyPatient(patient);
        if (answered) {
            // The life expectancy unticked and left so: the prostate shows its default.
            if (!woman && age > 50) {
                f.openPage(1);
                MainWindowFixture::click(f->findChild<QAbstractButton *>(u"pros_a3"_s));
            }
            f.openPage(2);
            MainWindowFixture::click(f->findChild<QAbstractButton *>(u"pcb5"_s));
            f.validate();
            f.openPage(5);
            f.validate();
            f.ui->PageControl1->setCurrentIndex(0);
        }
        record = f->patientRecord();
        exported = writeFile(folder, u"export.json"_s, zal::exchange::fhirJson(record));
    }
    QVERIFY(!exported.isEmpty());
    MainWindowFixture f;
    QVERIFY(f->openBundle(exported));
    QCOMPARE(f.errorCount(), 0);
    QCOMPARE(zal::testing::verdictsShown(f.main()), zal::testing::verdictsRecorded(record));
    QCOMPARE(
        zal::testing::verdictsRecorded(f->patientRecord()), zal::testing::verdictsRecorded(record));
    f->FormPaint();
    QCOMPARE(zal::testing::verdictsShown(f.main()), zal::testing::verdictsRecorded(record));
}

// A profile refresh keeps some verdicts on show that no longer hold: the breast's "Non concerné"
// of a woman of 20 whose age is then corrected to 60, the strategy lines of the mouth evaluated
// at 60 when the age is corrected to 45. The page keeps them, as it always did; the record
// never does: it gives such a site the verdict a window started for this patient shows.
void TestWorkflow::recordCarriesNoLeftoverVerdict()
{
    MainWindowFixture f;
    f.setSex(1);
    f.setAge(20);
    f.setAge(60);
    f.openPage(4);
    MainWindowFixture::click(
        f.ui->TabSheet3->findChild<zal::toolkit::TRadioGroup *>(u"tabac"_s)->item(1));
    MainWindowFixture::click(
        f.ui->TabSheet3->findChild<zal::toolkit::TRadioGroup *>(u"orl_q2"_s)->item(0));
    f.validate();
    f.ui->PageControl1->setCurrentIndex(0);
    f.setAge(45);
    const zal::pages::SitePage *breast = f->sitePage(zal::pages::SiteId::Breast);
    const zal::pages::SitePage *mouth = f->sitePage(zal::pages::SiteId::Mouth);
    // The pages show what the age says, and what the record says: no verdict of the younger age
    // stays, nor the strategy of the mouth's evaluation the age replaced.
    QCOMPARE(breast->riskPanel()->caption(), u"A déterminer"_s);
    QCOMPARE(breast->adviceMemo()->lines(), QStringList());
    QCOMPARE(mouth->riskPanel()->caption(), u"Non concerné"_s);
    QCOMPARE(mouth->adviceMemo()->lines(), QStringList());

    const zal::assessment::PatientRecord record = f->patientRecord();
    QCOMPARE(record.age, 45);
    QStringList sites;
    for (const zal::assessment::SiteRecord &site : record.sites)
        sites << site.title + u'=' + site.verdict + u'|' + site.decisionNote + u'|'
                + site.strategy.join(u'/');
    QVERIFY2(sites.contains(u"Cancer Sein=A déterminer|Pas encore évalué|"_s),
        qPrintable(sites.join(u'\n')));
    QVERIFY2(sites.contains(u"Cancer de la bouche et Oropharynx=Non concerné|Pas encore évalué|"_s),
        qPrintable(sites.join(u'\n')));
}

// The physician assessed one patient, then opens another's file: the window shows the second
// patient as a window that opened only her file would, nothing of the first one's answers.
void TestWorkflow::anotherPatientsFileKeepsNothingOfTheFirst()
{
    QTemporaryDir folder;
    const QString path = writeFile(folder, u"envoi.json"_s, answersAlone(true));
    QVERIFY(!path.isEmpty());
    QStringList alone;
    {
        MainWindowFixture f;
        QVERIFY(f->openBundle(path));
        alone = seen(f);
    }
    MainWindowFixture f;
    answerSeveralSites(f);
    QVERIFY(f->openBundle(path));
    QCOMPARE(seen(f), alone);
}

void TestWorkflow::answersAloneOpenedInTheWindow_data()
{
    QTest::addColumn<bool>("born");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("breast");
    QTest::addColumn<QString>("said");
    QTest::addRow("the age from the birth date: evaluated at once")
        << true << u"52"_s << u"Groupe à rique important"_s
        << u"Evalués pour la première fois (le fichier n'en donnait que les réponses) :\n- Cancer "
           "Sein"_s;
    QTest::addRow("no age: the field empty, the physician told, nothing decided")
        << false << QString() << u"A déterminer"_s
        << u"L'âge du patient n'est pas connu : tapez-le dans l'en-tête"_s;
}

void TestWorkflow::answersAloneOpenedInTheWindow()
{
    QFETCH(bool, born);
    QFETCH(QString, age);
    QFETCH(QString, breast);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString path = writeFile(folder, u"envoi.json"_s, answersAlone(born));
    MainWindowFixture f;
    QVERIFY(f->openBundle(path));
    f->showSexToChoose();
    QCOMPARE(f.ui->p_age->text(), age);
    // The status bar says no age the file did not give.
    QCOMPARE(f->findChild<zal::toolkit::TAdvStatus *>()->panelText(1),
        age.isEmpty() ? QString() : u"Age : %1 ans"_s.arg(age));
    QCOMPARE(f.ui->sexe->itemIndex(), 1);
    // What the breast page's risk panel shows.
    QCOMPARE(f->findChild<zal::toolkit::TPanel *>(u"sein_risk"_s)->caption(), breast);
    QVERIFY(!f.messages.isEmpty());
    QVERIFY2(f.messages.constLast().text.contains(said), qPrintable(f.messages.constLast().text));
    // One point a line: none begins where another was cut.
    for (const QString &line : f.messages.constLast().text.split(u'\n'))
        QVERIFY2(!line.trimmed().startsWith(u':'), qPrintable(line));
}

void TestWorkflow::refusedFileLeavesTheWindowAsItWas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("not JSON") << QByteArray("{ pas du JSON");
    QTest::addRow("not a Bundle") << QByteArray(R"({"resourceType":"Patient"})");
    QTest::addRow("no answers of ours")
        << QByteArray(R"({"resourceType":"Bundle","type":"collection","entry":[]})");
    QTest::addRow("too large") << QByteArray(1024 * 1024 + 1, ' ');
}

void TestWorkflow::refusedFileLeavesTheWindowAsItWas()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString path = writeFile(folder, u"bad.json"_s, bytes);
    MainWindowFixture f;
    answerSeveralSites(f);
    const QStringList before = seen(f);
    QVERIFY(!f->openBundle(path));
    QCOMPARE(f.errorCount(), 1);
    QVERIFY2(f.messages.constLast().text.contains(u"refusé"_s)
            || f.messages.constLast().text.contains(u"ne peut pas être ouvert"_s),
        qPrintable(f.messages.constLast().text));
    QCOMPARE(seen(f), before);
}

void TestWorkflow::handedBackWithSafeNamesNeverOverwriting()
{
    QTemporaryDir folder;
    MainWindowFixture f;
    zal::exchange::Patient patient = woman52();
    patient.recordId = u"../CON"_s;
    f->applyPatient(patient);
    f->setOutputDir(folder.path());
    auto *transmit = f->findChild<QAction *>(u"Transmettre1"_s);
    QVERIFY(transmit);
    const QList<QAction *> entries = f->findChild<QMenu *>(u"Options1"_s)->actions();
    QCOMPARE(
        entries.indexOf(transmit), entries.indexOf(f->findChild<QAction *>(u"OuvrirFhir1"_s)) + 1);
    transmit->trigger();
    const QStringList first = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(first.size(), 2);
    // Where and what, in a box; the status bar's third panel stays the buttons'.
    QCOMPARE(f.messages.constLast().text,
        u"Transmis au dossier %1 : %2 et %3"_s.arg(
            QDir::toNativeSeparators(QDir(folder.path()).absolutePath()), first.value(1),
            first.value(0)));
    QCOMPARE(f.ui->sbar->panelText(2), QString());
    QByteArray firstPdf;
    {
        QFile pdf(QDir(folder.path()).filePath(first.value(1)));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        firstPdf = pdf.readAll();
    }
    for (const QString &name : first) {
        QVERIFY2(!name.contains(u"..") && !name.contains(u'/'), qPrintable(name));
        QVERIFY2(!name.startsWith(u"CON."_s, Qt::CaseInsensitive), qPrintable(name));
    }
    transmit->trigger();
    const QStringList both = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(both.size(), 4);
    QFile pdf(QDir(folder.path()).filePath(first.value(1)));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.readAll(), firstPdf);
    QCOMPARE(f.errorCount(), 0);
}

// A shared folder holding files under ZAL's names that ZAL did not leave there (a pipe, a link
// out of the folder): the record is handed back, and a box names each of them, left as it is.
void TestWorkflow::handedBackBesideANeighboursFiles()
{
#ifdef Q_OS_WIN
    QSKIP("pipes and links as Linux has them");
#else
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString pipe = u".zal-00000000000000000000000000000001.run"_s;
    const QString link = u".zal-00000000000000000000000000000002-1.tmp"_s;
    QCOMPARE(QProcess::execute(u"mkfifo"_s, { QDir(folder.path()).filePath(pipe) }), 0);
    QVERIFY(QFile::link(elsewhere.path(), QDir(folder.path()).filePath(link)));
    MainWindowFixture f;
    f->applyPatient(woman52());
    f->setOutputDir(folder.path());
    f.messages.clear();
    f->findChild<QAction *>(u"Transmettre1"_s)->trigger();
    QCOMPARE(f.messages.size(), 2);
    const QString said = f.messages.constFirst().text;
    const QStringList lines = said.split(u'\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.filter(pipe).size() == 1 && lines.filter(u"un tube nommé"_s).size() == 1,
        qPrintable(said));
    QVERIFY2(
        lines.filter(link).size() == 1 && lines.filter(u"un lien"_s).size() == 1, qPrintable(said));
    QVERIFY(f.messages.constLast().text.startsWith(u"Transmis au dossier"_s));
    const QDir shared(folder.path());
    QCOMPARE(shared.entryList(QDir::Files).size(), 2);
    QVERIFY(QFileInfo(shared.filePath(link)).isSymLink());
    QCOMPARE(QFileInfo(shared.filePath(pipe)).exists(), true);
    QVERIFY(QDir(elsewhere.path()).isEmpty());
#endif
}

void TestWorkflow::handingBackOnlyWithAFolder()
{
    MainWindowFixture f;
    const auto *options = f->findChild<QMenu *>(u"Options1"_s);
    for (const QAction *entry : options->actions())
        QVERIFY(!entry->text().contains(u"Transmettre"_s));
}

// The record handed back never contradicts itself: nothing is written while the age cannot be
// read, or while a verdict on show is no longer what its page's answers give; the box says what
// to do, and once done the record goes.
void TestWorkflow::recordWaitsForItsAgeAndCurrentVerdicts_data()
{
    using Step = std::function<void(MainWindowFixture &)>;
    QTest::addColumn<Step>("spoil");
    QTest::addColumn<QString>("said");
    QTest::addColumn<Step>("mend");
    QTest::addRow("answer changed after Valider")
        << Step([](MainWindowFixture &f) {
               f.openPage(6);
               MainWindowFixture::click(f->findChild<QAbstractButton *>(u"ut_q4"_s));
           })
        << u"Des réponses ont changé depuis l'évaluation de : Cancer Col utérin.\n"
           "Cliquez « Valider » sur cette page avant d'exporter. Rien n'a été écrit."_s
        << Step([](MainWindowFixture &f) { f.validate(); });
    QTest::addRow("age emptied") << Step([](MainWindowFixture &f) { f.typeAge(QString()); })
                                 << u"L'âge du patient manque : tapez-le avant d'exporter. Rien "
                                    "n'a été écrit."_s
                                 << Step([](MainWindowFixture &f) { f.setAge(52); });
    QTest::addRow("age partly typed") << Step([](MainWindowFixture &f) { f.typeAge(u"5"_s); })
                                      << u"L'âge du patient, « 5 », n'est pas un âge de 18 à "
                                         "120 ans : corrigez-le avant d'exporter. Rien n'a été "
                                         "écrit."_s
                                      << Step([](MainWindowFixture &f) { f.setAge(52); });
}

void TestWorkflow::recordWaitsForItsAgeAndCurrentVerdicts()
{
    using Step = std::function<void(MainWindowFixture &)>;
    QFETCH(Step, spoil);
    QFETCH(QString, said);
    QFETCH(Step, mend);
    QTemporaryDir folder;
    MainWindowFixture f;
    answerSeveralSites(f);
    f->setOutputDir(folder.path());
    spoil(f);
    f.messages.clear();
    f->findChild<QAction *>(u"Transmettre1"_s)->trigger();
    QVERIFY(QDir(folder.path()).isEmpty());
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.messages.constFirst().text, said);
    mend(f);
    f.messages.clear();
    f->findChild<QAction *>(u"Transmettre1"_s)->trigger();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    QCOMPARE(f.errorCount(), 0);
}

// No record leaves the window while the sex or the age is unknown, whichever way it would: each
// says what to fill in, and nothing is written, not even the save dialog asked.
void TestWorkflow::noRecordForAnUnknownHeader_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("sexKnown");
    QTest::addColumn<QString>("said");
    const QString sex = u"Le sexe du patient n'est pas connu : choisissez Homme ou Femme dans "
                        "l'en-tête avant d'exporter. Rien n'a été écrit."_s;
    const QString age = u"L'âge du patient manque : tapez-le avant d'exporter. Rien n'a été "
                        "écrit."_s;
    for (const QString &action : { u"CompteRendu1"_s, u"ExportFhir1"_s, u"Transmettre1"_s }) {
        QTest::addRow("%s, no sex", qPrintable(action)) << action << false << sex;
        QTest::addRow("%s, no age", qPrintable(action)) << action << true << age;
    }
}

void TestWorkflow::noRecordForAnUnknownHeader()
{
    QFETCH(QString, action);
    QFETCH(bool, sexKnown);
    QFETCH(QString, said);
    QTemporaryDir folder;
    int asked = 0;
    zal::report::setSaveFileAsker(
        [&](QWidget *, const QString &, const QString &, const QString &) {
            ++asked;
            return folder.filePath(u"dossier"_s);
        });
    MainWindowFixture f;
    f->setOutputDir(folder.path());
    zal::exchange::Patient patient = woman52();
    if (!sexKnown)
        patient.woman.reset();
    else
        patient.age.reset();
    f->applyPatient(patient);
    QCOMPARE(f.ui->p_age->text(), sexKnown ? QString() : u"52"_s);
    f.messages.clear();
    f->findChild<QAction *>(action)->trigger();
    zal::report::setSaveFileAsker({});
    QCOMPARE(asked, 0);
    QVERIFY(QDir(folder.path()).isEmpty());
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.messages.constFirst().text, said);
}

// A record system's bundle for a man of 60 answering a question his page keeps closed: the window
// shows and decides what --evaluate decides, is told what was left aside, exports at once, and
// its record is --evaluate's.
void TestWorkflow::closedAnswerOfARecordSystem()
{
    const QByteArray sent = R"({"resourceType":"Bundle","type":"collection","entry":[
{"resource":{"resourceType":"Patient","name":[{"text":"Paul Martin"}],"gender":"male"}},
{"resource":{"resourceType":"QuestionnaireResponse","status":"completed","authored":"2026-12-13",
"item":[{"linkId":"p_age","answer":[{"valueInteger":60}]},
{"linkId":"colorectal","item":[
{"linkId":"colo_q2","answer":[{"valueBoolean":true}]},
{"linkId":"colo_q7","answer":[{"valueBoolean":false}]}]}]}}]})";
    QTemporaryDir folder;
    const QString path = writeFile(folder, u"envoi.json"_s, sent);
    MainWindowFixture f;
    QVERIFY(f->openBundle(path));
    QCOMPARE(f->findChild<zal::toolkit::TPanel *>(u"colo_risk"_s)->caption(),
        u"Groupe à risque moyen"_s);
    QVERIFY(!f.messages.isEmpty());
    QVERIFY2(f.messages.constLast().text.contains(
                 u"Site « Cancer Colo-Rectal » : réponses ignorées, à des questions que la page "
                 "garde fermées : « Cancer gynéco ttt par radiothérapie »."_s),
        qPrintable(f.messages.constLast().text));
    // The closed answer is not on the page: nothing changed, the record leaves at once.
    QVERIFY(!f->findChild<QAbstractButton *>(u"colo_q2"_s)->isChecked());
    QCOMPARE(f->recordRefusal(), QString());
    const auto evaluated = zal::app::evaluateBundle(sent);
    QVERIFY(std::holds_alternative<zal::app::EvaluatedBundle>(evaluated));
    // The evaluations both records hold: every site's group, verdict, strategy and reasons.
    const auto assessments = [](const zal::assessment::PatientRecord &record) {
        QStringList found;
        for (const QJsonValue &entry :
            zal::exchange::fhirBundle(record).value(u"entry"_s).toArray()) {
            QJsonObject resource = entry.toObject().value(u"resource"_s).toObject();
            if (resource.value(u"resourceType"_s) != u"RiskAssessment"_s
                || resource.value(u"status"_s) != u"final"_s)
                continue;
            resource.remove(u"subject"_s);
            resource.remove(u"basis"_s);
            found << QString::fromUtf8(QJsonDocument(resource).toJson(QJsonDocument::Compact));
        }
        return found;
    };
    const QStringList shown = assessments(f->patientRecord());
    QCOMPARE(shown.size(), 1); // the colorectal site, the only one evaluated
    QCOMPARE(shown, assessments(std::get<zal::app::EvaluatedBundle>(evaluated).record));
    // After "Valider", still the same group: the page decides on what --evaluate decided on.
    f.openPage(5);
    f.validate();
    QCOMPARE(f->findChild<zal::toolkit::TPanel *>(u"colo_risk"_s)->caption(),
        u"Groupe à risque moyen"_s);
}

// "zal --evaluate" over a folder: each bundle evaluated again gives the bundle it was, a file
// that is no bundle is counted and the others still done, two bundles of the same patient and
// day get names of their own, each PDF with its JSON, and a file already there is never replaced.
void TestWorkflow::evaluatedWithoutWindow()
{
    QTemporaryDir folder;
    QByteArray exported;
    {
        MainWindowFixture f;
        answerSeveralSites(f);
        exported = zal::exchange::fhirJson(f->patientRecord());
    }
    const QString first = writeFile(folder, u"premier.json"_s, exported);
    const QString second = writeFile(folder, u"second.json"_s, exported);
    const QString broken = writeFile(folder, u"cassé.json"_s, "{ pas du JSON");
    QVERIFY(QDir(folder.path()).mkdir(u"out"_s));
    const QString out = folder.filePath(u"out"_s);
    const QString stem = u"Anne Lefèvre_2026-11-02"_s;
    QVERIFY(!writeFile(folder, u"out/"_s + stem + u".pdf"_s, "déjà là").isEmpty());

    zal::app::LaunchOptions options;
    options.mode = zal::app::LaunchOptions::Mode::Evaluate;
    options.outputDir = out;
    options.files = { first, second, broken };
    QCOMPARE(zal::app::evaluateFiles(options), 1);

    QStringList written = QDir(out).entryList(QDir::Files);
    written.sort();
    // Each record's PDF and JSON share one name: the first free for both.
    QStringList expected { stem + u".pdf"_s, stem + u" (2).pdf"_s, stem + u" (3).pdf"_s,
        stem + u" (2).json"_s, stem + u" (3).json"_s };
    expected.sort();
    QCOMPARE(written, expected);
    QFile kept(QDir(out).filePath(stem + u".pdf"_s));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("déjà là"));
    const auto ranked = [](QByteArray bundle) {
        return QString::fromUtf8(bundle).replace(
            QRegularExpression(u"[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"_s), u"X"_s);
    };
    for (const QString &name : { stem + u" (2).json"_s, stem + u" (3).json"_s }) {
        QFile json(QDir(out).filePath(name));
        QVERIFY(json.open(QIODevice::ReadOnly));
        QCOMPARE(ranked(json.readAll()), ranked(exported));
    }
    for (const QString &name : { stem + u" (2).pdf"_s, stem + u" (3).pdf"_s }) {
        QFile pdf(QDir(out).filePath(name));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF-"));
    }
}

// A file that contradicts itself or the calendar: the box on opening says what it is, read off
// the live box, and nothing of the window changes.
void TestWorkflow::contradictionSaidOnOpening_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("said");
    QTest::addRow("an age its birth date contradicts")
        << QByteArray(R"("item":[{"linkId":"breast")")
        << QByteArray(R"("item":[{"linkId":"p_age","answer":[{"valueInteger":30}]},)"
                      R"({"linkId":"breast")")
        << u"L'âge que le fichier répond, 30 ans, contredit la date de naissance du Patient, "
           "1974-06-30, qui lui donne 52 ans au 2026-12-13."_s;
    QTest::addRow("born after the consultation")
        << QByteArray("1974-06-30") << QByteArray("2027-06-30")
        << u"La date de naissance du Patient, 2027-06-30, vient après la date de consultation, "
           "2026-12-13."_s;
    QTest::addRow("a consultation to come")
        << QByteArray(R"("authored":"2026-12-13")") << QByteArray(R"("authored":"2999-01-01")")
        << u"La date de consultation du fichier, 2999-01-01, est dans le futur"_s;
}

void TestWorkflow::contradictionSaidOnOpening()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QByteArray bundle = answersAlone(true);
    QVERIFY(bundle.contains(from));
    bundle.replace(from, to);
    const QString path = writeFile(folder, u"envoi.json"_s, bundle);
    MainWindowFixture f(false);
    QString shown;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->findChild<QLabel *>(u"qt_msgbox_label"_s)->text();
        box->accept();
    });
    watch.start();
    QVERIFY(!f->openBundle(path));
    QVERIFY2(shown.contains(said), qPrintable(shown));
    QVERIFY2(shown.endsWith(u"Rien n'a changé."_s), qPrintable(shown));
    QCOMPARE(f.ui->p_name->text(), QString());
}

QTEST_MAIN(TestWorkflow)
#include "tst_workflow.moc"
