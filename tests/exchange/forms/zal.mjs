// SPDX-License-Identifier: GPL-3.0-or-later
// ZAL's side of the forms round trips: its Questionnaire, `zal --evaluate` of a bundle, the
// bundles a record system sends (a form's response wrapped with a Patient) and the same answers as
// the window writes them, and what a response answers and a form opens.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export const answerSystem = 'http://example.org/zal/fhir/CodeSystem/answer';
const patientUrl = 'urn:uuid:6d9f3c2e-0001-4000-8000-000000000001';
const responseUrl = 'urn:uuid:6d9f3c2e-0002-4000-8000-000000000002';

export function makeZal(program, out, failures) {
    const env = { ...process.env, QT_QPA_PLATFORM: 'offscreen', LC_ALL: 'C.UTF-8' };
    const zal = (args) => execFileSync(program, args,
        { env, maxBuffer: 16 << 20, stdio: ['ignore', 'pipe', 'pipe'] });
    const questionnaire = JSON.parse(zal(['--questionnaire']).toString('utf8'));
    const canonical = `${questionnaire.url}|${questionnaire.version}`;

    // Every item of the Questionnaire by linkId, with the items it sits in.
    const definitions = new Map();
    (function walk(items, parents) {
        for (const item of items) {
            definitions.set(item.linkId, { item, parents });
            walk(item.item || [], [...parents, item]);
        }
    })(questionnaire.item, []);

    // Whether the Questionnaire opens `linkId` for these answers: every enableWhen of the item and
    // of the groups above it holds (the page's own rule, as FHIR states it).
    function opened(linkId, answers) {
        const { item, parents } = definitions.get(linkId);
        return [...parents, item].every((held) => (held.enableWhen || []).every((when) => {
            const given = answers.get(when.question);
            if (given === undefined || !opened(when.question, answers))
                return false;
            if ('answerInteger' in when)
                return when.operator === '>' ? given > when.answerInteger : given === when.answerInteger;
            if ('answerBoolean' in when)
                return given === when.answerBoolean;
            return given === when.answerCoding.code;
        }));
    }

    // `zal --evaluate` of a bundle: the risk group of each site it decided, by site title, its
    // export, and what it printed.
    function evaluate(bundle, name) {
        const input = path.join(out, `${name}.json`);
        const output = path.join(out, `${name}-evalue.json`);
        fs.writeFileSync(input, JSON.stringify(bundle, null, 2));
        fs.rmSync(output, { force: true });
        let printed = '';
        try {
            printed = zal(['--evaluate', input, '--fhir', output]).toString('utf8');
        } catch (error) {
            failures.push(`${name}: zal --evaluate failed: ${error.stderr}`);
            return { groups: {}, exported: null, printed };
        }
        const exported = JSON.parse(fs.readFileSync(output, 'utf8'));
        return { groups: groupsOf(exported), exported, printed };
    }

    // A form's response as a record system sends it: in a Bundle with the Patient. `subject`:
    // the response names the Patient (a renderer leaves it out; the record system may add it);
    // `assessments`: every site of the sex decided by "Valider" on its page, the window's way.
    function wrap(response, patient, { subject = true, assessments = false } = {}) {
        const held = { ...response, questionnaire: canonical };
        if (subject)
            held.subject = { reference: patientUrl };
        const entries = [
            { fullUrl: patientUrl, resource: { resourceType: 'Patient', gender: patient.woman ? 'female' : 'male',
                name: [{ text: patient.woman ? 'Jeanne Essai' : 'Paul Essai' }] } },
            { fullUrl: responseUrl, resource: held },
        ];
        if (assessments) {
            for (const site of questionnaire.item.filter((item) => item.type === 'group')) {
                const forMen = site.linkId === 'prostate';
                const forWomen = site.linkId === 'cervix' || site.linkId === 'breast';
                if ((forMen && patient.woman) || (forWomen && !patient.woman))
                    continue;
                entries.push({ resource: { resourceType: 'RiskAssessment', status: 'final',
                    subject: { reference: patientUrl }, basis: [{ reference: responseUrl }],
                    method: { coding: [{ system: 'http://example.org/zal/fhir/CodeSystem/evaluation-method',
                        code: 'page' }] },
                    prediction: [{ outcome: { text: site.text } }] } });
            }
        }
        return { resourceType: 'Bundle', type: assessments ? 'collection' : 'transaction',
            entry: entries.map((entry) => assessments ? entry
                : { ...entry, request: { method: 'POST', url: entry.resource.resourceType } }) };
    }

    // Answers as ZAL itself writes them (every site of the sex, its questions listed).
    function typedResponse(patient, answers) {
        const item = [
            { linkId: 'sexe', answer: [{ valueCoding: { system: answerSystem,
                code: patient.woman ? 'sexe-1' : 'sexe-0' } }] },
            { linkId: 'p_age', answer: [{ valueInteger: patient.age }] },
        ];
        for (const site of questionnaire.item.filter((held) => held.type === 'group')) {
            const questions = [];
            for (const [linkId, value] of Object.entries(answers)) {
                const { parents } = definitions.get(linkId);
                if (parents[0]?.linkId !== site.linkId)
                    continue;
                questions.push({ linkId, answer: [typeof value === 'boolean' ? { valueBoolean: value }
                    : { valueCoding: { system: answerSystem, code: value } }] });
            }
            item.push({ linkId: site.linkId, item: questions });
        }
        return { resourceType: 'QuestionnaireResponse', status: 'completed', authored: '2026-12-13', item };
    }

    return { questionnaire, canonical, definitions, opened, evaluate, wrap, typedResponse };
}

// Every answered item of a response, by linkId: its one value (a boolean, a number, a code).
export function answersIn(items, found = new Map()) {
    for (const item of items || []) {
        if (item.answer && item.answer.length) {
            const answer = item.answer[0];
            const value = answer.valueCoding ? answer.valueCoding.code
                : answer.valueBoolean ?? answer.valueInteger;
            found.set(item.linkId, value);
        }
        answersIn(item.item, found);
    }
    return found;
}

// The risk group of each site an export of ZAL's decided, by site title.
export function groupsOf(exported) {
    const groups = {};
    for (const { resource } of exported?.entry || []) {
        // A site answered and left undecided is "registered": no group yet.
        if (resource.resourceType !== 'RiskAssessment' || resource.status === 'registered')
            continue;
        const prediction = resource.prediction[0];
        const coding = (prediction.qualitativeRisk?.coding || [])[0];
        groups[prediction.outcome.text] = coding ? coding.code : 'to-be-determined';
    }
    return groups;
}
