// SPDX-License-Identifier: GPL-3.0-or-later
// ZAL's Questionnaire, and the bundles that now name it, against HL7's FHIR R4 schema; and the
// questionnaire against the question tables and the answers the export writes.
#include "bundlefixture.h"
#include "fhirchecks.h"
#include "fhirschema.h"
#include "pageframes.h"
#include "rules/agegates.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace zal;
using namespace Qt::StringLiterals;
using exchange::Site;
using questiontable::QuestionKind;

namespace {

// The item `linkId` among `items` or nested in them.
QJsonObject itemNamed(const QJsonArray &items, const QString &linkId)
{
    // The search is depth first and checks each item before its children, so the first match in
    // document order wins. It relies on linkIds being unique (the que-2 check) for the match to be
    // the only one.
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        if (item.value(QStringLiteral("linkId")).toString() == linkId)
            return item;
        // A missing "item" key yields an empty array, so the recursion stops at leaves without a
        // separate test.
        const QJsonObject nested = itemNamed(item.value(QStringLiteral("item")).toArray(), linkId);
        if (!nested.isEmpty())
            return nested;
    }
    // An empty object means "not found". everyTableRowIsAQuestion relies on this to prove that
    // mirror questions are absent.
    return {};
}

// Every item of the questionnaire, depth first, each with the texts of the groups above it.
struct PlacedItem {
    // The item exactly as the questionnaire or response holds it, nested items included.
    QJsonObject item;
    // The texts of every ancestor, outermost first. For a question in a frame group of a site
    // group this is { site text, frame text }.
    QStringList groups;
};
// Each item is appended before its children, so list order is document order. openedAsThePagesOpen
// depends on that to decide which item is "earlier". Every item's text is pushed onto the path
// handed to its children, but the text only shows up in `groups` when the item has nested items.
void collect(const QJsonArray &items, const QStringList &groups, QList<PlacedItem> &placed)
{
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        placed.append({ item, groups });
        collect(item.value(QStringLiteral("item")).toArray(),
            groups + QStringList { item.value(QStringLiteral("text")).toString() }, placed);
    }
}
// Builds a fresh list from exchange::questionnaire() on every call. Callers that need both index
// and content take one list and keep using it.
QList<PlacedItem> everyItem()
{
    QList<PlacedItem> placed;
    collect(exchange::questionnaire().value(QStringLiteral("item")).toArray(), {}, placed);
    return placed;
}

// The questions of a site's group, its frames' included.
QList<QJsonObject> questionsOf(const QJsonObject &group)
{
    // Only non-group items are collected. Frame groups are descended into but not counted, so the
    // size can be compared with the number of table rows.
    QList<QJsonObject> questions;
    for (const QJsonValue &value : group.value(QStringLiteral("item")).toArray()) {
        const QJsonObject item = value.toObject();
        if (item.value(QStringLiteral("type")).toString() == QStringLiteral("group"))
            questions << questionsOf(item);
        else
            questions << item;
    }
    return questions;
}

// An item's enableWhen as one line: "p_age > 40", "ut_q1 = true", "sexe = sexe-1".
QString conditionOf(const QJsonObject &item)
{
    // The printed answer is picked by which key the condition holds: answerInteger, then
    // answerBoolean, else the code of answerCoding. For example, { question: p_age, operator: ">",
    // answerInteger: 40 } gives "p_age > 40". An item without enableWhen gives an empty string,
    // which is what the ungated rows of openedAsThePagesOpen_data expect.
    QStringList conditions;
    for (const QJsonValue &value : item.value(QStringLiteral("enableWhen")).toArray()) {
        const QJsonObject condition = value.toObject();
        QString answer;
        if (condition.contains(QStringLiteral("answerInteger")))
            answer = QString::number(condition.value(QStringLiteral("answerInteger")).toInt());
        else if (condition.contains(QStringLiteral("answerBoolean")))
            answer = condition.value(QStringLiteral("answerBoolean")).toBool()
                ? QStringLiteral("true")
                : QStringLiteral("false");
        else
            answer = condition.value(QStringLiteral("answerCoding"))
                         .toObject()
                         .value(QStringLiteral("code"))
                         .toString();
        conditions << condition.value(QStringLiteral("question")).toString() + QLatin1Char(' ')
                + condition.value(QStringLiteral("operator")).toString() + QLatin1Char(' ')
                + answer;
    }
    // Several conditions join as "a & b". No row in openedAsThePagesOpen_data expects more than
    // one, so a second condition on a gated item would make the comparison fail.
    return conditions.join(QStringLiteral(" & "));
}

