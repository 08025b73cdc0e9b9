// SPDX-License-Identifier: GPL-3.0-or-later
// ZAL's FHIR files as record systems check them: the Questionnaire, the window's FHIR export and
// `zal --evaluate`'s, through HL7's JSON schema, a profile-aware validator (@medplum/core over the
// R4 definitions) and every FHIRPath invariant of the resources they hold (HL7's fhirpath, R4
// model), run by validators/validate.mjs. What a validator reports and ZAL keeps on purpose is
// listed below with its reason; anything else fails. The narratives are read back as XHTML.
#include "app/mainwindowfixture.h"
#include "exchange/exchange.h"
#include "exchange/fhirwriter.h"
#include "fhirschema.h"
#include "questionnaire/quizdialog.h"
#include "report/exportfile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QXmlStreamReader>

using zal::questionnaire::QuizDialog;
using zal::testing::MainWindowFixture;
using namespace Qt::StringLiterals;

namespace {

// One finding of validate.mjs.
struct Finding {
    QString file;
    QString validator; // "profile" or "fhirpath"
    QString severity; // "error", "warning", "information", or "not-evaluated"
    QString key; // the invariant's key, or the kind of issue
    QString path;
    QString message;
};

// What a validator reports and ZAL keeps on purpose: the validator, the key, and why.
// Not kept, for none reports it: ras-2 (a prediction's probability at most 100 %) holds, for ZAL
// places the patient in a risk group (qualitativeRisk) and gives no probability; both validators
// evaluate it (validatorsSeeWhatTheyCheck) and find it met.
struct Kept {
    const char *validator;
    const char *key;
    const char *reason;
    const char *message = nullptr; // the finding's message starts so, when given
};
constexpr Kept kKept[] = {
    { "profile", "structure",
        "Medplum reads a \"urn:uuid:\" reference as a type name: the subjects refer to the Patient "
        "by its entry's fullUrl, the reference FHIR resolves inside a bundle and a server filing "
        "the transaction rewrites (filedIntoAServerEveryReferenceResolves); a subject of a type "
        "the element does not allow is still reported (validatorsSeeWhatTheyCheck)",
        "Invalid reference: got \"urn:uuid:" },
    { "fhirpath", "txt-1",
        "FHIRPath.js does not implement htmlChecks(): the narratives' XHTML is read here instead "
        "(narrativesAreXhtmlOfTheirData)" },
    { "fhirpath", "txt-2",
        "FHIRPath.js does not implement htmlChecks(): the narratives' text is read here instead "
        "(narrativesAreXhtmlOfTheirData)" },
};

const Kept *keptFor(const Finding &finding)
{
    for (const Kept &kept : kKept) {
        if (finding.validator == QLatin1String(kept.validator)
            && finding.key == QLatin1String(kept.key)
            && (!kept.message || finding.message.startsWith(QLatin1String(kept.message))))
            return &kept;
    }
    return nullptr;
}

// What a script of validators/ prints for `files`, or nothing with `problem` saying why it could
// not run.
QByteArray runValidatorsScript(const QString &script, const QStringList &files, QString *problem)
{
    const QString node = QStringLiteral(ZAL_NODE);
    if (node.isEmpty()) {
        *problem = u"node is missing: install the Debian package nodejs"_s;
        return {};
    }
    QProcess run;
    run.start(node,
        QStringList { script, u"--modules"_s, QStringLiteral(ZAL_VALIDATORS_MODULES) } + files);
    if (!run.waitForFinished(240000) || run.exitCode() != 0) {
        *problem = QFileInfo(script).fileName()
            + u" failed (run scripts/fetch-npm-tools.sh validators): "_s
            + QString::fromUtf8(run.readAllStandardError());
        return {};
    }
    return run.readAllStandardOutput();
}

// Files `files` in order into one in-memory FHIR server (file.mjs) and returns what it stored;
// `problem` says why it could not.
QJsonObject fileIntoServer(const QStringList &files, QString *problem)
{
    return QJsonDocument::fromJson(
        runValidatorsScript(QStringLiteral(ZAL_FILE_SCRIPT), files, problem))
        .object();
}

// Runs validate.mjs on `files`; `problem` says why it could not.
QList<Finding> validate(const QStringList &files, QString *problem)
{
    const QByteArray output
        = runValidatorsScript(QStringLiteral(ZAL_VALIDATE_SCRIPT), files, problem);
    if (!problem->isEmpty())
        return {};
    QList<Finding> findings;
    bool checked = false;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("checked "))
            checked = line.trimmed() == "checked " + QByteArray::number(files.size()) + " files";
        if (!line.startsWith('{'))
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        findings.append({ object[u"file"_s].toString(), object[u"validator"_s].toString(),
            object[u"severity"_s].toString(), object[u"key"_s].toString(),
            object[u"path"_s].toString(), object[u"message"_s].toString() });
    }
    if (!checked)
        *problem = u"validate.mjs did not check every file"_s;
    return findings;
}

