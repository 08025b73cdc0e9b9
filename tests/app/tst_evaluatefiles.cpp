// SPDX-License-Identifier: GPL-3.0-or-later
// `zal --evaluate` over what a record system sends: the program itself, run as a practice's
// software runs it, with no window. Each row is a bundle and what must come of it: the status,
// the lines on standard output and standard error, and the files written (or none).
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kQuestionnaire = u"http://example.org/zal/fhir/Questionnaire/zal|1.0"_s;

QJsonObject answer(const char *linkId, const QJsonValue &value, const char *type)
{
    return { { u"linkId"_s, QString::fromLatin1(linkId) },
        { u"answer"_s, QJsonArray { QJsonObject { { QString::fromLatin1(type), value } } } } };
}
QJsonObject yes(const char *linkId)
{
    return answer(linkId, true, "valueBoolean");
}
QJsonObject no(const char *linkId)
{
    return answer(linkId, false, "valueBoolean");
}
QJsonObject choice(const char *linkId, int index)
{
    return answer(linkId,
        QJsonObject { { u"code"_s, u"%1-%2"_s.arg(QString::fromLatin1(linkId)).arg(index) } },
        "valueCoding");
}
QJsonObject site(const char *key, const QJsonArray &items)
{
    return { { u"linkId"_s, QString::fromLatin1(key) }, { u"item"_s, items } };
}

// The response's fields beside its answers, as a renderer may leave them.
struct ResponseFields {
    QString status = u"completed"_s;
    QString authored = u"2026-12-13"_s; // empty: none
};

const QString kResponseUrl = u"urn:uuid:6f1c1a52-8d1e-4c1b-9a59-1f1d2e3c4b5a"_s;

// A bundle as a record system sends it: a Patient and the answers, nothing evaluated; or, with
// `assessments`, as ZAL's export holds them beside the answers.
QByteArray bundle(const QJsonObject &patient, const QJsonArray &items,
    const ResponseFields &fields = {}, const QJsonArray &assessments = {})
{
    QJsonObject response { { u"resourceType"_s, u"QuestionnaireResponse"_s },
        { u"status"_s, fields.status }, { u"questionnaire"_s, kQuestionnaire },
        { u"item"_s, items } };
    if (!fields.authored.isEmpty())
        response.insert(u"authored"_s, fields.authored);
    QJsonObject patientResource = patient;
    patientResource.insert(u"resourceType"_s, u"Patient"_s);
    QJsonArray entries { QJsonObject { { u"resource"_s, patientResource } },
        QJsonObject { { u"fullUrl"_s, kResponseUrl }, { u"resource"_s, response } } };
    for (const QJsonValue &assessment : assessments)
        entries.append(QJsonObject { { u"resource"_s, assessment } });
    QJsonObject result { { u"resourceType"_s, u"Bundle"_s }, { u"type"_s, u"collection"_s },
        { u"entry"_s, entries } };
    return QJsonDocument(result).toJson();
}

// A RiskAssessment of ZAL's export: the site's group (empty: "registered", left unevaluated).
QJsonObject riskAssessment(const QString &title, const QString &group)
{
    QJsonObject prediction { { u"outcome"_s, QJsonObject { { u"text"_s, title } } } };
    if (!group.isEmpty())
        prediction.insert(u"qualitativeRisk"_s,
            QJsonObject { { u"coding"_s,
                QJsonArray { QJsonObject {
                    { u"system"_s, u"http://example.org/zal/fhir/CodeSystem/risk-group"_s },
                    { u"code"_s, group } } } } });
    return { { u"resourceType"_s, u"RiskAssessment"_s },
        { u"status"_s, group.isEmpty() ? u"registered"_s : u"final"_s },
        { u"basis"_s, QJsonArray { QJsonObject { { u"reference"_s, kResponseUrl } } } },
        { u"prediction"_s, QJsonArray { prediction } } };
}

QJsonObject claire(const char *gender, const char *birthDate)
{
    QJsonObject patient { { u"name"_s,
        QJsonArray { QJsonObject { { u"text"_s, u"Claire"_s } } } } };
    if (gender)
        patient.insert(u"gender"_s, QString::fromLatin1(gender));
    if (birthDate)
        patient.insert(u"birthDate"_s, QString::fromLatin1(birthDate));
    return patient;
}