// What FHIR R4 asks of every Questionnaire item beyond its JSON shape (its invariants que-1 to
// que-13), as problems found in `items`, with the linkIds seen so far.
QStringList invariantProblems(const QJsonArray &items, QSet<QString> &linkIds)
{
    // Each problem reads "que-N (linkId): what", for example "que-2 (g): a linkId used twice".
    // invariantsHold reads the code back as the text before the first space.
    QStringList problems;
    // The only types that que-10 allows a maxLength on.
    static const QStringList simpleTypes { u"boolean"_s, u"decimal"_s, u"integer"_s, u"string"_s,
        u"text"_s, u"url"_s, u"open-choice"_s };
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        const QString linkId = item.value(QStringLiteral("linkId")).toString();
        const QString type = item.value(QStringLiteral("type")).toString();
        const auto has = [&](const char *key) { return item.contains(QLatin1String(key)); };
        const bool hasInitial = has("initial");
        // Captures linkId by reference, so each problem names the item being checked.
        const auto problem = [&](const char *key, const char *what) {
            problems << QStringLiteral("%1 (%2): %3")
                            .arg(QLatin1String(key), linkId, QLatin1String(what));
        };
        const QJsonArray nested = item.value(QStringLiteral("item")).toArray();
        if (type == QStringLiteral("group") && nested.isEmpty())
            problem("que-1", "a group without items");
        if (type == QStringLiteral("display") && has("item"))
            problem("que-1", "a display item with items");
        // The set is checked before the insert, so the first use of a linkId passes and only later
        // uses are reported. Because the set is shared through the recursion, a repeat at any
        // depth is caught.
        if (linkIds.contains(linkId))
            problem("que-2", "a linkId used twice");
        linkIds.insert(linkId);
        if (type == QStringLiteral("display") && has("code"))
            problem("que-3", "a display item with a code");
        if (has("answerOption") && has("answerValueSet"))
            problem("que-4", "both answerOption and answerValueSet");
        if ((has("answerOption") || has("answerValueSet")) && type != QStringLiteral("choice")
            && type != QStringLiteral("open-choice"))
            problem("que-5", "answer options on an item that is no choice");
        if (type == QStringLiteral("display") && (has("required") || has("repeats")))
            problem("que-6", "a display item required or repeating");
        for (const QJsonValue &condition : item.value(QStringLiteral("enableWhen")).toArray()) {
            const QJsonObject when = condition.toObject();
            // An "exists" condition must carry a boolean answer. Any other answer key, or none,
            // counts as a problem.
            if (when.value(QStringLiteral("operator")).toString() == QStringLiteral("exists")
                && !when.value(QStringLiteral("answerBoolean")).isBool())
                problem("que-7", "an exists condition without a boolean answer");
        }
        if ((type == QStringLiteral("group") || type == QStringLiteral("display")) && hasInitial)
            problem("que-8", "an initial value on a group or a display item");
        if (type == QStringLiteral("display") && has("readOnly"))
            problem("que-9", "a read-only display item");
        // The type is compared against the list as it stands, so a missing type (an empty string)
        // with a maxLength is also reported.
        if (has("maxLength") && !simpleTypes.contains(type))
            problem("que-10", "a maximum length on an item that is no simple question");
        if (has("answerOption") && hasInitial)
            problem("que-11", "both answer options and an initial value");
        // One condition needs no enableBehavior; the rule applies only from two upward.
        if (item.value(QStringLiteral("enableWhen")).toArray().size() > 1 && !has("enableBehavior"))
            problem("que-12", "several conditions without enableBehavior");
        // A missing "repeats" reads as false, so two initial values with no repeats flag are
        // reported.
        if (item.value(QStringLiteral("initial")).toArray().size() > 1
            && !item.value(QStringLiteral("repeats")).toBool())
            problem("que-13", "several initial values on an item that does not repeat");
        // The recursion runs after the item's own checks and passes the same set on, keeping the
        // walk pre-order.
        problems << invariantProblems(nested, linkIds);
    }
    return problems;
}

