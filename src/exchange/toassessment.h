// SPDX-License-Identifier: GPL-3.0-or-later
// A bundle read back, as the model of an assessment: its header and answers, then every answered
// site decided with this version's rules, as the window and `--evaluate` show and record it.
#pragma once

#include "assessment/assessment.h"
#include "exchange/exchange.h"

namespace zal::exchange {

// A bundle's header and answers: the age from its answer, else from the Patient's birth date at
// the consultation date, else unknown; the sex from its answer or the Patient's gender, else
// unknown. Answers the file did not give stay unanswered.
assessment::Assessment assessmentOf(const Bundle &bundle);

// Decides every site of the patient's sex that the file answered, with this version's rules
// (assessment::decideSite): each one the file had evaluated the way it was evaluated; in a
// response that is not ZAL's export (a record system's), each one as "Valider" on its page would,
// whatever its status and whichever boxes it gives; in ZAL's export, a site left unevaluated stays
// so. The other sites show what their page shows before any evaluation. The answers are read as
// the page shows them at the patient's age: age conditions from the age, a check box not answered
// unticked; a radio group the rule needs and the file left unanswered leaves the site undecided.
// Needs a known age and sex.
assessment::FileEvaluation evaluateFile(assessment::Assessment &assessment, const Bundle &bundle);

} // namespace zal::exchange