QJsonObject age(int years)
{
    return answer("p_age", years, "valueInteger");
}
QJsonObject woman()
{
    return choice("sexe", 1);
}

const QDate kConsultation(2026, 12, 13);

const QJsonObject kBreastAnswered = site("breast", { choice("sein_q3", 2), choice("sein_q4", 0) });

// The linkIds answered in the written bundle, site by site ("melanoma:mela1"), and its risk
// groups by site title.
struct Written {
    QStringList answered;
    QStringList groups;
    int age = 0;
    QString sex;
};

// The questions answered under a site's group, its frames' groups included.
void collectAnswered(const QJsonObject &group, const QString &site, QStringList &answered)
{
    for (const QJsonValue &value : group.value(u"item"_s).toArray()) {
        const QJsonObject item = value.toObject();
        if (item.contains(u"answer"_s))
            answered << site + u':' + item.value(u"linkId"_s).toString();
        collectAnswered(item, site, answered);
    }
}

Written readWritten(const QByteArray &json)
{
    Written written;
    const QJsonArray entries = QJsonDocument::fromJson(json).object().value(u"entry"_s).toArray();
    for (const QJsonValue &entry : entries) {
        const QJsonObject resource = entry.toObject().value(u"resource"_s).toObject();
        const QString type = resource.value(u"resourceType"_s).toString();
        if (type == u"RiskAssessment"_s) {
            const QJsonObject prediction
                = resource.value(u"prediction"_s).toArray().first().toObject();
            const QJsonArray codes
                = prediction.value(u"qualitativeRisk"_s).toObject().value(u"coding"_s).toArray();
            const bool registered = resource.value(u"status"_s) == u"registered"_s;
            written.groups << prediction.value(u"outcome"_s).toObject().value(u"text"_s).toString()
                    + u'='
                    + (registered ? u"unevaluated"_s
                                  : codes.first().toObject().value(u"code"_s).toString());
        } else if (type == u"Patient"_s) {
            written.sex = resource.value(u"gender"_s).toString();
        } else if (type == u"QuestionnaireResponse"_s) {
            for (const QJsonValue &value : resource.value(u"item"_s).toArray()) {
                const QJsonObject item = value.toObject();
                if (item.value(u"linkId"_s) == u"p_age"_s)
                    written.age = item.value(u"answer"_s)
                                      .toArray()
                                      .first()
                                      .toObject()
                                      .value(u"valueInteger"_s)
                                      .toInt();
                collectAnswered(item, item.value(u"linkId"_s).toString(), written.answered);
            }
        }
    }
    return written;
}

} // namespace

class TestEvaluateFiles : public QObject {
    Q_OBJECT
private slots:
    void whatTheFileSaysIsWhatIsWritten_data();
    void whatTheFileSaysIsWhatIsWritten();
    void namedFilesKeepThePromises_data();
    void namedFilesKeepThePromises();
    void killedRunFinishedByTheNext();
    void plantedNamesAreLeftAlone_data();
    void plantedNamesAreLeftAlone();
    void usageErrorWithoutDisplay_data();
    void usageErrorWithoutDisplay();
};

