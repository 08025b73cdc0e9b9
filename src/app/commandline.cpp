// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "exchange/inerttext.h"
#include "version/version.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace zal::app {

namespace {

// Inclusive age bounds, shared by --age and by the age derived from a birth date; the error
// messages print them too.
constexpr int kMinAge = 18;
constexpr int kMaxAge = 120;

// Each option once: its names, its value's name, and what it does, in French.
struct OptionRow {
    const char *name;
    // A non-null value makes the option take a value, and checkRepeated then refuses it given
    // twice; flags may repeat.
    const char *value; // nullptr: a flag
    const char *description;
};
// clang-format off
constexpr OptionRow kOptions[] = {
    {"patient",       "FICHIER",    "Patient FHIR R4 (JSON) : nom, sexe, date de naissance, identifiant"},
    {"name",          "TEXTE",      "Nom du patient"},
    {"sex",           "female|male", "Sexe du patient"},
    {"birth-date",    "AAAA-MM-JJ", "Date de naissance (l'âge est calculé à la date de consultation)"},
    {"age",           "N",          "Age en années (18 à 120)"},
    {"date",          "AAAA-MM-JJ", "Date de consultation (aujourd'hui par défaut)"},
    {"record-id",     "TEXTE",      "Identifiant du patient dans le dossier, repris dans les exports"},
    {"id-system",     "URI",        "Système de l'identifiant du Patient qui est celui du dossier (sinon celui de type MR, sinon le seul qui ne soit pas national ; un identifiant national n'est jamais pris)"},
    {"output-dir",    "DOSSIER",    "Dossier où « Transmettre au dossier » écrit le compte rendu et l'export FHIR"},
    {"questionnaire", nullptr,      "Ecrit le Questionnaire FHIR R4 de ZAL et s'arrête"},
    {"evaluate",      nullptr,      "Evalue les exports FHIR donnés, sans fenêtre"},
    {"pdf",           "FICHIER",    "Avec --evaluate : le compte rendu PDF à écrire"},
    {"fhir",          "FICHIER",    "Avec --evaluate : l'export FHIR à écrire"},
    {"overwrite",     nullptr,      "Avec --pdf ou --fhir : remplace le fichier qui existe déjà (sinon il est gardé et rien n'est écrit ; jamais à travers un lien symbolique)"},
    {"help",          nullptr,      "Affiche cette aide"},
    {"version",       nullptr,      "Affiche la version"},
};
// clang-format on

QString line(const QString &text)
{
    // Every error and message is prefixed with the program name, e.g. "zal : --age refusé…".
    return QStringLiteral("zal : ") + text;
}

QString quoted(const QString &text)
{
    return QStringLiteral("« ") + text + QStringLiteral(" »");
}

// The pattern comes first, so only exactly four-two-two digits reach QDate, e.g. "2024-2-3" is
// refused. The validity check then refuses impossible days that fit the pattern, such as
// "2023-02-29".
std::optional<QDate> isoDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// One to three digits only, so signs, blanks and decimals are refused before toInt. Then the range
// check applies: "007" reads as 7 and is refused, "120" passes, "121" does not.
std::optional<int> wholeAge(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int age = text.toInt();
    return age >= kMinAge && age <= kMaxAge ? std::optional(age) : std::nullopt;
}

// Each row becomes a long option; only rows with a value get a value name, which is what makes the
// parser expect a value after them. Help and version are plain options too, handled by modeOf
// rather than by the parser.
void addOptions(QCommandLineParser &parser)
{
    for (const OptionRow &row : kOptions) {
        QCommandLineOption option(
            QString::fromLatin1(row.name), QString::fromUtf8(row.description));
        if (row.value)
            option.setValueName(QString::fromUtf8(row.value));
        parser.addOption(option);
    }
}

// The patient of --patient, or the reason it cannot be read.
std::optional<exchange::Patient> patientFile(const QString &path, const FileReader &read,
    const exchange::IdentifierRule &rule, QString *error)
{
    QString why;
    // The reader returns the bytes or fills `why`, which is quoted in the message; `error` must
    // point to a string.
    const std::optional<QByteArray> bytes = read(path, &why);
    if (!bytes) {
        *error = line(QStringLiteral("--patient : le fichier %1 ne peut pas être lu (%2).")
                          .arg(quoted(path), why));
        return std::nullopt;
    }
    // The result holds either a Patient or a Refusal, whose reason is passed on to the user.
    auto patient = exchange::readPatient(*bytes, rule);
    if (auto *refusal = std::get_if<exchange::Refusal>(&patient)) {
        *error = line(QStringLiteral("--patient : le fichier %1 est refusé : %2")
                          .arg(quoted(path), refusal->reason));
        return std::nullopt;
    }
    return std::get<exchange::Patient>(patient);
}

// The options over the file: each one given replaces what the file said.
QString applyPatientOptions(
    const QCommandLineParser &parser, const QDate &today, exchange::Patient &patient)
{
    // The fields are applied in a fixed order and the first bad option returns its message at
    // once. Fields already set stay changed on the patient, but the caller then drops the whole
    // options. An empty string means every option was accepted.
    if (parser.isSet(QStringLiteral("name"))) {
        const exchange::OutsideText name
            = exchange::patientNameFromOutside(parser.value(QStringLiteral("name")));
        // A non-empty refusal means the outside text was not accepted; its text is then not used.
        if (!name.refusal.isEmpty())
            return line(QStringLiteral("--name refusé : %1.").arg(name.refusal));
        patient.name = name.text;
    }
    if (parser.isSet(QStringLiteral("record-id"))) {
        const exchange::OutsideText id
            = exchange::recordIdFromOutside(parser.value(QStringLiteral("record-id")));
        if (!id.refusal.isEmpty())
            return line(QStringLiteral("--record-id refusé : %1.").arg(id.refusal));
        patient.recordId = id.text;
    }
    if (parser.isSet(QStringLiteral("sex"))) {
        const QString sex = parser.value(QStringLiteral("sex"));
        if (sex != u"female" && sex != u"male")
            return line(QStringLiteral("--sex attend female ou male, pas %1.").arg(quoted(sex)));
        patient.woman = sex == u"female";
    }
    if (parser.isSet(QStringLiteral("date"))) {
        const QString text = parser.value(QStringLiteral("date"));
        const std::optional<QDate> date = isoDate(text);
        if (!date)
            return line(
                QStringLiteral("--date attend une date AAAA-MM-JJ, pas %1.").arg(quoted(text)));
        // A consultation date after the caller's `today` is refused; today itself is accepted.
        if (*date > today)
            return line(QStringLiteral("--date %1 est dans le futur (nous sommes le %2).")
                            .arg(quoted(text), today.toString(Qt::ISODate)));
        patient.date = date;
    }
    const bool ageSet = parser.isSet(QStringLiteral("age"));
    const bool birthSet = parser.isSet(QStringLiteral("birth-date"));
    // Refused together, since each one replaces the other below.
    if (ageSet && birthSet)
        return line(
            QStringLiteral("--age et --birth-date ne vont pas ensemble : donnez l'un ou l'autre."));
    if (ageSet) {
        const QString text = parser.value(QStringLiteral("age"));
        const std::optional<int> age = wholeAge(text);
        if (!age)
            return line(QStringLiteral("--age attend un âge entier de %1 à %2 ans, pas %3.")
                            .arg(QString::number(kMinAge), QString::number(kMaxAge), quoted(text)));
        // An explicit age drops any birth date from the file, so the two cannot disagree in the
        // exports.
        patient.age = age;
        patient.birthDate.reset();
    }
    if (birthSet) {
        const QString text = parser.value(QStringLiteral("birth-date"));
        const std::optional<QDate> birth = isoDate(text);
        if (!birth)
            return line(QStringLiteral("--birth-date attend une date AAAA-MM-JJ, pas %1.")
                            .arg(quoted(text)));
        // The age is cleared here so that it is derived again from this birth date just below.
        patient.birthDate = birth;
        patient.age.reset();
    }
    // An age is derived only when a birth date is known and no age is. This covers a birth date
    // from --birth-date or from the file, but not a file that gave both.
    if (patient.birthDate && !patient.age) {
        // Without --date and without a date in the file, the age is taken at `today`.
        const QDate consultation = patient.date.value_or(today);
        // Checked before the age, so a birth date after the consultation gets its own message
        // rather than an age out of range.
        if (*patient.birthDate > consultation)
            return line(QStringLiteral("la date de naissance %1 vient après la date de "
                                       "consultation %2.")
                            .arg(patient.birthDate->toString(Qt::ISODate),
                                consultation.toString(Qt::ISODate)));
        // The derived age must also fall within 18 to 120, or the birth date is refused with the
        // age it gave.
        const int age = exchange::ageAt(*patient.birthDate, consultation);
        if (age < kMinAge || age > kMaxAge)
            return line(QStringLiteral("la date de naissance %1 donne %2 ans au %3 : l'âge doit "
                                       "être de %4 à %5 ans.")
                            .arg(patient.birthDate->toString(Qt::ISODate), QString::number(age),
                                consultation.toString(Qt::ISODate), QString::number(kMinAge),
                                QString::number(kMaxAge)));
        patient.age = age;
    }
    return {};
}

// The options that describe the patient; their order decides which one --evaluate names when
// several are given. --id-system and --output-dir are not among them.
constexpr const char *kPatientOptions[]
    = { "patient", "name", "sex", "birth-date", "age", "date", "record-id" };

// The first patient option given, or none.
QString firstPatientOption(const QCommandLineParser &parser)
{
    for (const char *name : kPatientOptions) {
        if (parser.isSet(QString::fromLatin1(name)))
            return QString::fromLatin1(name);
    }
    return {};
}

// True as soon as any one of them, --patient included, is on the command line.
bool anyPatientOption(const QCommandLineParser &parser)
{
    return !firstPatientOption(parser).isEmpty();
}

// Two names of one file: the same path, or one a case-insensitive folder takes for the other.
bool sameFile(const QString &one, const QString &other)
{
    // canonicalFilePath is only compared when both files exist, since it also follows symbolic
    // links. Otherwise the absolute paths are compared case-folded, so "Out.pdf" and "out.pdf"
    // count as one file even on a case-sensitive folder.
    const QFileInfo first(one);
    const QFileInfo second(other);
    if (first.exists() && second.exists()
        && first.canonicalFilePath() == second.canonicalFilePath())
        return true;
    return first.absoluteFilePath().toCaseFolded() == second.absoluteFilePath().toCaseFolded();
}

// The options --pdf, --fhir, --output-dir and --overwrite, which only go together in some ways.
QString checkOutputs(const QCommandLineParser &parser, const LaunchOptions &options)
{
    // --output-dir names a folder and --pdf/--fhir name files, so only one of the two ways may be
    // given.
    const bool named = parser.isSet(QStringLiteral("pdf")) || parser.isSet(QStringLiteral("fhir"));
    if (named && parser.isSet(QStringLiteral("output-dir")))
        return line(QStringLiteral("--output-dir ne va pas avec --pdf ni --fhir : donnez le "
                                   "dossier, ou les fichiers."));
    if (parser.isSet(QStringLiteral("overwrite")) && !named)
        return line(QStringLiteral("--overwrite ne sert qu'avec --pdf ou --fhir."));
    // Set but empty, e.g. --pdf "", is refused here rather than treated as not given.
    if (parser.isSet(QStringLiteral("pdf")) && options.pdf.isEmpty())
        return line(QStringLiteral("--pdf attend un nom de fichier."));
    if (parser.isSet(QStringLiteral("fhir")) && options.fhir.isEmpty())
        return line(QStringLiteral("--fhir attend un nom de fichier."));
    // Both outputs must name different files, or one export would replace the other.
    if (!options.pdf.isEmpty() && !options.fhir.isEmpty() && sameFile(options.pdf, options.fhir))
        return line(QStringLiteral("--pdf et --fhir nomment le même fichier %1 : donnez-leur "
                                   "deux noms.")
                        .arg(quoted(options.pdf)));
    return {};
}

QString checkEvaluate(const QCommandLineParser &parser, const LaunchOptions &options)
{
    const bool evaluate = options.mode == LaunchOptions::Mode::Evaluate;
    // Outside --evaluate, --pdf and --fhir are refused, and the window accepts at most one export
    // to open.
    if (!evaluate && (parser.isSet(QStringLiteral("pdf")) || parser.isSet(QStringLiteral("fhir"))))
        return line(QStringLiteral("--pdf et --fhir ne servent qu'avec --evaluate."));
    if (!evaluate)
        return options.files.size() > 1
            ? line(QStringLiteral("un seul export FHIR peut être ouvert à la fois."))
            : QString();
    if (options.files.isEmpty())
        return line(QStringLiteral("--evaluate attend au moins un export FHIR."));
    // With --evaluate each export carries its own patient, so any patient option is refused,
    // naming the first one given.
    if (const QString option = firstPatientOption(parser); !option.isEmpty())
        return line(QStringLiteral("--%1 ne va pas avec --evaluate : chaque export donne "
                                   "son patient.")
                        .arg(option));
    // At least one output is needed, or the evaluation would write nothing.
    if (options.pdf.isEmpty() && options.fhir.isEmpty() && options.outputDir.isEmpty())
        return line(QStringLiteral("--evaluate attend --pdf FICHIER, --fhir FICHIER ou "
                                   "--output-dir DOSSIER."));
    // --pdf and --fhir name a single file, so several exports need a folder to write into.
    if (options.files.size() > 1 && options.outputDir.isEmpty())
        return line(QStringLiteral("plusieurs exports à évaluer : donnez --output-dir DOSSIER."));
    return {};
}

// An option that takes one value, given twice: one of the values would be dropped.
QString checkRepeated(const QCommandLineParser &parser)
{
    for (const OptionRow &row : kOptions) {
        const QString name = QString::fromLatin1(row.name);
        // values() lists every occurrence, so "--age 60 --age 61" is refused instead of silently
        // keeping one.
        if (row.value && parser.values(name).size() > 1)
            return line(QStringLiteral("--%1 est donné plusieurs fois : donnez-le une seule fois.")
                            .arg(name));
    }
    return {};
}

// --questionnaire and --version print and end: anything given beside them would be dropped.
QString checkPrintingModes(const QCommandLineParser &parser)
{
    // --help is not checked here: parseCommandLine returns Help before this, whatever else is
    // given.
    for (const char *mode : { "questionnaire", "version" }) {
        const QString name = QString::fromLatin1(mode);
        if (!parser.isSet(name))
            continue;
        // optionNames also holds the mode itself, so any other name found is reported as the first
        // clash.
        for (const QString &other : parser.optionNames()) {
            if (other != name)
                return line(QStringLiteral("--%1 ne va avec aucune autre option (--%2 est donné) "
                                           ": il écrit seulement, puis s'arrête.")
                                .arg(name, other));
        }
        if (!parser.positionalArguments().isEmpty())
            return line(QStringLiteral("--%1 ne prend aucun fichier (%2 est donné) : il écrit "
                                       "seulement, puis s'arrête.")
                            .arg(name, quoted(parser.positionalArguments().constFirst())));
    }
    return {};
}

// The order sets precedence: help, then version, questionnaire, evaluate, and the window when none
// is set.
LaunchOptions::Mode modeOf(const QCommandLineParser &parser)
{
    using Mode = LaunchOptions::Mode;
    if (parser.isSet(QStringLiteral("help")))
        return Mode::Help;
    if (parser.isSet(QStringLiteral("version")))
        return Mode::Version;
    if (parser.isSet(QStringLiteral("questionnaire")))
        return Mode::Questionnaire;
    if (parser.isSet(QStringLiteral("evaluate")))
        return Mode::Evaluate;
    return Mode::Window;
}

} // namespace

