// SPDX-License-Identifier: GPL-3.0-or-later
// What ZAL exchanges with a practice's record system, as plain data: the patient a practice
// software starts it with (a FHIR R4 Patient), and the answers of a FHIR bundle ZAL exported,
// read back. The readers know no widget: they turn a file into the rules' answers and a patient
// header, or into a refusal that says why in French.
#pragma once

#include "assessment/identity.h"
#include "questiontable/sites.h"
#include "rules/evaluation.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace zal::exchange {

// The sites in tab order, as the exports name them (the site table's).
using Site = questiontable::SiteId;
inline constexpr int kSiteCount = questiontable::kSiteCount;
const char *siteKey(Site site); // "prostate", "skin", ...
bool siteAppliesTo(Site site, bool woman);
// The title of the site's page, as the exports name the site ("Cancer de la Prostate").
QString siteTitle(Site site);

// One site's answers, the alternative matching Site's order.
using questiontable::SiteAnswers;

// The patient header, each part only when the file gives it.
struct Patient {
    std::optional<QDate> date; // the consultation date
    QString name;
    std::optional<bool> woman; // none: the sex must be chosen by the physician
    std::optional<int> age;
    std::optional<QDate> birthDate;
    QString recordId; // the practice's own identifier, echoed back
    // The patient as the file wrote it, written back unchanged (assessment/identity.h).
    assessment::Identity identity;
};

// The identity to write back for `patient`: as received, with the birth date given (--birth-date)
// when the file gave none or another.
assessment::Identity identityOf(const Patient &patient);

// A bundle ZAL wrote, read back: the header and every site's answers it held, with the risk group
// the file had found for each site it had evaluated.
struct SiteEntry {
    Site site;
    // The answers as the site's page holds them, the answers of the questions it keeps closed
    // included (greyed out): what the window shows again, and decides again the way the file's
    // RiskAssessment says.
    SiteAnswers answers;
    // The answers as SDC reads a response: those of the questions the page keeps closed (a
    // follow-up of an unticked box, a question the age does not open, a woman's question for a
    // man) ignored, their questions on their defaults. A site given by answers alone is decided
    // from these.
    SiteAnswers openAnswers;
    std::optional<rules::RiskGroup> groupInFile;
    rules::Method methodInFile = rules::Method::Page; // Page in files that do not say
    // The site's questions the file answered, in file order: neither the age boxes, which follow
    // the age, nor the questions the page keeps closed.
    std::vector<QString> answered;
    // Every question of the site the file answered, the closed ones and the age boxes included.
    std::vector<QString> given;
    // The captions of the questions the page keeps closed that the file answered (the age boxes,
    // which a renderer computes, aside).
    std::vector<QString> closedAnswered;
};
struct Bundle {
    Patient patient;
    std::vector<SiteEntry> sites;
    // The file holds ZAL's evaluations (RiskAssessments of its sites, "registered" ones included):
    // it is an export of ZAL's, whose answered sites without a final evaluation the physician left
    // unevaluated. Any other response's answered sites are to be evaluated.
    bool zalsExport = false;
    // What the file says and ZAL does not take, one French sentence each: a site of the other sex
    // answered, answers to closed questions (in a response that is not ZAL's export), no
    // consultation date.
    QStringList remarks;
};

// Why a file was refused, in French, for the error box and for stderr.
struct Refusal {
    QString reason;
};

// The largest file read.
inline constexpr qint64 kMaxFileSize = 1024 * 1024;

// Which of a Patient's identifiers is the practice's record id. National identifiers (France's
// INS and its siblings, systems under urn:oid:1.2.250.1.213.1.4; identifiers typed NI, NH or SS
// in HL7 v2 table 0203, under its R4 URL, its older URL http://hl7.org/fhir/v2/0203, or no
// system) are never taken. The record id is:
// - with `system` given (--id-system), the identifier of that system; refused when the Patient
//   has none or two of it;
// - else the identifier typed MR (the medical record number, HL7 v2 table 0203); refused when
//   there are two;
// - else the only identifier that is not national; refused when there are two or more;
// - none when the Patient has no identifier but national ones.
// `ignored`: the record id comes from elsewhere (--record-id), the identifiers are not read.
struct IdentifierRule {
    QString system;
    bool ignored = false;
};
// Whether an identifier of `system` is a national one, which never names a record.
bool isNationalIdentifierSystem(const QString &system);