void TestEvaluateFiles::whatTheFileSaysIsWhatIsWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // on standard output, or standard error when refused
    QTest::addColumn<int>("age");
    QTest::addColumn<QStringList>("answered");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QDate>("day"); // of the consultation, which names the files

    QTest::addRow("answers only: each answered site evaluated as on its page")
        << bundle(claire("female", nullptr),
               { woman(), age(56), site("melanoma", { yes("mela1") }), kBreastAnswered })
        << 0 << u"évalués pour la première fois : Mélanomes, Cancer Sein"_s << 56
        << QStringList { u"melanoma:mela1"_s, u"breast:sein_q0"_s, u"breast:sein_q3"_s,
               u"breast:sein_q4"_s }
        << QStringList { u"Mélanomes=average"_s, u"Cancer Sein=high"_s } << kConsultation;
    // Only what applies is ticked: the boxes left out read as unticked, and are written as absent.
    QTest::addRow("only the positive answers")
        << bundle(claire("male", nullptr),
               { age(60), site("skin", { yes("pcb2") }), site("colorectal", { yes("colo_q7") }) })
        << 0 << u"évalués pour la première fois : Epithéliomas, Cancer Colo-Rectal"_s << 60
        << QStringList { u"skin:pcb0"_s, u"skin:pcb2"_s, u"colorectal:colo_q0"_s,
               u"colorectal:colo_q7"_s }
        << QStringList { u"Epithéliomas=increased"_s, u"Cancer Colo-Rectal=increased"_s }
        << kConsultation;
    QTest::addRow("no age but a birth date: the age at the consultation")
        << bundle(claire("female", "1970-12-14"), { site("melanoma", { no("mela1") }) }) << 0
        << u"évalués pour la première fois : Mélanomes"_s << 55
        << QStringList { u"melanoma:mela1"_s } << QStringList { u"Mélanomes=not-concerned"_s }
        << kConsultation;
    QTest::addRow("no age at all: refused, nothing written")
        << bundle(claire("female", nullptr), { site("melanoma", { yes("mela1") }) }) << 1
        << u"Il manque l'âge du patient"_s << 0 << QStringList() << QStringList() << kConsultation;
    // What a file says of the patient that cannot be true is refused, saying what it is.
    QTest::addRow("an age its birth date contradicts: refused")
        << bundle(claire("female", "1930-05-01"), { age(52), site("melanoma", { yes("mela1") }) })
        << 1
        << u"L'âge que le fichier répond, 52 ans, contredit la date de naissance du Patient, "
           "1930-05-01, qui lui donne 96 ans au 2026-12-13."_s
        << 0 << QStringList() << QStringList() << kConsultation;
    QTest::addRow("born after the consultation: refused")
        << bundle(claire("female", "2027-01-01"), { site("melanoma", { yes("mela1") }) }) << 1
        << u"La date de naissance du Patient, 2027-01-01, vient après la date de consultation, "
           "2026-12-13."_s
        << 0 << QStringList() << QStringList() << kConsultation;
    QTest::addRow("no sex anywhere: refused, nothing written")
        << bundle(claire(nullptr, nullptr), { age(50), site("melanoma", { yes("mela1") }) }) << 1
        << u"Il manque le sexe du patient"_s << 0 << QStringList() << QStringList()
        << kConsultation;
    QTest::addRow("the sex only in the Patient")
        << bundle(claire("female", nullptr), { age(40), kBreastAnswered }) << 0
        << u"évalués pour la première fois : Cancer Sein"_s << 40
        << QStringList { u"breast:sein_q0"_s, u"breast:sein_q3"_s, u"breast:sein_q4"_s }
        << QStringList { u"Cancer Sein=high"_s } << kConsultation;
    // A radio group the rule needs, left unanswered: the site stays undecided.
    QTest::addRow("a needed choice missing: the site is not decided")
        << bundle(claire("female", nullptr), { age(50), site("breast", { choice("sein_q3", 0) }) })
        << 0 << u"non évalués, une réponse manque : Cancer Sein (Réponse manquante : Opérée"_s << 50
        << QStringList { u"breast:sein_q0"_s, u"breast:sein_q3"_s }
        << QStringList { u"Cancer Sein=unevaluated"_s } << kConsultation;

    // Every question the form shows answered, "No" included, the age boxes as a renderer computes
    // them: every box of each site is given, and each site is evaluated all the same.
    const QJsonArray fullForm { woman(), age(52),
        site("melanoma",
            { no("mela1"), no("mela2"), no("mela3"), no("mela5"), no("mela6"), no("mela4") }),
        site("colorectal",
            { yes("colo_q0"), no("colo_q1"), no("colo_q2"), no("colo_q3"), no("colo_q4"),
                no("colo_q5"), no("colo_q6"), no("colo_q7"), no("colo_q8"), no("colo_q9") }),
        site("breast",
            { yes("sein_q0"), no("sein_q1"), choice("sein_q3", 0), choice("sein_q4", 0) }) };
    const QStringList fullFormAnswered { u"melanoma:mela1"_s, u"melanoma:mela2"_s,
        u"melanoma:mela3"_s, u"melanoma:mela5"_s, u"melanoma:mela6"_s, u"melanoma:mela4"_s,
        u"colorectal:colo_q0"_s, u"colorectal:colo_q1"_s, u"colorectal:colo_q2"_s,
        u"colorectal:colo_q3"_s, u"colorectal:colo_q4"_s, u"colorectal:colo_q5"_s,
        u"colorectal:colo_q6"_s, u"colorectal:colo_q7"_s, u"colorectal:colo_q8"_s,
        u"colorectal:colo_q9"_s, u"breast:sein_q0"_s, u"breast:sein_q1"_s, u"breast:sein_q3"_s,
        u"breast:sein_q4"_s };
    const QStringList fullFormGroups { u"Mélanomes=not-concerned"_s,
        u"Cancer Colo-Rectal=average"_s, u"Cancer Sein=increased"_s };
    QTest::addRow("a form answered in full, No included")
        << bundle(claire("female", nullptr), fullForm) << 0
        << u"évalués pour la première fois : Mélanomes, Cancer Colo-Rectal, Cancer Sein"_s << 52
        << fullFormAnswered << fullFormGroups << kConsultation;
    QTest::addRow("a form in progress")
        << bundle(claire("female", nullptr), fullForm, { u"in-progress"_s, u"2026-12-13"_s }) << 0
        << u"évalués pour la première fois : Mélanomes, Cancer Colo-Rectal, Cancer Sein"_s << 52
        << fullFormAnswered << fullFormGroups << kConsultation;
    // A renderer's response in progress, without "authored": evaluated all the same, the day
    // taken as today and said.
    QTest::addRow("in progress, without authored")
        << bundle(claire("female", nullptr), fullForm, { u"in-progress"_s, QString() }) << 0
        << u"non repris : Le fichier ne donne pas la date de la consultation (« authored ») : "
           "c'est la date du jour qui est prise."_s
        << 52 << fullFormAnswered << fullFormGroups << QDate::currentDate();
    // A site of the other sex answered by hand is named; its computed age box needs no word.
    QTest::addRow("a site of the other sex")
        << bundle(claire("male", nullptr),
               { age(60), site("skin", { yes("pcb2") }), site("cervix", { yes("ut_q1") }),
                   site("breast", { yes("sein_q0") }) })
        << 0
        << u"non repris : Le site « Cancer Col utérin » ne concerne pas un homme : les "
           "réponses du fichier pour ce site sont ignorées."_s
        << 60 << QStringList { u"skin:pcb0"_s, u"skin:pcb2"_s }
        << QStringList { u"Epithéliomas=increased"_s } << kConsultation;
    // A closed question's answer counts for nothing and is not written back; it is named.
    QTest::addRow("an answer to a closed question")
        << bundle(claire("male", nullptr),
               { age(60), site("colorectal", { yes("colo_q2"), no("colo_q7") }) })
        << 0
        << u"non repris : Site « Cancer Colo-Rectal » : réponses ignorées, à des questions que "
           "la page garde fermées : « Cancer gynéco ttt par radiothérapie »."_s
        << 60 << QStringList { u"colorectal:colo_q0"_s, u"colorectal:colo_q7"_s }
        << QStringList { u"Cancer Colo-Rectal=average"_s } << kConsultation;
    // ZAL's export says which answered sites the physician left unevaluated: they stay so, where
    // the same answers from a record system are evaluated.
    QTest::addRow("ZAL's export, a page answered and not validated")
        << bundle(claire("female", nullptr), fullForm, {},
               { riskAssessment(u"Mélanomes"_s, u"average"_s),
                   riskAssessment(u"Cancer Colo-Rectal"_s, {}),
                   riskAssessment(u"Cancer Sein"_s, {}) })
        << 0 << QString() << 52 << fullFormAnswered
        << QStringList { u"Mélanomes=not-concerned"_s, u"Cancer Colo-Rectal=unevaluated"_s,
               u"Cancer Sein=unevaluated"_s }
        << kConsultation;
    // An earlier export said nothing of the sites it left unevaluated: a file holding ZAL's
    // evaluations is ZAL's, and its answered sites without one stay unevaluated.
    QTest::addRow("an export of the previous version")
        << bundle(claire("female", nullptr), fullForm, {},
               { riskAssessment(u"Mélanomes"_s, u"average"_s) })
        << 0 << QString() << 52 << fullFormAnswered
        << QStringList { u"Mélanomes=not-concerned"_s, u"Cancer Colo-Rectal=unevaluated"_s,
               u"Cancer Sein=unevaluated"_s }
        << kConsultation;
}

