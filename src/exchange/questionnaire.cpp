// SPDX-License-Identifier: GPL-3.0-or-later
// ZAL's questionnaire as a FHIR R4 Questionnaire, written from the question tables: the header's
// sex and age, then one group per site with one item per question of its table, the runs of
// questions a page frames nested in a group named as the frame. What the pages grey out is
// disabled the same way (enableWhen), and the age boxes are computed from the age (SDC's
// calculatedExpression, the one word R4 lacks), never asked.
#include "exchange/exchange.h"
#include "exchange/narrative.h"
#include "exchange/siteanswers.h"
#include "questiontable/layout.h"
#include "rules/agegates.h"
#include "version/version.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zal::exchange {

namespace layout = questiontable::layout;

namespace {

using questiontable::Question;
using questiontable::QuestionKind;

const QString kSystemBase = QStringLiteral("http://example.org/zal/fhir/CodeSystem/");

struct RiskCode {
    rules::RiskGroup group;
    const char *code;
};
constexpr RiskCode kRiskCodes[] = {
    { rules::RiskGroup::NotConcerned, "not-concerned" },
    { rules::RiskGroup::Average, "average" },
    { rules::RiskGroup::Increased, "increased" },
    { rules::RiskGroup::High, "high" },
};

QJsonObject answerOption(const QString &linkId, int index, const QString &display)
{
    return QJsonObject { { QStringLiteral("valueCoding"),
        QJsonObject { { QStringLiteral("system"), answerSystem() },
            { QStringLiteral("code"), linkId + QLatin1Char('-') + QString::number(index) },
            { QStringLiteral("display"), display } } } };
}

// A choice shows its items as the page's radio group does, all at once (a renderer's default
// for a choice is a drop-down list).
QJsonObject radioButtons()
{
    return QJsonObject {
        { QStringLiteral("url"),
            QStringLiteral("http://hl7.org/fhir/StructureDefinition/questionnaire-itemControl") },
        { QStringLiteral("valueCodeableConcept"),
            QJsonObject { { QStringLiteral("coding"),
                QJsonArray { QJsonObject {
                    { QStringLiteral("system"),
                        QStringLiteral("http://hl7.org/fhir/questionnaire-item-control") },
                    { QStringLiteral("code"), QStringLiteral("radio-button") } } } } } },
    };
}

QJsonObject item(const QString &linkId, const QString &text, const QString &type)
{
    return QJsonObject { { QStringLiteral("linkId"), linkId }, { QStringLiteral("text"), text },
        { QStringLiteral("type"), type } };
}

QJsonObject integerBound(const char *which, int value)
{
    return QJsonObject { { QStringLiteral("url"),
                             QStringLiteral("http://hl7.org/fhir/StructureDefinition/")
                                 + QLatin1String(which) },
        { QStringLiteral("valueInteger"), value } };
}

QJsonObject sdcExtension(const char *name, const QString &expression)
{
    return QJsonObject { { QStringLiteral("url"),
                             QStringLiteral("http://hl7.org/fhir/uv/sdc/StructureDefinition/")
                                 + QLatin1String(name) },
        { QStringLiteral("valueExpression"),
            QJsonObject { { QStringLiteral("language"), QStringLiteral("text/fhirpath") },
                { QStringLiteral("expression"), expression } } } };
}

// The patient the record system opens the form for (SDC's launch context), from whom the sex
// and the age are filled in beforehand.
QJsonObject patientLaunchContext()
{
    const QJsonObject name { { QStringLiteral("url"), QStringLiteral("name") },
        { QStringLiteral("valueCoding"),
            QJsonObject {
                { QStringLiteral("system"),
                    QStringLiteral("http://hl7.org/fhir/uv/sdc/CodeSystem/launchContext") },
                { QStringLiteral("code"), QStringLiteral("patient") } } } };
    const QJsonObject type { { QStringLiteral("url"), QStringLiteral("type") },
        { QStringLiteral("valueCode"), QStringLiteral("Patient") } };
    const QJsonObject description { { QStringLiteral("url"), QStringLiteral("description") },
        { QStringLiteral("valueString"),
            QStringLiteral("Le patient examiné : son sexe et son âge sont pré-remplis") } };
    return QJsonObject {
        { QStringLiteral("url"),
            QStringLiteral(
                "http://hl7.org/fhir/uv/sdc/StructureDefinition/sdc-questionnaire-launchContext") },
        { QStringLiteral("extension"), QJsonArray { name, type, description } },
    };
}

// The sex from Patient.gender, as the Coding of the answer option it names, which SDC asks of a
// coded item's initial value, built by FHIRPath's type factory (%factory.Coding); another gender
// leaves the choice to the physician. A plain code string fills nothing in some renderers, and an
// expression reading %questionnaire fails in some populating engines.
QString sexFromPatient()
{
    const auto coding = [](const char *code, const char *display) {
        return QStringLiteral("%factory.Coding('%1', '%2', '%3')")
            .arg(answerSystem(), QLatin1String(code), QString::fromUtf8(display));
    };
    return QStringLiteral("iif(%patient.gender = 'male', %1, iif(%patient.gender = 'female', %2, "
                          "{}))")
        .arg(coding("sexe-0", "Homme"), coding("sexe-1", "Femme"));
}

// The age in whole years on the day the form is filled, from a full Patient.birthDate (a year
// or a month alone leaves it to the physician): the years between, less one before the
// birthday.
QString ageFromPatient()
{
    return QStringLiteral(
        "%patient.birthDate.toString().where(length() = 10).select("
        "today().toString().substring(0, 4).toInteger() - substring(0, 4).toInteger() "
        "- iif(today().toString().substring(5, 5) < substring(5, 5), 1, 0))");
}

QJsonArray headerItems()
{
    QJsonObject sex
        = item(QStringLiteral("sexe"), QStringLiteral("Sexe"), QStringLiteral("choice"));
    sex.insert(QStringLiteral("answerOption"),
        QJsonArray { answerOption(QStringLiteral("sexe"), 0, QStringLiteral("Homme")),
            answerOption(QStringLiteral("sexe"), 1, QStringLiteral("Femme")) });
    sex.insert(QStringLiteral("extension"),
        QJsonArray { radioButtons(),
            sdcExtension("sdc-questionnaire-initialExpression", sexFromPatient()) });
    QJsonObject age
        = item(QStringLiteral("p_age"), QStringLiteral("Age (ans)"), QStringLiteral("integer"));
    age.insert(QStringLiteral("extension"),
        QJsonArray { integerBound("minValue", rules::age::kYoungestPatient),
            integerBound("maxValue", rules::age::kOldestPatient),
            sdcExtension("sdc-questionnaire-initialExpression", ageFromPatient()) });
    return QJsonArray { sex, age };
}

// An age box is shown as the page shows it, never asked: read-only, and ticked from the age by a
// renderer that computes SDC's expressions. The reader takes it from the age too.
void makeAgeBox(QJsonObject &item, const layout::AgeBox &box)
{
    const QString expression
        = QStringLiteral("%resource.item.where(linkId = 'p_age').answer.value %1 %2")
              .arg(box.over ? QStringLiteral(">") : QStringLiteral("<="))
              .arg(box.threshold);
    item.insert(QStringLiteral("readOnly"), true);
    item.insert(QStringLiteral("extension"),
        QJsonArray { sdcExtension("sdc-questionnaire-calculatedExpression", expression) });
}

QJsonObject sexCondition(bool woman)
{
    return QJsonObject { { QStringLiteral("question"), QStringLiteral("sexe") },
        { QStringLiteral("operator"), QStringLiteral("=") },
        { QStringLiteral("answerCoding"),
            QJsonObject { { QStringLiteral("system"), answerSystem() },
                { QStringLiteral("code"),
                    woman ? QStringLiteral("sexe-1") : QStringLiteral("sexe-0") } } } };
}

// What opens an item on its page, as FHIR's enableWhen says it.
void insertGate(QJsonObject &item, const layout::Gate &gate)
{
    using Kind = layout::Gate::Kind;
    QJsonObject condition;
    switch (gate.kind) {
    case Kind::Always:
        return;
    case Kind::Man:
    case Kind::Woman:
        condition = sexCondition(gate.kind == Kind::Woman);
        break;
    case Kind::AgeOver:
        condition = QJsonObject { { QStringLiteral("question"), QStringLiteral("p_age") },
            { QStringLiteral("operator"), QStringLiteral(">") },
            { QStringLiteral("answerInteger"), gate.age } };
        break;
    case Kind::Ticked:
        condition = QJsonObject { { QStringLiteral("question"), QLatin1String(gate.box) },
            { QStringLiteral("operator"), QStringLiteral("=") },
            { QStringLiteral("answerBoolean"), true } };
        break;
    }
    item.insert(QStringLiteral("enableWhen"), QJsonArray { condition });
}

// A question of a table as the file answers it: a radio group is a choice among its items, every
// other question a yes or no (a radio button answers whether it is the one checked).
template <typename Answers> QJsonObject questionItem(const Question<Answers> &question)
{
    const QString linkId = QLatin1String(question.name);
    const QString text = fromUtf8(question.caption);
    QJsonObject result = item(linkId, text,
        question.kind == QuestionKind::RadioGroup ? QStringLiteral("choice")
                                                  : QStringLiteral("boolean"));
    if (question.kind == QuestionKind::RadioGroup) {
        QJsonArray options;
        for (std::size_t i = 0; i < question.items.size(); ++i)
            options.append(answerOption(linkId, int(i), fromUtf8(question.items[i])));
        result.insert(QStringLiteral("answerOption"), options);
        result.insert(QStringLiteral("extension"), QJsonArray { radioButtons() });
    }
    if (const std::optional<layout::AgeBox> box = layout::ageBoxNamed(linkId.toStdString()))
        makeAgeBox(result, *box);
    insertGate(result, layout::gateOf(linkId.toStdString()));
    return result;
}

QJsonObject frameGroup(const layout::Frame &frame)
{
    QJsonObject group
        = item(QLatin1String(frame.name), fromUtf8(frame.caption), QStringLiteral("group"));
    insertGate(group, layout::gateOf(frame.name));
    return group;
}

// A site's questions in table order, a run of questions its page frames nested in a group
// named as the frame.
QJsonObject siteGroup(Site site)
{
    SiteAnswers answers = defaultAnswers(site);
    QJsonArray questions = withTable(answers, [site](const auto &, auto table) {
        QJsonArray items;
        const layout::Frame *openFrame = nullptr;
        QJsonArray framed;
        const auto closeFrame = [&] {
            if (!openFrame)
                return;
            QJsonObject group = frameGroup(*openFrame);
            group.insert(QStringLiteral("item"), framed);
            items.append(group);
            openFrame = nullptr;
            framed = {};
        };
        for (const auto &question : table) {
            // A mirror keeps another answer for the rule: it is no question of its own.
            if (question.kind == QuestionKind::Mirror)
                continue;
            const layout::Frame *frame = layout::frameOf(site, question.name);
            if (frame != openFrame)
                closeFrame();
            openFrame = frame;
            (frame ? framed : items).append(questionItem(question));
        }
        closeFrame();
        return items;
    });
    QJsonObject group
        = item(QLatin1String(siteKey(site)), siteTitle(site), QStringLiteral("group"));
    insertGate(group, layout::siteGate(site));
    group.insert(QStringLiteral("item"), questions);
    return group;
}

} // namespace