// A FHIR R4 Patient in JSON: name (text, or family and given), gender, birthDate, identifier.
// It gives no date and no age: the age follows from the birth date and the consultation's date.
std::variant<Patient, Refusal> readPatient(const QByteArray &json, const IdentifierRule &rule = {});

// What a file says of the patient that contradicts itself, as one French sentence, or empty: a
// birth date after the consultation, an age answer that the birth date does not give at the
// consultation (the file's date, else `today`).
QString contradictionIn(const Patient &patient, const QDate &today);
// A consultation date after `today`, as one French sentence, or empty. The window and
// --evaluate refuse such a file; the readers leave the calendar to them.
QString futureConsultationIn(const Patient &patient, const QDate &today);
// A bundle of any type holding one QuestionnaireResponse of ZAL's questionnaire (ZAL's export, a
// record system's extract): the other resources are left aside. A site of the other sex is
// ignored, as SDC says of disabled items, and so are, in SiteEntry::openAnswers, the answers of
// the questions a page keeps closed; the age boxes are ticked from the age. Refused when it is not
// JSON, not a FHIR Bundle, holds no or two responses of ZAL's questionnaire, comes from a newer
// format, names an unknown question, holds an answer of the wrong type or out of range, or is
// larger than kMaxFileSize.
// The Patient's record id follows `rule`; a file that contradicts itself (contradictionIn, at
// today's date) is refused.
std::variant<Bundle, Refusal> readBundle(const QByteArray &json, const IdentifierRule &rule = {});

// ZAL's questionnaire: its canonical URL (with the version, as the QuestionnaireResponse names
// it) and the FHIR R4 Questionnaire that defines every question, made from the question tables.
QString questionnaireUrl();
QString questionnaireCanonical(); // questionnaireUrl() + "|" + version
QJsonObject questionnaire();
// questionnaire() as indented UTF-8 JSON, as `zal --questionnaire` prints it.
QByteArray questionnaireJson();

// Our code systems, shared with the FHIR export: the items of the radio groups (item i of the
// group whose control is named n has the code "n-i") and the risk groups ("not-concerned",
// "average", "increased", "high"; "to be determined" has no code, it places the patient in no
// group).
QString answerSystem();
QString riskGroupSystem();
QString riskGroupCode(rules::RiskGroup group);
std::optional<rules::RiskGroup> riskGroupOfCode(const QString &code);
// How an evaluation was made ("page", "questionnaire", "young-breast"): opening a file decides
// each site again the same way.
QString evaluationMethodSystem();
QString evaluationMethodCode(rules::Method method);
QString evaluationMethodDisplay(rules::Method method);
std::optional<rules::Method> evaluationMethodOfCode(const QString &code);

// The age in whole years at `date` of a patient born on `birthDate` (born on 29 February, a
// patient turns a year older on 1 March of the other years); -1 when either date is invalid or
// `date` comes before `birthDate`.
int ageAt(const QDate &birthDate, const QDate &date);

// Text from outside (a name, an id) as a part of a file name, at most `longest` UTF-16 units and
// never half a character: invisible formatting dropped (no bidirectional override can disguise
// the name), control characters, path separators and the characters Windows refuses as '_',
// runs of dots as one '_', dots and blanks at either end removed. Empty when nothing is left.
QString fileNamePart(const QString &text, qsizetype longest);

// A file name that is safe on Linux and Windows, made from `stem` (the record id, else the
// name) and the date, that tells distinct stems apart: invisible formatting dropped, then each
// character a file system refuses or drops ('/', '\\', ':', '*', '?', '"', '<', '>', '|',
// controls, a dot or a blank at either end, the first letter of a name Windows reserves) and
// the marks '%' and '~' written "%XX" (its code in hexadecimal; "%uXXXX" beyond 255); a stem
// too long for 80 characters keeps its beginning and "~" with 8 hexadecimal digits of its
// SHA-256. "patient" when nothing is left.
QString safeFileStem(const QString &stem, const QDate &date);

} // namespace zal::exchange