void TestEvaluateFiles::whatTheFileSaysIsWhatIsWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(int, age);
    QFETCH(QStringList, answered);
    QFETCH(QStringList, groups);
    QFETCH(QDate, day);

    QTemporaryDir folder;
    QFile input(folder.filePath(u"envoi.json"_s));
    QVERIFY(input.open(QIODevice::WriteOnly));
    input.write(file);
    input.close();
    const QString out = folder.filePath(u"retour"_s);
    QVERIFY(QDir().mkdir(out));

    QProcess zal;
    zal.start(
        QStringLiteral(ZAL_PROGRAM), { u"--evaluate"_s, input.fileName(), u"--output-dir"_s, out });
    QVERIFY(zal.waitForFinished(60000));
    const QString output = QString::fromUtf8(zal.readAllStandardOutput());
    const QString errors = QString::fromUtf8(zal.readAllStandardError());
    QCOMPARE(zal.exitCode(), status);
    const QStringList written = QDir(out).entryList(QDir::Files);
    if (status != 0) {
        QVERIFY2(errors.contains(said), qPrintable(errors));
        QVERIFY2(written.isEmpty(), qPrintable(written.join(u' ')));
        return;
    }
    QVERIFY2(errors.trimmed().isEmpty(), qPrintable(errors));
    if (said.isEmpty())
        QVERIFY2(output.trimmed().isEmpty(), qPrintable(output));
    else
        QVERIFY2(output.contains(said), qPrintable(output));
    const QString stem = u"Claire_"_s + day.toString(Qt::ISODate);
    QCOMPARE(written, (QStringList { stem + u".json"_s, stem + u".pdf"_s }));
    QFile json(QDir(out).filePath(written.first()));
    QVERIFY(json.open(QIODevice::ReadOnly));
    const Written result = readWritten(json.readAll());
    QCOMPARE(result.age, age);
    QCOMPARE(result.answered, answered);
    QCOMPARE(result.groups, groups);
}

