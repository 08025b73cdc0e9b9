// SPDX-License-Identifier: GPL-3.0-or-later
// The patients a physician fills ZAL's Questionnaire for in the forms renderer: what they answer
// (a box: true or false; a radio group: the code of its item; `before`: answered first, then
// changed or closed by the answers), what the form must show and hide
// as the pages open and grey out their questions, and the risk groups the window gives for the
// same answers (each site the window decides, with its code or "to-be-determined"; the mouth
// needs answers that only open past 50). `keptClosed`: the answers a renderer keeps of items
// it keeps closed (SDC leaves them out of the response's meaning); `full`: the form is answered
// in full, every question it shows, "No" included; `knownFailure`: why the form's answers alone
// are not (yet) evaluated as the window's, where a case must say so.
import { patientBorn } from './populate.mjs';

export const cases = [
    {
        name: 'femme de 52 ans, suivis ouverts',
        woman: true,
        age: 52,
        answers: {
            ut_q1: true, ut_q2: 'ut_q2-1', ut_q3: true,
            sein_q1: true, sein_q2: 'sein_q2-0', sein_q3: 'sein_q3-1', sein_q4: 'sein_q4-0',
            colo_q2: true, pcb1: true, mela2: true,
            tabac: 'tabac-1', orl_q2: 'orl_q2-1',
        },
        shown: ['cervix', 'breast', 'ut_q2', 'ut_q4', 'sein_q2', 'colo_q2', 'GroupBox26', 'tabac',
            'GroupBox13'],
        hidden: ['prostate'],
        keptClosed: { smartforms: ['pros_a1', 'pros_a2'] },
        groups: {
            'Epithéliomas': 'increased',
            'Mélanomes': 'average',
            'Cancer de la bouche et Oropharynx': 'high',
            'Cancer Colo-Rectal': 'increased',
            'Cancer Col utérin': 'increased',
            'Cancer Sein': 'increased',
        },
    },
    {
        name: 'femme de 30 ans, suivis fermés',
        woman: true,
        age: 30,
        // Sexual activity ticked, "Age de début" answered, then unticked: its follow-ups close.
        before: { ut_q1: true, ut_q2: 'ut_q2-1', ut_q4: true },
        answers: {
            ut_q1: false, ut_q5: true, sein_q1: false, sein_q3: 'sein_q3-0', sein_q4: 'sein_q4-2',
            mela1: true, colo_q1: false,
        },
        shown: ['cervix', 'breast', 'sein_q1', 'colo_q2'],
        hidden: ['prostate', 'ut_q2', 'ut_q3', 'ut_q4', 'sein_q2', 'GroupBox26', 'GroupBox27',
            'tabac', 'orl_q2', 'orl_q3', 'GroupBox13'],
        // Smart Forms keeps the follow-ups answered before their box was unticked.
        keptClosed: { smartforms: ['pros_a1', 'pros_a2', 'ut_q2', 'ut_q4'] },
        groups: {
            'Epithéliomas': 'not-concerned',
            'Mélanomes': 'average',
            'Cancer Colo-Rectal': 'not-concerned',
            'Cancer Col utérin': 'not-concerned',
            'Cancer Sein': 'high',
        },
    },
    {
        name: 'homme de 63 ans',
        woman: false,
        age: 63,
        answers: {
            pros_a3: true, colo_q1: true, colo_q6: true, tabac: 'tabac-0', orl_q2: 'orl_q2-0',
            orl_q3: false, mela4: true, pcb4: true,
        },
        shown: ['prostate', 'pros_a3', 'GroupBox26', 'tabac'],
        hidden: ['cervix', 'breast', 'colo_q2'],
        keptClosed: { smartforms: ['sein_q0'] },
        groups: {
            'Cancer de la Prostate': 'average',
            'Epithéliomas': 'increased',
            'Mélanomes': 'not-concerned',
            'Cancer de la bouche et Oropharynx': 'average',
            'Cancer Colo-Rectal': 'increased',
        },
    },
    {
        name: 'homme de 45 ans',
        woman: false,
        age: 45,
        answers: { pcb4: true, pcb2: true, mela3: true, colo_q7: true },
        shown: ['prostate', 'GroupBox26', 'GroupBox27'],
        hidden: ['cervix', 'breast', 'colo_q2', 'pros_a3', 'tabac', 'GroupBox13'],
        keptClosed: { smartforms: ['sein_q0'] },
        groups: {
            'Cancer de la Prostate': 'not-concerned',
            'Epithéliomas': 'increased',
            'Mélanomes': 'average',
            'Cancer Colo-Rectal': 'increased',
        },
    },
    {
        name: 'femme de 60 ans, formulaire rempli en entier',
        woman: true,
        age: 60,
        full: true,
        // Every follow-up opened; every other question answered "No" as the form shows it.
        answers: {
            ut_q1: true, ut_q2: 'ut_q2-0', sein_q1: true, sein_q2: 'sein_q2-0', sein_q3: 'sein_q3-0',
            sein_q4: 'sein_q4-0', tabac: 'tabac-0', orl_q2: 'orl_q2-0',
        },
        shown: ['cervix', 'breast', 'ut_q2', 'ut_q4', 'sein_q2', 'GroupBox13', 'GroupBox26'],
        hidden: ['prostate'],
        keptClosed: { smartforms: ['pros_a1', 'pros_a2'] },
        groups: {
            'Epithéliomas': 'average',
            'Mélanomes': 'not-concerned',
            'Cancer de la bouche et Oropharynx': 'average',
            'Cancer Colo-Rectal': 'average',
            'Cancer Col utérin': 'average',
            'Cancer Sein': 'increased',
        },
    },
];

// SDC's population for a Patient of the record system: the sex and the age it fills (a
// birthday today, and one tomorrow), and the age the physician then types.
export const populations = [
    { label: 'population, femme née il y a 52 ans ce jour', patient: patientBorn(true, 52),
        woman: true, age: 52, changedAge: 30 },
    { label: 'population, homme de 64 ans demain', patient: patientBorn(false, 64, 1),
        woman: false, age: 63, changedAge: 45 },
];