QString describe(const Finding &finding)
{
    return QStringList { QFileInfo(finding.file).fileName(), finding.validator, finding.severity,
        finding.key, finding.path, finding.message }
        .join(u" | "_s);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The resources of a file: the file's own, or a bundle's entries.
QList<QJsonObject> resourcesOf(const QJsonObject &file)
{
    if (file[u"resourceType"_s] != u"Bundle"_s)
        return { file };
    QList<QJsonObject> resources;
    for (const QJsonValue &entry : file[u"entry"_s].toArray())
        resources.append(entry[u"resource"_s].toObject());
    return resources;
}

// The characters of a narrative's div read as XHTML, or why it is not the XHTML FHIR allows
// (a div in the XHTML namespace holding paragraphs and lists alone, no attribute but its
// namespace).
QString narrativeText(const QString &div, QString *fault)
{
    QXmlStreamReader xml(div);
    QString text;
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.namespaceUri() != u"http://www.w3.org/1999/xhtml"_s)
                *fault = u"an element outside XHTML: "_s + xml.name().toString();
            else if (depth == 0 ? xml.name() != u"div"_s
                                : !QStringList { u"p"_s, u"ul"_s, u"li"_s }.contains(xml.name()))
                *fault = u"an element ZAL's narratives do not write: "_s + xml.name().toString();
            else if (!xml.attributes().isEmpty())
                *fault = u"an attribute on "_s + xml.name().toString();
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        *fault = u"not XML: "_s + xml.errorString();
    else if (text.trimmed().isEmpty())
        *fault = u"no text"_s;
    return text;
}

// The window's record after a Wizard run in which every dialog is validated as it opens.
void runWizard(MainWindowFixture &f)
{
    f->runWizard([](QuizDialog &dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.BitBtn1->click(); });
    });
}

} // namespace

class TestFhirValidators : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void passEveryValidator();
    void narrativesAreXhtmlOfTheirData();
    void referencesResolveInsideTheBundle();
    void filedIntoAServerEveryReferenceResolves();
    void filedTwiceThePatientIsStoredOnce();
    void validatorsSeeWhatTheyCheck_data();
    void validatorsSeeWhatTheyCheck();

private:
    QTemporaryDir m_folder;
    QStringList m_files; // the Questionnaire, the window's exports, --evaluate's exports
    const QString m_name = u"Dupont <b>Jeanne</b> &amp; fils"_s;
};

// The files under test: the Questionnaire; the window's export of a woman of 60 (her name holds
// markup and an entity, as a name typed may) and of a man of 50, after the Wizard; and what
// `zal --evaluate` writes for each.
void TestFhirValidators::initTestCase()
{
    QVERIFY(m_folder.isValid());
    const QString questionnaire = m_folder.filePath(u"questionnaire.json"_s);
    QVERIFY(writeFile(questionnaire, zal::exchange::questionnaireJson()));
    m_files << questionnaire;
    for (const auto &[sex, age, tag] :
        { std::tuple { 1, 60, u"femme"_s }, { 0, 50, u"homme"_s } }) {
        MainWindowFixture f;
        f.setSex(sex);
        f.setAge(age);
        f.ui->p_name->setText(m_name);
        runWizard(f);
        const QString exported = m_folder.filePath(tag + u"-fenetre.json"_s);
        zal::report::setSaveFileAsker(
            [&](QWidget *, const QString &, const QString &, const QString &) { return exported; });
        f->findChild<QAction *>(u"ExportFhir1"_s)->trigger();
        zal::report::setSaveFileAsker({});
        QCOMPARE(f.errorCount(), 0);
        QVERIFY(QFile::exists(exported));
        const QString evaluated = m_folder.filePath(tag + u"-evalue.json"_s);
        QProcess zal;
        zal.start(
            QStringLiteral(ZAL_PROGRAM), { u"--evaluate"_s, exported, u"--fhir"_s, evaluated });
        QVERIFY(zal.waitForFinished(60000));
        QVERIFY2(zal.exitCode() == 0, zal.readAllStandardError().constData());
        m_files << exported << evaluated;
    }
}