// Qt's own options (-platform, -style...) are Qt's: the program's parser does not see them.
QStringList withoutQtOptions(const QStringList &arguments)
{
    // These take a value: the option and the word after it are both dropped, e.g. ["zal",
    // "-platform", "offscreen", "x.json"] keeps ["zal", "x.json"]. The first word, the program
    // name, is kept for QCommandLineParser::parse.
    static const QStringList withValue { QStringLiteral("-platform"),
        QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
        QStringLiteral("-plugin"), QStringLiteral("-qwindowgeometry"),
        QStringLiteral("-qwindowicon"), QStringLiteral("-qwindowtitle"),
        QStringLiteral("-geometry"), QStringLiteral("-style"), QStringLiteral("-stylesheet"),
        QStringLiteral("-display"), QStringLiteral("-session"), QStringLiteral("-title"),
        QStringLiteral("-qmljsdebugger") };
    static const QStringList flags { QStringLiteral("-reverse"), QStringLiteral("-nograb"),
        QStringLiteral("-dograb"), QStringLiteral("-sync"), QStringLiteral("-widgetcount") };
    QStringList kept;
    // A trailing "-platform" with no value only moves i past the end. Only exact words match, so
    // "-platform=x" is kept.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Matching a value option skips its value, and a flag is dropped on its own.
        if (withValue.contains(argument))
            ++i;
        else if (!flags.contains(argument))
            kept << argument;
    }
    return kept;
}