// --pdf and --fhir as a practice's software gives them: both files or neither, an existing file
// kept unless --overwrite, and what failed said as it is.
void TestEvaluateFiles::namedFilesKeepThePromises_data()
{
    QTest::addColumn<QString>("setUp"); // "pdf": a PDF there already; "nofolder": the PDF's
                                        // folder missing; "link": the JSON a symbolic link
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // on standard error
    QTest::addRow("two new files") << QString() << QStringList() << 0 << QString();
    QTest::addRow("the PDF there") << u"pdf"_s << QStringList() << 1
                                   << u"Rien n'a été écrit : « {pdf} » existe déjà (--overwrite le "
                                      "remplace)."_s;
    QTest::addRow("the PDF there, --overwrite")
        << u"pdf"_s << QStringList { u"--overwrite"_s } << 0 << QString();
    QTest::addRow("the JSON a link, --overwrite")
        << u"link"_s << QStringList { u"--overwrite"_s } << 1
        << u"Rien n'a été écrit : « {json} » est un lien symbolique : ZAL n'écrit jamais à travers "
           "un lien."_s;
    QTest::addRow("the PDF's folder missing")
        << u"nofolder"_s << QStringList() << 1
        << u"Rien n'a été écrit : « {pdf} » : son dossier n'existe pas."_s;
}

