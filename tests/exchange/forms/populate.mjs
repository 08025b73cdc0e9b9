// SPDX-License-Identifier: GPL-3.0-or-later
// SDC's population of ZAL's Questionnaire as a record system runs it: @aehrc/sdc-populate given
// the Patient the form is launched for (its launch context), and no FHIR server to ask.
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// A Patient born `years` years before today, give or take `days` days (a birthday tomorrow
// makes one year less).
export function patientBorn(woman, years, days = 0) {
    const born = new Date();
    born.setUTCFullYear(born.getUTCFullYear() - years);
    born.setUTCDate(born.getUTCDate() + days);
    return { resourceType: 'Patient', id: woman ? 'jeanne' : 'paul', gender: woman ? 'female' : 'male',
        birthDate: born.toISOString().slice(0, 10), name: [{ text: woman ? 'Jeanne Essai' : 'Paul Essai' }] };
}

// The response the population fills for `patient`, and the issues it reports.
export async function populate(modules, questionnaire, patient) {
    const entry = path.join(modules, '@aehrc', 'sdc-populate', 'dist', 'index.js');
    const { populateQuestionnaire } = await import(pathToFileURL(entry).href);
    const { populateSuccess, populateResult } = await populateQuestionnaire({
        questionnaire,
        patient,
        fetchResourceCallback: async (query) => {
            throw new Error(`no FHIR server here (asked for ${query})`);
        },
        fetchResourceRequestConfig: { sourceServerUrl: 'http://127.0.0.1:9/fhir' },
    });
    return { ok: populateSuccess, response: populateResult?.populatedResponse,
        issues: populateResult?.issues?.issue || [] };
}