ParsedCommandLine parseCommandLine(
    const QStringList &arguments, const QDate &today, const FileReader &read)
{
    QCommandLineParser parser;
    // Single-dash words are read as long options, so "-pdf" means "--pdf". This is why Qt's
    // single-dash options are removed first: otherwise they would be unknown options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOptions(parser);
    if (!parser.parse(withoutQtOptions(arguments))) {
        const QStringList unknown = parser.unknownOptionNames();
        // An unknown option is reported first; otherwise the failure is taken to be a missing
        // value, and the parser's own text is shown.
        if (!unknown.isEmpty())
            return { std::nullopt,
                line(QStringLiteral("option inconnue %1 (zal --help les liste toutes).")
                         .arg(quoted(QStringLiteral("--") + unknown.constFirst()))) };
        return { std::nullopt,
            line(QStringLiteral("une option attend une valeur : %1").arg(parser.errorText())) };
    }

    // Help wins over every check below, but an unknown option or a missing value has already
    // failed above.
    if (parser.isSet(QStringLiteral("help"))) {
        LaunchOptions help;
        help.mode = LaunchOptions::Mode::Help;
        return { help, {} };
    }
    // Repeated options and the printing modes are refused before any option is read into
    // LaunchOptions.
    if (const QString error = checkRepeated(parser); !error.isEmpty())
        return { std::nullopt, error };
    if (const QString error = checkPrintingModes(parser); !error.isEmpty())
        return { std::nullopt, error };
    LaunchOptions options;
    options.mode = modeOf(parser);
    // Every positional argument counts as an export file; how many are allowed is decided in
    // checkEvaluate.
    options.files = parser.positionalArguments();
    options.outputDir = parser.value(QStringLiteral("output-dir"));
    options.pdf = parser.value(QStringLiteral("pdf"));
    options.fhir = parser.value(QStringLiteral("fhir"));
    // The folder must already exist; it is not created.
    if (!options.outputDir.isEmpty() && !QFileInfo(options.outputDir).isDir())
        return { std::nullopt,
            line(QStringLiteral("--output-dir attend un dossier existant, "
                                "pas %1.")
                     .arg(quoted(options.outputDir))) };
    options.overwrite = parser.isSet(QStringLiteral("overwrite"));
    options.idRule.system = parser.value(QStringLiteral("id-system"));
    // A blank system or a national one is refused, as is told in the --id-system help.
    if (parser.isSet(QStringLiteral("id-system"))
        && (options.idRule.system.trimmed().isEmpty()
            || exchange::isNationalIdentifierSystem(options.idRule.system)))
        return { std::nullopt,
            line(QStringLiteral("--id-system attend le système des identifiants du cabinet, "
                                "jamais un identifiant national, pas %1.")
                     .arg(quoted(options.idRule.system))) };
    // Output options are checked before the --evaluate rules, so their clashes get the more
    // specific message.
    if (const QString error = checkOutputs(parser, options); !error.isEmpty())
        return { std::nullopt, error };
    if (const QString error = checkEvaluate(parser, options); !error.isEmpty())
        return { std::nullopt, error };

    if (parser.isSet(QStringLiteral("patient"))) {
        QString error;
        exchange::IdentifierRule rule = options.idRule;
        // The rule is marked ignored when --record-id is given, which then sets the identifier in
        // applyPatientOptions.
        rule.ignored = parser.isSet(QStringLiteral("record-id"));
        const std::optional<exchange::Patient> patient
            = patientFile(parser.value(QStringLiteral("patient")), read, rule, &error);
        if (!patient)
            return { std::nullopt, error };
        options.patient = *patient;
    }
    // The options are applied over the file's patient, or over a default patient when no --patient
    // was given.
    if (const QString error = applyPatientOptions(parser, today, options.patient); !error.isEmpty())
        return { std::nullopt, error };
    // Any of the seven patient options counts, --patient included.
    options.patientGiven = anyPatientOption(parser);
    return { options, {} };
}

QString helpText()
{
    QString text = QStringLiteral(
        "Usage : zal [OPTIONS] [EXPORT.json]\n"
        "ZAL place le patient, localisation par localisation, dans un groupe à risque de "
        "dépistage.\n\nOptions :\n");
    for (const OptionRow &row : kOptions) {
        QString names = QStringLiteral("  --") + QString::fromLatin1(row.name);
        if (row.value)
            names += u' ' + QString::fromUtf8(row.value);
        // Names are padded to 30 columns so the descriptions line up; a longer name is not cut, it
        // only pushes its description right.
        text += names.leftJustified(30) + u' ' + QString::fromUtf8(row.description) + u'\n';
    }
    text += QStringLiteral(
        "\nExemple : zal --patient patient.json --record-id 4711 --output-dir /srv/dossier\n"
        "          zal --evaluate export.json --pdf compte-rendu.pdf\n");
    return text;
}

QString versionText()
{
    // The version comes from kVersion, followed by a newline.
    return QStringLiteral("zal ") + QLatin1StringView(kVersion) + u'\n';
}

} // namespace zal::app