// HL7's schema, the profile validator and every invariant: nothing but what is kept on purpose.
void TestFhirValidators::passEveryValidator()
{
    QString problem;
    const QMap<QString, QString> schema = fhirschema::validate(m_files, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    for (const QString &file : m_files)
        QVERIFY2(schema.value(file).isEmpty(), qPrintable(file + u": "_s + schema.value(file)));

    const QList<Finding> findings = validate(m_files, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QStringList unexpected;
    QMap<QString, int> keptSeen;
    for (const Finding &finding : findings) {
        if (const Kept *kept = keptFor(finding))
            ++keptSeen[QLatin1String(kept->key)];
        else
            unexpected << describe(finding);
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    // Each finding kept is still reported, or its entry goes.
    for (const Kept &kept : kKept) {
        QVERIFY2(keptSeen.value(QLatin1String(kept.key)) > 0,
            qPrintable(
                u"no longer reported, remove it from the list: "_s + QLatin1String(kept.key)));
        qInfo("kept on purpose: %s %s (%d), %s", kept.validator, kept.key,
            keptSeen.value(QLatin1String(kept.key)), kept.reason);
    }
}

// Every resource that can hold a narrative has one (dom-6), generated, in the XHTML FHIR allows,
// its texts data: the name's markup and entity shown as typed, never read as markup.
void TestFhirValidators::narrativesAreXhtmlOfTheirData()
{
    int patients = 0;
    for (const QString &file : m_files) {
        for (const QJsonObject &resource : resourcesOf(readJson(file))) {
            const QString type = resource[u"resourceType"_s].toString();
            const QJsonObject narrative = resource[u"text"_s].toObject();
            QVERIFY2(narrative[u"status"_s] == u"generated"_s, qPrintable(file + u": "_s + type));
            QString fault;
            const QString text = narrativeText(narrative[u"div"_s].toString(), &fault);
            QVERIFY2(fault.isEmpty(), qPrintable(file + u": "_s + type + u": "_s + fault));
            if (type == u"Patient"_s) {
                ++patients;
                QVERIFY2(text.contains(m_name), qPrintable(text));
            }
            if (type == u"Questionnaire"_s)
                QVERIFY2(text.contains(u"Cancer Col utérin"_s), qPrintable(text));
            if (type == u"RiskAssessment"_s) {
                const QString title
                    = resource[u"prediction"_s][0][u"outcome"_s][u"text"_s].toString();
                QVERIFY2(text.startsWith(title + u" : "_s), qPrintable(text));
            }
        }
    }
    QCOMPARE(patients, 4);
}

// Inside the bundle every reference is an entry's fullUrl, the way FHIR resolves references in a
// bundle; each entry says how a server files it; ZAL reads its exports back (the window's and
// --evaluate's agree on every group).
void TestFhirValidators::referencesResolveInsideTheBundle()
{
    for (const QString &file : m_files.mid(1)) {
        const QJsonObject bundle = readJson(file);
        QCOMPARE(bundle[u"type"_s].toString(), u"transaction"_s);
        const QJsonArray entries = bundle[u"entry"_s].toArray();
        QSet<QString> fullUrls;
        for (const QJsonValue &entry : entries) {
            fullUrls.insert(entry[u"fullUrl"_s].toString());
            QCOMPARE(entry[u"request"_s][u"method"_s].toString(), u"POST"_s);
            QCOMPARE(entry[u"request"_s][u"url"_s].toString(),
                entry[u"resource"_s][u"resourceType"_s].toString());
        }
        const QString patientUrl = entries.at(0)[u"fullUrl"_s].toString();
        int subjects = 0;
        for (const QJsonValue &entry : entries) {
            const QJsonObject resource = entry[u"resource"_s].toObject();
            if (resource.contains(u"subject"_s)) {
                ++subjects;
                QCOMPARE(resource[u"subject"_s][u"reference"_s].toString(), patientUrl);
            }
            for (const QJsonValue &basis : resource[u"basis"_s].toArray())
                QVERIFY2(fullUrls.contains(basis[u"reference"_s].toString()),
                    qPrintable(basis[u"reference"_s].toString()));
        }
        QCOMPARE(subjects, entries.size() - 1);
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const auto read = zal::exchange::readBundle(bytes.readAll());
        if (const auto *refusal = std::get_if<zal::exchange::Refusal>(&read))
            QFAIL(qPrintable(file + u": "_s + refusal->reason));
        QCOMPARE(std::get<zal::exchange::Bundle>(read).patient.name, m_name);
    }
}

// Each export filed as it is into a FHIR server: every entry created, and every reference of every
// stored resource names a stored resource (the subjects the one Patient of their bundle).
void TestFhirValidators::filedIntoAServerEveryReferenceResolves()
{
    const QStringList exports = m_files.mid(1);
    QString problem;
    const QJsonObject server = fileIntoServer(exports, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    int entries = 0;
    int assessments = 0;
    for (const QJsonValue &filed : server[u"filed"_s].toArray()) {
        QVERIFY2(filed[u"status"_s].toString() == u"ok"_s,
            qPrintable(filed[u"file"_s].toString() + u": "_s + filed[u"outcome"_s].toString()));
        const QJsonObject bundle = readJson(filed[u"file"_s].toString());
        QCOMPARE(filed[u"entries"_s].toArray().size(), bundle[u"entry"_s].toArray().size());
        for (const QJsonValue &entry : filed[u"entries"_s].toArray())
            QCOMPARE(entry[u"status"_s].toString(), u"201"_s);
        entries += bundle[u"entry"_s].toArray().size();
        assessments += bundle[u"entry"_s].toArray().size() - 2;
    }
    QCOMPARE(server[u"filed"_s].toArray().size(), exports.size());
    const QJsonObject stored = server[u"stored"_s].toObject();
    QCOMPARE(stored[u"Patient"_s].toInt(), exports.size());
    QCOMPARE(stored[u"QuestionnaireResponse"_s].toInt(), exports.size());
    QCOMPARE(stored[u"RiskAssessment"_s].toInt(), assessments);
    int subjects = 0;
    for (const QJsonValue &reference : server[u"references"_s].toArray()) {
        QVERIFY2(reference[u"resolved"_s].toBool(),
            qPrintable(reference[u"from"_s].toString() + u" "_s + reference[u"path"_s].toString()
                + u" -> "_s + reference[u"reference"_s].toString()));
        if (reference[u"path"_s].toString() == u"subject"_s) {
            ++subjects;
            QVERIFY(reference[u"reference"_s].toString().startsWith(u"Patient/"_s));
        }
    }
    QCOMPARE(subjects, entries - exports.size());
}

// The same patient's bundles filed twice, the record id under the practice's system: the server
// finds the patient it has and links the second bundle's resources to it.
void TestFhirValidators::filedTwiceThePatientIsStoredOnce()
{
    zal::assessment::PatientRecord record;
    record.date = QDate(2026, 3, 2);
    record.name = u"Jeanne Dupont"_s;
    record.recordId = u"D4711"_s;
    record.woman = true;
    record.age = 60;
    record.identity.identifiers.push_back(
        { {}, { { u"http://terminology.hl7.org/CodeSystem/v2-0203"_s, u"MR"_s, {} } }, {},
            u"urn:oid:1.2.3.4.5"_s, u"D4711"_s });
    record.identity.identifiers.push_back(
        { {}, {}, {}, u"urn:oid:1.2.250.1.213.1.4.8"_s, u"2850575123456"_s });
    const QStringList files { m_folder.filePath(u"once-1.json"_s),
        m_folder.filePath(u"once-2.json"_s) };
    for (const QString &file : files)
        QVERIFY(writeFile(file, zal::exchange::fhirJson(record)));
    QString problem;
    const QJsonObject server = fileIntoServer(files, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    for (const QJsonValue &filed : server[u"filed"_s].toArray())
        QVERIFY2(
            filed[u"status"_s].toString() == u"ok"_s, qPrintable(filed[u"outcome"_s].toString()));
    QCOMPARE(server[u"stored"_s][u"Patient"_s].toInt(), 1);
    QCOMPARE(server[u"stored"_s][u"QuestionnaireResponse"_s].toInt(), 2);
    const QString patient = u"Patient/"_s + server[u"patients"_s][0][u"id"_s].toString();
    int subjects = 0;
    for (const QJsonValue &reference : server[u"references"_s].toArray()) {
        QVERIFY(reference[u"resolved"_s].toBool());
        if (reference[u"path"_s].toString() == u"subject"_s) {
            ++subjects;
            QCOMPARE(reference[u"reference"_s].toString(), patient);
        }
    }
    QCOMPARE(subjects, 2);
    QCOMPARE(server[u"patients"_s][0][u"identifier"_s].toArray().size(), 2);
}

// The validators find what they check: each fault put in a good export is reported by the
// validator that checks it, so a clean run means something.
void TestFhirValidators::validatorsSeeWhatTheyCheck_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("validator");
    QTest::addColumn<QString>("key");
    QTest::addRow("no narrative") << u"no-text"_s << u"fhirpath"_s << u"dom-6"_s;
    QTest::addRow("a probability over 100 percent")
        << u"probability"_s << u"fhirpath"_s << u"ras-2"_s;
    QTest::addRow("a probability over 100 percent, profile")
        << u"probability"_s << u"profile"_s << u"ras-2"_s;
    QTest::addRow("a subject of a type it may not be")
        << u"wrong-subject"_s << u"profile"_s << u"structure"_s;
}

void TestFhirValidators::validatorsSeeWhatTheyCheck()
{
    QFETCH(QString, fault);
    QFETCH(QString, validator);
    QFETCH(QString, key);
    QJsonObject bundle = readJson(m_files.at(1));
    QJsonArray entries = bundle[u"entry"_s].toArray();
    QJsonObject entry = entries.at(2).toObject();
    QJsonObject assessment = entry[u"resource"_s].toObject();
    QCOMPARE(assessment[u"resourceType"_s].toString(), u"RiskAssessment"_s);
    if (fault == u"no-text"_s) {
        assessment.remove(u"text"_s);
    } else if (fault == u"probability"_s) {
        QJsonArray predictions = assessment[u"prediction"_s].toArray();
        QJsonObject prediction = predictions.at(0).toObject();
        prediction.insert(u"probabilityDecimal"_s, 150);
        predictions.replace(0, prediction);
        assessment.insert(u"prediction"_s, predictions);
    } else {
        assessment.insert(
            u"subject"_s, QJsonObject { { u"reference"_s, u"Practitioner/dr-martin"_s } });
    }
    entry.insert(u"resource"_s, assessment);
    entries.replace(2, entry);
    bundle.insert(u"entry"_s, entries);
    const QString path = m_folder.filePath(fault + u".json"_s);
    QVERIFY(writeFile(path, QJsonDocument(bundle).toJson()));

    QString problem;
    const QList<Finding> findings = validate({ path }, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const bool found = std::any_of(findings.begin(), findings.end(), [&](const Finding &f) {
        // Found, and not among the findings kept on purpose.
        return f.validator == validator && f.key == key && f.path.startsWith(u"Bundle.entry[2]"_s)
            && !keptFor(f);
    });
    QStringList all;
    for (const Finding &f : findings)
        all << describe(f);
    QVERIFY2(found, qPrintable(all.join(u'\n')));
}

QTEST_MAIN(TestFhirValidators)
#include "tst_fhir_validators.moc"
