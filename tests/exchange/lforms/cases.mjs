// SPDX-License-Identifier: GPL-3.0-or-later
// The patients a physician fills ZAL's Questionnaire for in the forms renderer: what they answer
// (a box: true or false; a radio group: the code of its item; `before`: answered first, then
// changed or closed by the answers), what the form must show and hide
// as the pages open and grey out their questions, and the risk groups the window gives for the
// same answers (each site the window decides, with its code or "to-be-determined"; the mouth
// needs answers that only open past 50).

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
        groups: {
            'Cancer de la Prostate': 'not-concerned',
            'Epithéliomas': 'increased',
            'Mélanomes': 'average',
            'Cancer Colo-Rectal': 'increased',
        },
    },
];
