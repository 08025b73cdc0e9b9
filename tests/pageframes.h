// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the site pages as the physician reads them (each group box's caption and the
// questions in it), which the Questionnaire and the FHIR export nest the same way.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zal::testing {

using namespace Qt::StringLiterals;

struct PageFrame {
    QString site; // the export's site key
    QString name; // the group box's objectName, the item's linkId
    QString caption;
    QStringList questions;
};

inline const std::vector<PageFrame> &pageFrames()
{
    static const std::vector<PageFrame> frames {
        { u"prostate"_s, u"GroupBox4"_s, u"Patient"_s,
            { u"pros_a1"_s, u"pros_a2"_s, u"pros_a3"_s } },
        { u"skin"_s, u"GroupBox26"_s, u"Antécédents personnels"_s,
            { u"pcb1"_s, u"pcb2"_s, u"pcb3"_s, u"pcb7"_s, u"pcb8"_s } },
        { u"skin"_s, u"GroupBox27"_s, u"Exposition professionnelle"_s,
            { u"pcb4"_s, u"pcb5"_s, u"pcb6"_s } },
        { u"melanoma"_s, u"GroupBox8"_s, u"Examen de la peau"_s,
            { u"mela1"_s, u"mela2"_s, u"mela3"_s, u"mela5"_s, u"mela6"_s } },
        { u"melanoma"_s, u"GroupBox28"_s, u"ATCD familiaux"_s, { u"mela4"_s } },
        { u"mouth"_s, u"GroupBox13"_s, u"Examen de la bouche"_s, { u"orl_q4"_s, u"orl_q5"_s } },
        { u"colorectal"_s, u"GroupBox9"_s, u"Antécédent personnel"_s,
            { u"colo_q1"_s, u"colo_q2"_s, u"colo_q3"_s, u"colo_q4"_s, u"colo_q5"_s } },
        { u"colorectal"_s, u"GroupBox29"_s, u"Antécédent familiaux directs"_s,
            { u"colo_q6"_s, u"colo_q7"_s, u"colo_q8"_s, u"colo_q9"_s } },
    };
    return frames;
}

// The frame of the question `linkId` of the site `site`, or nullptr.
inline const PageFrame *pageFrameOf(const QString &site, const QString &linkId)
{
    for (const PageFrame &frame : pageFrames()) {
        if (frame.site == site && frame.questions.contains(linkId))
            return &frame;
    }
    return nullptr;
}

} // namespace zal::testing