void TestEvaluateFiles::namedFilesKeepThePromises()
{
    QFETCH(QString, setUp);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString input = folder.filePath(u"envoi.json"_s);
    {
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            bundle(claire("female", nullptr), { age(56), site("melanoma", { yes("mela1") }) }));
    }
    const QString pdf = setUp == u"nofolder"_s ? folder.filePath(u"absent/cr.pdf"_s)
                                               : folder.filePath(u"cr.pdf"_s);
    const QString json = folder.filePath(u"cr.json"_s);
    const QString elsewhere = folder.filePath(u"dossier-du-patient.json"_s);
    if (setUp == u"pdf"_s) {
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    if (setUp == u"link"_s) {
        QFile target(elsewhere);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("the record's own");
        target.close();
        QVERIFY(QFile::link(elsewhere, json));
    }
    QProcess zal;
    zal.start(QStringLiteral(ZAL_PROGRAM),
        QStringList { u"--evaluate"_s, input, u"--pdf"_s, pdf, u"--fhir"_s, json } + options);
    QVERIFY(zal.waitForFinished(60000));
    const QString errors = QString::fromUtf8(zal.readAllStandardError());
    QCOMPARE(zal.exitCode(), status);
    const auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    if (status == 0) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QVERIFY(contents(pdf).startsWith("%PDF"));
        QVERIFY(contents(json).startsWith("{"));
        return;
    }
    const QString expected = QString(said).replace(u"{pdf}"_s, pdf).replace(u"{json}"_s, json);
    QCOMPARE(errors, input + u" : "_s + expected + u'\n');
    QCOMPARE(contents(pdf), setUp == u"pdf"_s ? QByteArray("old") : QByteArray());
    if (setUp == u"link"_s)
        QCOMPARE(contents(elsewhere), QByteArray("the record's own"));
    else
        QVERIFY(!QFileInfo::exists(json));
}

// The program killed at each step of its hand-back into the folder (a test build dies where it is
// told), then run again: the folder holds whole pairs only, none empty, and no file of the run.
void TestEvaluateFiles::killedRunFinishedByTheNext()
{
    QTemporaryDir folder;
    const QString input = folder.filePath(u"envoi.json"_s);
    {
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            bundle(claire("female", nullptr), { age(56), site("melanoma", { yes("mela1") }) }));
    }
    int step = 1;
    for (; step < 30; ++step) {
        const QString out = folder.filePath(u"retour%1"_s.arg(step));
        QVERIFY(QDir().mkdir(out));
        const auto run = [&](bool dying) {
            QProcess zal;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            if (dying)
                environment.insert(u"ZAL_DIE_AT_HANDBACK_STEP"_s, QString::number(step));
            zal.setProcessEnvironment(environment);
            zal.start(
                QStringLiteral(ZAL_PROGRAM), { u"--evaluate"_s, input, u"--output-dir"_s, out });
            zal.waitForFinished(60000);
            return zal.exitCode();
        };
        const bool killed = run(true) != 0;
        QCOMPARE(run(false), 0);
        const QStringList seen
            = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QSet<QString> stems;
        for (const QString &name : seen) {
            QVERIFY2(!name.startsWith(u'.'), qPrintable(seen.join(u", ")));
            QVERIFY2(QFileInfo(QDir(out).filePath(name)).size() > 0, qPrintable(name));
            stems.insert(name.section(u'.', 0, -2));
        }
        QCOMPARE(seen.size(), 2 * stems.size()); // each stem a .pdf and a .json
        // The second run's pair, and the first run's when it had named both files before dying.
        QVERIFY2(killed ? stems.size() == 1 || stems.size() == 2 : stems.size() == 2,
            qPrintable(seen.join(u", ")));
        if (!killed)
            break;
    }
    QVERIFY(step > 5);
}