QString answerSystem()
{
    return kSystemBase + QStringLiteral("answer");
}

QString riskGroupSystem()
{
    return kSystemBase + QStringLiteral("risk-group");
}

QString riskGroupCode(rules::RiskGroup group)
{
    for (const RiskCode &code : kRiskCodes) {
        if (code.group == group)
            return QLatin1String(code.code);
    }
    return {};
}

std::optional<rules::RiskGroup> riskGroupOfCode(const QString &code)
{
    for (const RiskCode &known : kRiskCodes) {
        if (code == QLatin1String(known.code))
            return known.group;
    }
    return std::nullopt;
}

namespace {

struct MethodCode {
    rules::Method method;
    const char *code;
    const char *display; // UTF-8
};
constexpr MethodCode kMethodCodes[] = {
    { rules::Method::Page, "page", "Valider sur la page du site" },
    { rules::Method::Questionnaire, "questionnaire", "Questionnaire" },
    { rules::Method::YoungBreast, "young-breast",
        "Questionnaire, patiente trop jeune pour les questions du sein" },
};

} // namespace

QString evaluationMethodSystem()
{
    return kSystemBase + QStringLiteral("evaluation-method");
}

QString evaluationMethodCode(rules::Method method)
{
    for (const MethodCode &known : kMethodCodes) {
        if (known.method == method)
            return QLatin1String(known.code);
    }
    return {};
}