// Codes come in option order. An item without answerOption gives an empty list, and an option
// without valueCoding adds an empty string.
QStringList codesOf(const QJsonObject &item)
{
    QStringList codes;
    for (const QJsonValue &option : item.value(QStringLiteral("answerOption")).toArray())
        codes << option.toObject()
                     .value(QStringLiteral("valueCoding"))
                     .toObject()
                     .value(QStringLiteral("code"))
                     .toString();
    return codes;
}

} // namespace

// QTest runs the private slots in declaration order. Each slot ending in _data supplies the rows
// for the slot of the same name without it.
class TestQuestionnaireFhir : public QObject {
    Q_OBJECT

private slots:
    void validAgainstSchema();
    void invariantsHold();
    void everyTableRowIsAQuestion();
    void framesAsThePagesName();
    void noTwoQuestionsReadAlike();
    void openedAsThePagesOpen_data();
    void openedAsThePagesOpen();
    void ageGatesAgreeWithTheRules();
    void ageBoxesComputedNotAsked_data();
    void ageBoxesComputedNotAsked();
    void everyExportedAnswerIsAnOption();
    void printedWhole();
};

void TestQuestionnaireFhir::validAgainstSchema()
{
    // The schema validator reads files, so the questionnaire and two bundles are written to a
    // temporary folder that is removed when `folder` goes out of scope.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QMap<QString, QByteArray> files;
    files.insert(
        folder.filePath(QStringLiteral("questionnaire.json")), exchange::questionnaireJson());
    testing::Patient woman = testing::patternPatient(true, 60, 5);
    // Only the woman's record gets a recordId set here; the man's record keeps whatever
    // patternPatient gives it.
    woman.record.recordId = QStringLiteral("DOS-4711");
    files.insert(folder.filePath(QStringLiteral("woman.json")), exchange::fhirJson(woman.record));
    files.insert(folder.filePath(QStringLiteral("man.json")),
        exchange::fhirJson(testing::patternPatient(false, 45, 6).record));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(it.key());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Checking the byte count makes sure every file is complete before the validator reads it.
        QCOMPARE(file.write(it.value()), it.value().size());
    }

    QString problem;
    // `problem` reports a failure of the validation run itself. `findings` holds one message per
    // file, and an empty message means the file is valid.
    const QMap<QString, QString> findings = fhirschema::validate(files.keys(), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    for (auto it = findings.cbegin(); it != findings.cend(); ++it)
        QVERIFY2(it.value().isEmpty(), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
    // Without this count, a file the validator skipped would pass the loop above unseen.
    QCOMPARE(findings.size(), files.size());
    for (const QString &bundle : { QStringLiteral("woman.json"), QStringLiteral("man.json") }) {
        const QJsonObject object
            = QJsonDocument::fromJson(files.value(folder.filePath(bundle))).object();
        // The bundle checks cover what the schema does not, on the parsed JSON of each written
        // bundle.
        const QStringList problems = fhirchecks::bundleProblems(object);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // What the schema cannot see: FHIR requires a status; the canonical names this version.
    const QJsonObject questionnaire = exchange::questionnaire();
    QCOMPARE(questionnaire.value(QStringLiteral("status")).toString(), QStringLiteral("active"));
    QCOMPARE(questionnaire.value(QStringLiteral("version")).toString(),
        QStringLiteral(ZAL_PROJECT_VERSION));
    // The canonical is the url, a '|' and the project version, so it changes whenever the version
    // does.
    QCOMPARE(exchange::questionnaireCanonical(),
        questionnaire.value(QStringLiteral("url")).toString() + QLatin1Char('|')
            + QStringLiteral(ZAL_PROJECT_VERSION));
}

// One group per site, in tab order, with an item for every question of its table but the mirrors:
// a choice among the group's items, else a yes or no.
void TestQuestionnaireFhir::everyTableRowIsAQuestion()
{
    // Two header items come first, then one group per site. That is why site s sits at index 2 +
    // s.
    const QJsonArray items = exchange::questionnaire().value(QStringLiteral("item")).toArray();
    QCOMPARE(items.size(), 2 + exchange::kSiteCount);
    QCOMPARE(codesOf(itemNamed(items, QStringLiteral("sexe"))),
        QStringList({ QStringLiteral("sexe-0"), QStringLiteral("sexe-1") }));
    QCOMPARE(itemNamed(items, QStringLiteral("p_age")).value(QStringLiteral("type")).toString(),
        QStringLiteral("integer"));
    for (int s = 0; s < exchange::kSiteCount; ++s) {
        const Site site = Site(s);
        const QJsonObject group = items.at(2 + s).toObject();
        QCOMPARE(group.value(QStringLiteral("linkId")).toString(),
            QLatin1String(exchange::siteKey(site)));
        QCOMPARE(group.value(QStringLiteral("text")).toString(), testing::pageTitle(site));
        QCOMPARE(group.value(QStringLiteral("type")).toString(), QStringLiteral("group"));
        const QJsonArray questions = group.value(QStringLiteral("item")).toArray();
        int rows = 0;
        // The variant returned by defaultsOf(site) selects, through the type it holds, which
        // question table applies to that site.
        std::visit(
            [&](const auto &held) {
                using Answers = std::decay_t<decltype(held)>;
                for (const auto &question : questiontable::questionsOf<Answers>()) {
                    const QString name = QLatin1String(question.name);
                    const QJsonObject item = itemNamed(questions, name);
                    // Mirror rows of a table must have no item of their own in the questionnaire.
                    if (question.kind == QuestionKind::Mirror) {
                        QVERIFY2(item.isEmpty(), qPrintable(name));
                        continue;
                    }
                    // Only non-mirror rows are counted. Comparing the count with
                    // questionsOf(group) at the end shows the group holds no questions beyond the
                    // table's.
                    ++rows;
                    QCOMPARE(item.value(QStringLiteral("text")).toString(),
                        QString::fromUtf8(question.caption));
                    // Every kind other than RadioGroup is exported as a yes or no.
                    if (question.kind != QuestionKind::RadioGroup) {
                        QCOMPARE(item.value(QStringLiteral("type")).toString(),
                            QStringLiteral("boolean"));
                        continue;
                    }
                    QCOMPARE(
                        item.value(QStringLiteral("type")).toString(), QStringLiteral("choice"));
                    const QJsonArray options = item.value(QStringLiteral("answerOption")).toArray();
                    QCOMPARE(std::size_t(options.size()), question.items.size());
                    for (qsizetype i = 0; i < options.size(); ++i) {
                        const QJsonObject coding = options.at(i)
                                                       .toObject()
                                                       .value(QStringLiteral("valueCoding"))
                                                       .toObject();
                        QCOMPARE(coding.value(QStringLiteral("system")).toString(),
                            exchange::answerSystem());
                        // A code is the question's name, a hyphen and the option's index, as in
                        // sexe-0 and sexe-1.
                        QCOMPARE(coding.value(QStringLiteral("code")).toString(),
                            name + QStringLiteral("-%1").arg(i));
                        QCOMPARE(coding.value(QStringLiteral("display")).toString(),
                            QString::fromUtf8(question.items[std::size_t(i)]));
                    }
                }
            },
            testing::defaultsOf(site));
        // Frame subgroups are flattened here, so their questions count toward the site's rows.
        QCOMPARE(questionsOf(group).size(), rows);
    }
}

// Every answer an export writes is one the questionnaire defines: its question, of its type, and
// for a choice one of its options; every group of the export is one of the questionnaire's,
// nesting the same questions.
void TestQuestionnaireFhir::everyExportedAnswerIsAnOption()
{
    const QJsonArray defined = exchange::questionnaire().value(QStringLiteral("item")).toArray();
    // Eight patterns, with the first argument alternating (true for even patterns), so both sexes
    // are exported four times each.
    for (unsigned pattern = 0; pattern < 8; ++pattern) {
        const QJsonObject bundle
            = exchange::fhirBundle(testing::patternPatient(pattern % 2 == 0, 60, pattern).record);
        // The bundle's second entry is taken as the response. Its items are walked with the same
        // collect() as the questionnaire, so the group paths compare as texts.
        const QJsonObject response = bundle.value(QStringLiteral("entry"))
                                         .toArray()
                                         .at(1)
                                         .toObject()
                                         .value(QStringLiteral("resource"))
                                         .toObject();
        QList<PlacedItem> answered;
        collect(response.value(QStringLiteral("item")).toArray(), {}, answered);
        QList<PlacedItem> questions;
        collect(defined, {}, questions);
        for (const PlacedItem &placed : answered) {
            const QJsonObject &item = placed.item;
            const QString name = item.value(QStringLiteral("linkId")).toString();
            // linkIds are unique, so the first questionnaire item with the same linkId is the
            // question being answered.
            const auto question
                = std::find_if(questions.begin(), questions.end(), [&](const PlacedItem &held) {
                      return held.item.value(QStringLiteral("linkId")).toString() == name;
                  });
            QVERIFY2(question != questions.end(), qPrintable(name));
            // The same place in the same groups, under the same text.
            QCOMPARE(placed.groups, question->groups);
            QCOMPARE(
                item.value(QStringLiteral("text")), question->item.value(QStringLiteral("text")));
            const QString type = question->item.value(QStringLiteral("type")).toString();
            // A response item has nested items exactly when its question is a group.
            QCOMPARE(item.contains(QStringLiteral("item")), type == QStringLiteral("group"));
            // Any question type other than choice, boolean or integer fails at the integer
            // comparison below.
            for (const QJsonValue &answer : item.value(QStringLiteral("answer")).toArray()) {
                const QJsonObject held = answer.toObject();
                if (type == QStringLiteral("choice")) {
                    const QString code = held.value(QStringLiteral("valueCoding"))
                                             .toObject()
                                             .value(QStringLiteral("code"))
                                             .toString();
                    QVERIFY2(codesOf(question->item).contains(code), qPrintable(code));
                } else if (type == QStringLiteral("boolean")) {
                    QVERIFY2(held.value(QStringLiteral("valueBoolean")).isBool(), qPrintable(name));
                } else {
                    QCOMPARE(type, QStringLiteral("integer"));
                    // QJsonValue stores every number as a double, so isDouble is the test for an
                    // integer answer.
                    QVERIFY2(
                        held.value(QStringLiteral("valueInteger")).isDouble(), qPrintable(name));
                }
            }
        }
    }
}

// FHIR's invariants of a Questionnaire, which the schema cannot see.
void TestQuestionnaireFhir::invariantsHold()
{
    QSet<QString> linkIds;
    const QStringList problems = invariantProblems(
        exchange::questionnaire().value(QStringLiteral("item")).toArray(), linkIds);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // The count guards against a vacuous pass: an empty or unread questionnaire would produce no
    // problems at all.
    QVERIFY(linkIds.size() > 50);

    // The check sees a broken item of each kind.
    const QJsonArray broken {
        QJsonObject { { u"linkId"_s, u"g"_s }, { u"type"_s, u"group"_s } },
        QJsonObject { { u"linkId"_s, u"g"_s }, { u"type"_s, u"display"_s }, { u"readOnly"_s, true },
            { u"code"_s, QJsonArray() }, { u"required"_s, true } },
        QJsonObject { { u"linkId"_s, u"b"_s }, { u"type"_s, u"boolean"_s },
            { u"answerOption"_s, QJsonArray() }, { u"answerValueSet"_s, u"x"_s },
            { u"initial"_s, QJsonArray { 1, 2 } },
            { u"enableWhen"_s,
                QJsonArray { QJsonObject { { u"question"_s, u"g"_s },
                                 { u"operator"_s, u"exists"_s }, { u"answerInteger"_s, 1 } },
                    QJsonObject { { u"question"_s, u"g"_s }, { u"operator"_s, u"="_s },
                        { u"answerInteger"_s, 1 } } } } },
        QJsonObject { { u"linkId"_s, u"c"_s }, { u"type"_s, u"choice"_s }, { u"maxLength"_s, 3 } },
        QJsonObject { { u"linkId"_s, u"h"_s }, { u"type"_s, u"group"_s },
            { u"initial"_s, QJsonArray { 1 } },
            { u"item"_s,
                QJsonArray { QJsonObject { { u"linkId"_s, u"i"_s }, { u"type"_s, u"display"_s },
                    { u"item"_s, QJsonArray { QJsonObject { { u"linkId"_s, u"j"_s } } } } } } } },
    };
    // The broken items cover every rule. The first g is an empty group (que-1). The second g
    // repeats that linkId (que-2) and is a display item with a code, required and read-only
    // (que-3, que-6, que-9). b is a boolean with both answerOption and answerValueSet, two initial
    // values without repeats, and two conditions, one of them exists with an integer answer
    // (que-4, que-5, que-11, que-13, que-7, que-12). c has a maxLength on a choice (que-10). h is
    // a group with an initial value (que-8). i is a display item holding items (que-1 again).
    QSet<QString> seen;
    QStringList found;
    for (const QString &problem : invariantProblems(broken, seen))
        found << problem.section(QLatin1Char(' '), 0, 0);
    found.removeDuplicates();
    // The sort is by string, so que-10 to que-13 come before que-2, which is the order the
    // expected list follows.
    found.sort();
    QCOMPARE(found,
        QStringList({ u"que-1"_s, u"que-10"_s, u"que-11"_s, u"que-12"_s, u"que-13"_s, u"que-2"_s,
            u"que-3"_s, u"que-4"_s, u"que-5"_s, u"que-6"_s, u"que-7"_s, u"que-8"_s, u"que-9"_s }));
}

// Each frame of a page is a group of its site, named by the frame's caption, holding the frame's
// questions in their order.
void TestQuestionnaireFhir::framesAsThePagesName()
{
    // The header items have no nested items, so only the site groups feed the inner loop. Only
    // groups directly under a site are checked.
    const QJsonArray items = exchange::questionnaire().value(QStringLiteral("item")).toArray();
    int groups = 0;
    for (const QJsonValue &value : items) {
        const QJsonObject site = value.toObject();
        for (const QJsonValue &inner : site.value(QStringLiteral("item")).toArray()) {
            const QJsonObject item = inner.toObject();
            if (item.value(QStringLiteral("type")).toString() != QStringLiteral("group"))
                continue;
            ++groups;
            const QString name = item.value(QStringLiteral("linkId")).toString();
            // A frame is matched by its name against the group's linkId.
            const auto frame
                = std::find_if(testing::pageFrames().begin(), testing::pageFrames().end(),
                    [&](const testing::PageFrame &held) { return held.name == name; });
            QVERIFY2(frame != testing::pageFrames().end(), qPrintable(name));
            QCOMPARE(site.value(QStringLiteral("linkId")).toString(), frame->site);
            QCOMPARE(item.value(QStringLiteral("text")).toString(), frame->caption);
            QStringList held;
            for (const QJsonValue &question : item.value(QStringLiteral("item")).toArray())
                held << question.toObject().value(QStringLiteral("linkId")).toString();
            QCOMPARE(held, frame->questions);
        }
    }
    // Every group was found among the frames. With this equal count, each frame also appears as
    // exactly one group, provided frame names are distinct.
    QCOMPARE(groups, int(testing::pageFrames().size()));
    // The header's sex reads as its field does.
    QCOMPARE(itemNamed(items, QStringLiteral("sexe")).value(QStringLiteral("text")).toString(),
        QStringLiteral("Sexe"));
}

// Read with the groups it sits in, no question reads like another: "Polype recto-colique" is a
// personal or a family history, "Age de début" the cervix's or the breast's.
void TestQuestionnaireFhir::noTwoQuestionsReadAlike()
{
    // A reading is the path of group texts and the item's text joined by " / ", for example "site
    // / frame / question". Groups are skipped themselves but still shape their children's
    // readings.
    QSet<QString> readings;
    for (const PlacedItem &placed : everyItem()) {
        if (placed.item.value(QStringLiteral("type")).toString() == QStringLiteral("group"))
            continue;
        const QString reading
            = (placed.groups + QStringList { placed.item.value(QStringLiteral("text")).toString() })
                  .join(QStringLiteral(" / "));
        QVERIFY2(!readings.contains(reading), qPrintable(reading));
        readings.insert(reading);
    }
}

void TestQuestionnaireFhir::openedAsThePagesOpen_data()
{
    QTest::addColumn<QString>("linkId");
    QTest::addColumn<QString>("condition");
    const QString woman = QStringLiteral("sexe = sexe-1");
    // Every item the pages grey out until something opens it; all others are always open.
    const QList<std::pair<const char *, QString>> rows {
        { "prostate", QStringLiteral("sexe = sexe-0") },
        { "pros_a3", QStringLiteral("p_age > 50") },
        { "GroupBox26", QStringLiteral("p_age > 40") },
        { "GroupBox27", QStringLiteral("p_age > 40") },
        { "tabac", QStringLiteral("p_age > 50") },
        { "orl_q2", QStringLiteral("p_age > 50") },
        { "orl_q3", QStringLiteral("p_age > 50") },
        { "GroupBox13", QStringLiteral("p_age > 50") },
        { "colo_q2", woman },
        { "cervix", woman },
        { "ut_q2", QStringLiteral("ut_q1 = true") },
        { "ut_q3", QStringLiteral("ut_q1 = true") },
        { "ut_q4", QStringLiteral("ut_q1 = true") },
        { "breast", woman },
        { "sein_q1", QStringLiteral("p_age > 25") },
        { "sein_q2", QStringLiteral("sein_q1 = true") },
        { "sein_q3", QStringLiteral("p_age > 25") },
        { "sein_q4", QStringLiteral("p_age > 25") },
    };
    // Every item not listed, groups and header items included, gets a row that expects an empty
    // condition, meaning no enableWhen.
    QSet<QString> gated;
    for (const auto &[linkId, condition] : rows) {
        QTest::newRow(linkId) << QString::fromLatin1(linkId) << condition;
        gated.insert(QString::fromLatin1(linkId));
    }
    for (const PlacedItem &placed : everyItem()) {
        const QString linkId = placed.item.value(QStringLiteral("linkId")).toString();
        if (!gated.contains(linkId))
            QTest::newRow(qPrintable(linkId)) << linkId << QString();
    }
}

// What a page greys out is disabled in the form until what opens it on the page is answered,
// and answered as it must be: an earlier item, of the type the condition answers.
void TestQuestionnaireFhir::openedAsThePagesOpen()
{
    // Each row checks one item's condition and then every question that condition refers to.
    QFETCH(QString, linkId);
    QFETCH(QString, condition);
    const QList<PlacedItem> items = everyItem();
    qsizetype at = -1;
    // The loop keeps the last match. Because linkIds are unique, that is the only one.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).item.value(QStringLiteral("linkId")).toString() == linkId)
            at = i;
    }
    QVERIFY(at >= 0);
    const QJsonObject item = items.at(at).item;
    // For ungated rows the expected condition is empty, so a stray enableWhen fails here.
    QCOMPARE(conditionOf(item), condition);
    for (const QJsonValue &value : item.value(QStringLiteral("enableWhen")).toArray()) {
        const QString question = value.toObject().value(QStringLiteral("question")).toString();
        qsizetype before = -1;
        // The search stops at `at`, so the controlling question must come before the item in
        // document order. For example, p_age, a header item, precedes every site group.
        for (qsizetype i = 0; i < at; ++i) {
            if (items.at(i).item.value(QStringLiteral("linkId")).toString() == question)
                before = i;
        }
        QVERIFY2(before >= 0, qPrintable(question + QStringLiteral(" is no earlier item")));
        const QString type = items.at(before).item.value(QStringLiteral("type")).toString();
        const QStringList keys = value.toObject().keys();
        // The key is the first one containing "answer". A condition without an answer key yields
        // an empty string and fails the comparison.
        const QString answerKey = keys.filter(QStringLiteral("answer")).value(0);
        // Any type other than boolean or integer, choice included, must be answered by a coding.
        QCOMPARE(answerKey,
            type == QStringLiteral("boolean")       ? QStringLiteral("answerBoolean")
                : type == QStringLiteral("integer") ? QStringLiteral("answerInteger")
                                                    : QStringLiteral("answerCoding"));
        // A read-only item, such as a computed age box, cannot be answered and so cannot open
        // anything.
        QVERIFY(!items.at(before).item.value(QStringLiteral("readOnly")).toBool());
    }
}

// The ages the Questionnaire opens questions at are those of the pages, for every age ZAL knows.
void TestQuestionnaireFhir::ageGatesAgreeWithTheRules()
{
    const QJsonArray items = exchange::questionnaire().value(QStringLiteral("item")).toArray();
    // The threshold is the first condition's answerInteger, and the item opens strictly above it.
    // For "p_age > 50", age 50 stays closed and 51 opens. A missing threshold reads as -1, which
    // opens every age.
    const auto openAt = [&](const char *linkId, int age) {
        const QJsonObject item = itemNamed(items, QLatin1String(linkId));
        const int threshold = item.value(QStringLiteral("enableWhen"))
                                  .toArray()
                                  .at(0)
                                  .toObject()
                                  .value(QStringLiteral("answerInteger"))
                                  .toInt(-1);
        return age > threshold;
    };
    namespace age = rules::age;
    // Every age ZAL knows is tried, so an off-by-one at any gate fails at that age.
    for (int years = age::kYoungestPatient; years <= age::kOldestPatient; ++years) {
        QCOMPARE(openAt("GroupBox26", years), age::skinBoxTicked(years));
        QCOMPARE(openAt("tabac", years), age::mouthBoxTicked(years));
        QCOMPARE(openAt("sein_q1", years), age::breastQuestionsOpen(years));
        QCOMPARE(openAt("pros_a3", years), age::prostateOver50(years));
    }
}

void TestQuestionnaireFhir::ageBoxesComputedNotAsked_data()
{
    QTest::addColumn<QString>("linkId");
    QTest::addColumn<int>("edge"); // the youngest age ticked (or, with upTo, the oldest)
    QTest::addColumn<bool>("upTo"); // ticked up to the age instead of from it
    // The edge follows each label: "Age > 50 ans" is ticked from 51, while "Age <= 50 ans" with
    // upTo is ticked up to 50.
    QTest::newRow("pros_a1 Age <= 50 ans") << "pros_a1" << 50 << true;
    QTest::newRow("pros_a2 Age > 50 ans") << "pros_a2" << 51 << false;
    QTest::newRow("pcb0 Age > 40 ans") << "pcb0" << 41 << false;
    QTest::newRow("orl_q0 Age > 50 ans") << "orl_q0" << 51 << false;
    QTest::newRow("colo_q0 Age > 45 ans") << "colo_q0" << 46 << false;
    QTest::newRow("sein_q0 Age > 35 ans") << "sein_q0" << 36 << false;
}

// An age box is shown, never asked: read-only, ticked from the age by SDC's calculatedExpression
// (a FHIRPath comparison of the p_age answer), as the page ticks it.
void TestQuestionnaireFhir::ageBoxesComputedNotAsked()
{
    QFETCH(QString, linkId);
    QFETCH(int, edge);
    QFETCH(bool, upTo);
    const QJsonObject item
        = itemNamed(exchange::questionnaire().value(QStringLiteral("item")).toArray(), linkId);
    // A computed box must be read-only, so the form never asks it.
    QCOMPARE(item.value(QStringLiteral("readOnly")), QJsonValue(true));
    QCOMPARE(item.value(QStringLiteral("type")).toString(), QStringLiteral("boolean"));
    const QJsonArray extensions = item.value(QStringLiteral("extension")).toArray();
    // Exactly one extension, the calculated expression, is allowed on an age box.
    QCOMPARE(extensions.size(), 1);
    const QJsonObject extension = extensions.at(0).toObject();
    QCOMPARE(extension.value(QStringLiteral("url")).toString(),
        QStringLiteral("http://hl7.org/fhir/uv/sdc/StructureDefinition/"
                       "sdc-questionnaire-calculatedExpression"));
    const QJsonObject expression = extension.value(QStringLiteral("valueExpression")).toObject();
    QCOMPARE(
        expression.value(QStringLiteral("language")).toString(), QStringLiteral("text/fhirpath"));
    // The expression compares the p_age answer with one integer. Capture 1 is the operator and
    // capture 2 the threshold. The expression is static, so it is compiled once across the data
    // rows.
    static const QRegularExpression form(QStringLiteral(
        R"(^%resource\.item\.where\(linkId = 'p_age'\)\.answer\.value (>|<=) (\d+)$)"));
    const QRegularExpressionMatch match
        = form.match(expression.value(QStringLiteral("expression")).toString());
    QVERIFY2(
        match.hasMatch(), qPrintable(expression.value(QStringLiteral("expression")).toString()));
    const int threshold = match.captured(2).toInt();
    for (int age = rules::age::kYoungestPatient; age <= rules::age::kOldestPatient; ++age) {
        // For example, "... > 50" with edge 51 and no upTo gives false at 50 on both sides and
        // true at 51 on both sides.
        const bool computed
            = match.captured(1) == QStringLiteral(">") ? age > threshold : age <= threshold;
        // The comparison runs for every age, so the expression and the row must agree at each age,
        // not just at the edge.
        QCOMPARE(computed, upTo ? age <= edge : age >= edge);
    }
}

// What `zal --questionnaire` prints: the questionnaire whole, as indented JSON.
void TestQuestionnaireFhir::printedWhole()
{
    const QByteArray printed = exchange::questionnaireJson();
    // Four spaces before the top-level "item" key show the output uses the indented format rather
    // than the compact one.
    QVERIFY(printed.contains("\n    \"item\": ["));
    // The printed text must parse back to exactly the object the exports use.
    QCOMPARE(QJsonDocument::fromJson(printed).object(), exchange::questionnaire());
}

// QTEST_GUILESS_MAIN runs the tests under a core application with no GUI. The moc include is
// needed because Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestQuestionnaireFhir)
#include "tst_questionnaire_fhir.moc"