namespace {

// What a neighbour of the shared folder plants under ZAL's names before a run: `{claim}` stands
// for the claim of the record's name, `{victim}` for the path of a file outside the folder.
enum class Plant { File, Link, Fifo, Folder, Device };

// The name ".zal-name-<hash>.claim" that every run claiming `stem` (case-folded) tries first.
QString claimOf(const QString &stem)
{
    return u".zal-name-"_s
        + QString::fromLatin1(
            QCryptographicHash::hash(stem.toCaseFolded().toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(32))
        + u".claim"_s;
}

const QString kPlantedToken = u"0123456789abcdef0123456789abcdef"_s;

bool plant(const QString &path, Plant kind, const QByteArray &bytes, const QString &victim)
{
    switch (kind) {
    case Plant::File: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    case Plant::Link:
        return QFile::link(bytes.isEmpty() ? victim : QString::fromUtf8(bytes), path);
    case Plant::Fifo:
        return QProcess::execute(u"mkfifo"_s, { path }) == 0;
    case Plant::Folder:
        return QDir().mkdir(path);
    case Plant::Device:
        return QProcess::execute(u"mknod"_s, { path, u"c"_s, u"1"_s, u"5"_s }) == 0;
    }
    return false;
}

} // namespace

void TestEvaluateFiles::plantedNamesAreLeftAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("stays"); // left alone (and named on stderr), or removed as stale
    const QString run = u".zal-"_s + kPlantedToken + u".run"_s;
    const QByteArray header = "zal-run 2\n";
    const QByteArray otherHash
        = QCryptographicHash::hash("other", QCryptographicHash::Sha256).toHex();
    QTest::addRow("run file listing paths outside")
        << run << int(Plant::File) << QByteArray("{victim}\t{victim}.x\t\n") << true;
    QTest::addRow("run file listing a path through ..") << run << int(Plant::File)
                                                        << header + "../outside/victim.pdf\t.zal-"
            + kPlantedToken.toLatin1() + "-1.tmp\t\t5\t" + otherHash + "\n"
                                                        << true;
    QTest::addRow("run file naming another run's temporary file")
        << run << int(Plant::File)
        << header + "x.pdf\t.zal-ffffffffffffffffffffffffffffffff-1.tmp\t\t5\t" + otherHash + "\n"
        << true;
    QTest::addRow("run file listing a link in the folder, another file's bytes")
        << run << int(Plant::File)
        << header + "lien\t.zal-" + kPlantedToken.toLatin1() + "-1.tmp\t\t5\t" + otherHash + "\n"
        << false;
    QTest::addRow("run file linking to an endless file")
        << run << int(Plant::Link) << QByteArray("/dev/zero") << true;
    QTest::addRow("run file linking outside") << run << int(Plant::Link) << QByteArray() << true;
    QTest::addRow("run file that is a pipe") << run << int(Plant::Fifo) << QByteArray() << true;
    QTest::addRow("run file that is a device") << run << int(Plant::Device) << QByteArray() << true;
    QTest::addRow("run file that is a folder") << run << int(Plant::Folder) << QByteArray() << true;
    QTest::addRow("run file far too large")
        << run << int(Plant::File) << header + QByteArray(1 << 20, 'x') << true;
    QTest::addRow("claim that is a pipe")
        << u"{claim}"_s << int(Plant::Fifo) << QByteArray() << true;
    QTest::addRow("claim linking outside")
        << u"{claim}"_s << int(Plant::Link) << QByteArray() << true;
    QTest::addRow("claim holding a whole file")
        << u"{claim}"_s << int(Plant::File) << QByteArray(4096, 'x') << true;
    QTest::addRow("claim left empty") << u"{claim}"_s << int(Plant::File) << QByteArray() << false;
    QTest::addRow("claim half written")
        << u"{claim}"_s << int(Plant::File) << QByteArray("3fa9") << false;
    QTest::addRow("temporary file linking outside")
        << u".zal-"_s + kPlantedToken + u"-1.tmp"_s << int(Plant::Link) << QByteArray() << true;
    QTest::addRow("temporary file that is a pipe")
        << u".zal-"_s + kPlantedToken + u"-2.tmp"_s << int(Plant::Fifo) << QByteArray() << true;
    QTest::addRow("another name of ZAL's shape")
        << u".zal-1x1.run"_s << int(Plant::Fifo) << QByteArray() << true;
}