QString evaluationMethodDisplay(rules::Method method)
{
    for (const MethodCode &known : kMethodCodes) {
        if (known.method == method)
            return QString::fromUtf8(known.display);
    }
    return {};
}

std::optional<rules::Method> evaluationMethodOfCode(const QString &code)
{
    for (const MethodCode &known : kMethodCodes) {
        if (code == QLatin1String(known.code))
            return known.method;
    }
    return std::nullopt;
}

QString questionnaireUrl()
{
    return QStringLiteral("http://example.org/zal/fhir/Questionnaire/zal");
}

QString questionnaireCanonical()
{
    return questionnaireUrl() + QLatin1Char('|') + QLatin1String(kVersion);
}

QJsonObject questionnaire()
{
    QJsonArray items = headerItems();
    QStringList titles;
    for (const Site site : allSites()) {
        items.append(siteGroup(site));
        titles << siteTitle(site);
    }
    return QJsonObject {
        { QStringLiteral("resourceType"), QStringLiteral("Questionnaire") },
        // Its texts are French: a renderer that knows the language words its own controls so.
        { QStringLiteral("language"), QStringLiteral("fr") },
        { QStringLiteral("url"), questionnaireUrl() },
        { QStringLiteral("version"), QLatin1String(kVersion) },
        { QStringLiteral("name"), QStringLiteral("ZAL") },
        { QStringLiteral("title"), QStringLiteral("ZAL") },
        { QStringLiteral("status"), QStringLiteral("active") },
        { QStringLiteral("text"),
            narrative(QStringLiteral("Questionnaire ZAL %1 : le sexe et l'âge du patient, puis "
                                     "les questions de chaque site de dépistage")
                          .arg(QLatin1String(kVersion)),
                titles) },
        { QStringLiteral("subjectType"), QJsonArray { QStringLiteral("Patient") } },
        { QStringLiteral("extension"), QJsonArray { patientLaunchContext() } },
        { QStringLiteral("item"), items },
    };
}

QByteArray questionnaireJson()
{
    return QJsonDocument(questionnaire()).toJson(QJsonDocument::Indented);
}

} // namespace zal::exchange
