// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the tests expect, written out once: each risk group's strategy lines as the advice
// memo shows them (the rules, the questionnaire dialogs, the Wizard and the reports all show the
// same lines), and the reports' CRLF-joined texts.
#pragma once

#include <QString>
#include <QStringList>

namespace zal::testing::expected {

// The plain-text reports end every line with CRLF, the last one included.
inline QString crlf(const QStringList &lines)
{
    // The text starts empty, so an empty list gives an empty string; for { "a", "b" } the loop
    // yields "a\r\nb\r\n", each line followed by its own CRLF.
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// This line is shared: it is the only line of kNoScreeningAdvice and the first line of the mouth
// and colorectal lists for the lowest group.
inline const QString kNoScreening = QStringLiteral("Pas de dépistage proposé");
// The whole advice of a group with no screening: that one line and nothing after it.
inline const QStringList kNoScreeningAdvice = { kNoScreening };

// ---- Prostate
inline const QStringList kProsAverageAdvice = { QStringLiteral("Toucher Rectal"),
    QStringLiteral("Périodicité : annuel"), QStringLiteral("Limite Sup fixée à 70 ans"),
    QStringLiteral("Si TR suspect :"), QStringLiteral(" - Dosage PSA"),
    QStringLiteral(" - Echo transrectale"), QStringLiteral(" - Avis Uro") };

// ---- Skin carcinoma
inline const QStringList kSkinAverageAdvice = { QStringLiteral("Inspection de la peau"),
    QStringLiteral("Périodicité : tous les 10 ans"), QStringLiteral("Limite fixée à 70 ans") };
// The increased group keeps the inspection and the age limit of the average group, but the period
// is yearly and two follow-up lines for a positive screening come after. The texts are kept
// exactly as written, trailing space included, because the tests compare them character for
// character.
inline const QStringList kSkinIncreasedAdvice
    = { QStringLiteral("Inspection de la peau"), QStringLiteral("Périodicité : annuelle"),
          QStringLiteral("Limite fixée à 70 ans"), QStringLiteral("Si dépistage positif : "),
          QStringLiteral(" - si suspicion de lésion évolutive : avis dermato"),
          QStringLiteral(" - si lésion précancéreuse : traitement local") };

// ---- Melanoma
inline const QStringList kMelaNoneAdvice
    = { QStringLiteral("Pas de dépistage systématique"), QStringLiteral("Dépistage opportuniste"),
          QStringLiteral("Information sur les dangers du soleil") };
// The average group's last line is its yearly period.
inline const QStringList kMelaAverageAdvice
    = { QStringLiteral("A partir de 30 ans : examen médical"),
          QStringLiteral("Inspection de la peau, information sur les dangers du soleil"),
          QStringLiteral("Autosurveillance"), QStringLiteral("Périodicité : annuelle") };
// The increased group has no period line: its three lines end with self-monitoring.
inline const QStringList kMelaIncreasedAdvice
    = { QStringLiteral("A partir de 30 ans : examen médical en collaboration avec dermato"),
          QStringLiteral("Inspection de la peau, information sur les dangers du soleil"),
          QStringLiteral("Autosurveillance") };
// The high group has two lines: the excision, then the two lesions it concerns in parentheses.
inline const QStringList kMelaHighAdvice = { QStringLiteral("Exerèse de la lésion"),
    QStringLiteral("(grand naevus congénital ou mélanose de Dubreuilh)") };

// ---- Mouth and oropharynx
inline const QStringList kOrlNoneAdvice
    = { kNoScreening, QStringLiteral("Prévention sur les risques alcool et tabac") };
// The examination of the groups average and increased, which differ by their period only.
inline QStringList orlAdvice(const QString &period)
{
    // The list always has four lines with the period last, so orlAdvice(p) for two different
    // periods differs only in that fourth line.
    return { QStringLiteral("Examen médical"), QStringLiteral("Inspection, palpation de la bouche"),
        QStringLiteral("Palpation des ganglions cervicaux"), period };
}

// ---- Colorectal
inline const QString kFibres
    = QStringLiteral("Conseil d'augmenter les fibres dans la ration alimentaire");
// The lowest group puts the no-screening line first, then the fibre advice.
inline const QStringList kColoNoneAdvice = { kNoScreening, kFibres };
// Every screened colorectal group starts with the fibre advice. Here each examination has its own
// period line after it, so "Périodicité : annuelle" appears twice.
inline const QStringList kColoAverageAdvice = { kFibres,
    QStringLiteral("à partir de 45 ans : toucher rectal"), QStringLiteral("Périodicité : annuelle"),
    QStringLiteral("Hémocult"), QStringLiteral("Périodicité : annuelle") };
// Compared with the average group, the rectal exam starts at 40 rather than 45, and the Hémocult
// lines give way to a colonoscopy every 5 years.
inline const QStringList kColoIncreasedAdvice = { kFibres,
    QStringLiteral("à partir de 40 ans : toucher rectal"), QStringLiteral("Périodicité : annuelle"),
    QStringLiteral("Coloscopie"), QStringLiteral("Périodicité : 5 ans") };
// Three lines: the colonoscopy starts at the age the risk factors appear, and its period depends
// on the result.
inline const QStringList kColoHighAdvice
    = { kFibres, QStringLiteral("dès l'âge de survenue des facteurs de risque : Coloscopie"),
          QStringLiteral("Périodicité : fonction du résultat colo") };

// ---- Cervix
inline const QStringList kUtAverageAdvice
    = { QStringLiteral("à partir du début de l'activité sexuelle"),
          QStringLiteral("Examen clinique"), QStringLiteral("Périodicité : annuelle"),
          QStringLiteral("Frottis cervical"),
          QStringLiteral("Périodicité : 1 an après 1er frottis puis tous les 3 ans") };
// Compared with the average group, the opening line about when screening starts is dropped, and
// the smear stays yearly for as long as the risks last.
inline const QStringList kUtIncreasedAdvice = { QStringLiteral("Examen clinique"),
    QStringLiteral("Périodicité : annuelle"), QStringLiteral("Frottis cervical"),
    QStringLiteral("Périodicité : annuelle tant que les risques persistent") };
// The clinical exam here comes every 6 months.
inline const QStringList kUtHighAdvice
    = { QStringLiteral("Examen clinique"), QStringLiteral("Périodicité : 6 mois"),
          QStringLiteral("Frottis cervical"), QStringLiteral("Périodicité : annuelle") };

// ---- Breast: the examination, then the mammography from the age it starts at.
inline const QStringList kSeinAverageAdvice = { QStringLiteral("à partir de  35 ans : auto-examen"),
    QStringLiteral("Examen médical"), QStringLiteral("Périodicité : annuelle"), QString() };
// The average group's mammography lines are kept apart from its examination list, which ends with
// a null QString entry.
inline const QStringList kSeinAverageMammography
    = { QStringLiteral("à partir de 50 ans (ou ménopause): Mammographie"),
          QStringLiteral("Périodicité : 2 ans") };
// The same shape as the average list: three examination lines, then a null QString entry.
inline const QStringList kSeinIncreasedAdvice = { QStringLiteral("Auto-examen"),
    QStringLiteral("Examen médical"), QStringLiteral("Périodicité : annuelle"), QString() };
// Mammography starts at 40, against 50 or menopause for the average group.
inline const QStringList kSeinIncreasedMammography = { QStringLiteral(
                                                           "à partir de 40 ans : Mammographie"),
    QStringLiteral("Périodicité : annuelle jusqu'à 50 ans puis 18 mois ou 2 ans après 50 ans") };
// The high group has no separate mammography list: mammography is one line among the five, all
// from the age the risk factors appear.
inline const QStringList kSeinHighAdvice
    = { QStringLiteral("dès l'âge de survenue des facteurs de risque :"),
          QStringLiteral("Auto-examen"), QStringLiteral("Examen médical"),
          QStringLiteral("Mammographie"), QStringLiteral("Co-surveillance avec spécialiste") };

} // namespace zal::testing::expected