// A neighbour's file under one of ZAL's names, then a real run into the folder: nothing outside
// the folder is touched, nothing through a link, nothing waits; what ZAL cannot prove its own
// stays and is named on standard error; the record is handed back whole under its own name.
void TestEvaluateFiles::plantedNamesAreLeftAlone()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, stays);
    QTemporaryDir work;
    const QString input = work.filePath(u"envoi.json"_s);
    {
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            bundle(claire("female", nullptr), { age(56), site("melanoma", { yes("mela1") }) }));
    }
    const auto evaluate = [&input](const QString &out, QByteArray *errors) {
        QProcess zal;
        zal.start(QStringLiteral(ZAL_PROGRAM), { u"--evaluate"_s, input, u"--output-dir"_s, out });
        const bool ended = zal.waitForFinished(60000); // a guard against a run that waits for ever
        if (!ended)
            zal.kill();
        *errors = zal.readAllStandardError();
        return ended && zal.exitStatus() == QProcess::NormalExit ? zal.exitCode() : -1;
    };
    // The record's own name, from a run into a folder of its own.
    QVERIFY(QDir().mkdir(work.filePath(u"first"_s)));
    QByteArray errors;
    QCOMPARE(evaluate(work.filePath(u"first"_s), &errors), 0);
    const QStringList written = QDir(work.filePath(u"first"_s)).entryList({ u"*.pdf"_s });
    QCOMPARE(written.size(), 1);
    const QString stem = written.constFirst().chopped(4);

    QVERIFY(QDir().mkdir(work.filePath(u"outside"_s)));
    const QString victim = work.filePath(u"outside/victim.pdf"_s);
    QVERIFY(plant(victim, Plant::File, "the neighbour's own file", {}));
    const QString out = work.filePath(u"shared"_s);
    QVERIFY(QDir().mkdir(out));
    QVERIFY(QFile::link(victim, QDir(out).filePath(u"lien"_s)));
    const QString planted = QString(name).replace(u"{claim}"_s, claimOf(stem));
    bytes.replace("{victim}", victim.toUtf8());
    if (!plant(QDir(out).filePath(planted), Plant(kind), bytes, victim))
        QSKIP("this name cannot be planted here (mknod needs root)");

    QCOMPARE(evaluate(out, &errors), 0);
    QCOMPARE(QFileInfo(victim).isFile(), true);
    QFile kept(victim);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the neighbour's own file"));
    QCOMPARE(QFileInfo(QDir(out).filePath(u"lien"_s)).isSymLink(), true);
    const QStringList seen = QDir(out).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList expected { stem + u".json"_s, stem + u".pdf"_s, u"lien"_s };
    if (stays)
        expected << planted;
    expected.sort();
    QCOMPARE(seen, expected);
    const QString said = QString::fromUtf8(errors);
    if (stays) {
        QVERIFY2(
            said.contains(planted) && said.contains(u"ZAL n'y touche pas"_s), qPrintable(said));
        QCOMPARE(said.count(u'\n'), 1);
    } else {
        QCOMPARE(said, QString());
    }
}

void TestEvaluateFiles::usageErrorWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("display"); // none, or one that nothing answers
    QTest::addRow("unknown option")
        << QStringList { u"--colour"_s, u"red"_s } << u"--colour"_s << QString();
    QTest::addRow("pdf without evaluate")
        << QStringList { u"--pdf"_s, u"a.pdf"_s } << u"--pdf"_s << QString();
    QTest::addRow("output folder twice")
        << QStringList { u"--output-dir"_s, u"."_s, u"--output-dir"_s, u"/"_s } << u"--output-dir"_s
        << QString();
    QTest::addRow("unknown option, a display out of reach")
        << QStringList { u"--colour"_s, u"red"_s } << u"--colour"_s << u":987"_s;
}

// A refused command line of the window, with no display to show a box on (none named, or one
// out of reach): the line on standard error and status 2, as without a window, never an abort.
void TestEvaluateFiles::usageErrorWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QFETCH(QString, display);
    QProcess zal;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s })
        environment.remove(variable);
    if (!display.isEmpty())
        environment.insert(u"DISPLAY"_s, display);
    zal.setProcessEnvironment(environment);
    zal.start(QStringLiteral(ZAL_PROGRAM), arguments);
    QVERIFY(zal.waitForFinished(60000));
    const QString said = QString::fromUtf8(zal.readAllStandardError());
    QCOMPARE(zal.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zal.exitCode(), 2);
    QVERIFY2(said.startsWith(u"zal : "_s) && said.contains(named), qPrintable(said));
}

QTEST_MAIN(TestEvaluateFiles)
#include "tst_evaluatefiles.moc"
