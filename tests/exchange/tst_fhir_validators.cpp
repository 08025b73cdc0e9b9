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
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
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
};
constexpr Kept kKept[] = {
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
            && finding.key == QLatin1String(kept.key))
            return &kept;
    }
    return nullptr;
}

// Runs validate.mjs on `files`; `problem` says why it could not.
QList<Finding> validate(const QStringList &files, QString *problem)
{
    const QString node = QStringLiteral(ZAL_NODE);
    if (node.isEmpty()) {
        *problem = u"node is missing: install the Debian package nodejs"_s;
        return {};
    }
    QProcess run;
    run.start(node,
        QStringList { QStringLiteral(ZAL_VALIDATE_SCRIPT), u"--modules"_s,
            QStringLiteral(ZAL_VALIDATORS_MODULES) }
            + files);
    if (!run.waitForFinished(240000) || run.exitCode() != 0) {
        *problem = u"validate.mjs failed (run scripts/fetch-npm-tools.sh validators): "_s
            + QString::fromUtf8(run.readAllStandardError());
        return {};
    }
    QList<Finding> findings;
    bool checked = false;
    for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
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
    void subjectsNameThePatientByItsId();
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

// The resources about the patient name it "Patient/<id>", its id its fullUrl's UUID; ZAL reads
// its exports back (the window's and --evaluate's agree on every group).
void TestFhirValidators::subjectsNameThePatientByItsId()
{
    for (const QString &file : m_files.mid(1)) {
        const QJsonArray entries = readJson(file)[u"entry"_s].toArray();
        const QJsonObject patient = entries.at(0)[u"resource"_s].toObject();
        const QString id = patient[u"id"_s].toString();
        QCOMPARE(entries.at(0)[u"fullUrl"_s].toString(), u"urn:uuid:"_s + id);
        QVERIFY(!QUuid(id).isNull());
        for (const QJsonValue &entry : entries) {
            const QJsonObject resource = entry[u"resource"_s].toObject();
            if (resource.contains(u"subject"_s))
                QCOMPARE(resource[u"subject"_s][u"reference"_s].toString(), u"Patient/"_s + id);
        }
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const auto read = zal::exchange::readBundle(bytes.readAll());
        if (const auto *refusal = std::get_if<zal::exchange::Refusal>(&read))
            QFAIL(qPrintable(file + u": "_s + refusal->reason));
        QCOMPARE(std::get<zal::exchange::Bundle>(read).patient.name, m_name);
    }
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
    QTest::addRow("a subject by urn:uuid") << u"urn-subject"_s << u"profile"_s << u"structure"_s;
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
        assessment.insert(u"subject"_s,
            QJsonObject { { u"reference"_s, entries.at(0)[u"fullUrl"_s].toString() } });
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
        return f.validator == validator && f.key == key && f.path.startsWith(u"Bundle.entry[2]"_s);
    });
    QStringList all;
    for (const Finding &f : findings)
        all << describe(f);
    QVERIFY2(found, qPrintable(all.join(u'\n')));
}

QTEST_MAIN(TestFhirValidators)
#include "tst_fhir_validators.moc"
