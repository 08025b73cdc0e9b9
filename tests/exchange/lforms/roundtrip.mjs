// SPDX-License-Identifier: GPL-3.0-or-later
// ZAL's Questionnaire in a real forms renderer, as a record system shows it: LHC-Forms in Debian's
// headless chromium, driven through the form's own controls by puppeteer-core.
//   1. `zal --questionnaire` renders whole, with no error, in French, and shows and hides the
//      questions as the pages open and grey them out;
//   2. for each patient of cases.mjs, the physician's answers typed into the form come back in
//      its QuestionnaireResponse; wrapped with a Patient, `zal --evaluate` gives the same risk
//      groups as the same answers typed into the window (a bundle in ZAL's own form, every site
//      of the sex decided by "Valider");
//   3. ZAL's own export of those answers, loaded into the form, shows every answer of every
//      question the form opens.
// Usage: node roundtrip.mjs --zal ZAL --modules NODE_MODULES --out FOLDER [--screenshot PNG]
//        node roundtrip.mjs --zal ZAL --modules NODE_MODULES --out FOLDER --only-screenshot PNG
// Exits 0 when every check passes; each failure is printed, naming the case and the check.
// --screenshot PNG: the form filled for the first patient; --only-screenshot: that alone.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { cases } from './cases.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = {};
for (let i = 2; i < process.argv.length; i += 2)
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const required of ['zal', 'modules', 'out']) {
    if (!options[required]) {
        console.error(`roundtrip.mjs: --${required} is missing`);
        process.exit(2);
    }
}
const chromium = '/usr/bin/chromium';
if (!fs.existsSync(chromium)) {
    console.error(`${chromium} is missing: install Debian's package chromium (scripts/install-deps.sh)`);
    process.exit(1);
}
const lformsDist = path.join(options.modules, 'lforms', 'dist', 'lforms');
const puppeteerEntry = path.join(options.modules, 'puppeteer-core', 'lib', 'esm', 'puppeteer',
    'puppeteer-core.js');
for (const needed of [lformsDist, puppeteerEntry]) {
    if (!fs.existsSync(needed)) {
        console.error(`${needed} is missing: run scripts/fetch-lforms.sh (npm packages lforms and ` +
            'puppeteer-core of tests/exchange/lforms/package-lock.json)');
        process.exit(1);
    }
}
const { default: puppeteer } = await import(pathToFileURL(puppeteerEntry).href);
fs.mkdirSync(options.out, { recursive: true });
const onlyScreenshot = Boolean(options['only-screenshot']);
options.screenshot = options.screenshot || options['only-screenshot'];

const failures = [];
function check(condition, what) {
    if (!condition)
        failures.push(what);
    return condition;
}

// ---- ZAL ---------------------------------------------------------------------------------

const zalEnv = { ...process.env, QT_QPA_PLATFORM: 'offscreen', LC_ALL: 'C.UTF-8' };
function zal(args) {
    return execFileSync(options.zal, args,
        { env: zalEnv, maxBuffer: 16 << 20, stdio: ['ignore', 'pipe', 'pipe'] });
}
const questionnaire = JSON.parse(zal(['--questionnaire']).toString('utf8'));
const answerSystem = 'http://example.org/zal/fhir/CodeSystem/answer';
const canonical = `${questionnaire.url}|${questionnaire.version}`;

// Every item of the Questionnaire by linkId, with the items it sits in.
const definitions = new Map();
(function walk(items, parents) {
    for (const item of items) {
        definitions.set(item.linkId, { item, parents });
        walk(item.item || [], [...parents, item]);
    }
})(questionnaire.item, []);

// `zal --evaluate` of a bundle: the risk group of each site it decided, by site title.
function evaluate(bundle, name) {
    const input = path.join(options.out, `${name}.json`);
    const output = path.join(options.out, `${name}-evalue.json`);
    fs.writeFileSync(input, JSON.stringify(bundle, null, 2));
    fs.rmSync(output, { force: true });
    try {
        zal(['--evaluate', input, '--fhir', output]);
    } catch (error) {
        failures.push(`${name}: zal --evaluate failed: ${error.stderr}`);
        return { groups: {}, exported: null };
    }
    const exported = JSON.parse(fs.readFileSync(output, 'utf8'));
    const groups = {};
    for (const { resource } of exported.entry) {
        // A site answered and left undecided is "registered": no group yet.
        if (resource.resourceType !== 'RiskAssessment' || resource.status === 'registered')
            continue;
        const prediction = resource.prediction[0];
        const coding = (prediction.qualitativeRisk?.coding || [])[0];
        groups[prediction.outcome.text] = coding ? coding.code : 'to-be-determined';
    }
    return { groups, exported };
}

// ---- The page --------------------------------------------------------------------------

const types = { '.js': 'text/javascript', '.css': 'text/css', '.html': 'text/html',
    '.png': 'image/png', '.svg': 'image/svg+xml', '.json': 'application/json' };
const server = http.createServer((request, response) => {
    const url = decodeURIComponent(request.url.split('?')[0]);
    let file = null;
    if (url === '/')
        file = path.join(here, 'page.html');
    else if (url.startsWith('/lforms/') && !url.includes('..'))
        file = path.join(lformsDist, url.slice('/lforms/'.length));
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(url === '/favicon.ico' ? 204 : 404);
        response.end();
        return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--no-first-run', '--disable-quic', '--disable-gpu'],
});

// A fresh page with the Questionnaire rendered (and `response` loaded into it, if given); what
// the page says on its console that is an error or a warning is kept in `messages`.
async function openForm(response) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    page.messages = [];
    page.on('console', (message) => {
        const text = message.text();
        // LForms' own note that no FHIR server is set: a form needs none.
        if (/loadFHIRResources\(\) was called before/.test(text))
            return;
        if (['error', 'warn', 'warning'].includes(message.type()))
            page.messages.push(text);
    });
    page.on('pageerror', (error) => page.messages.push(String(error)));
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => window.LForms && LForms.Util && LForms.Util.addFormToPage);
    await page.addScriptTag({ url: '/lforms/fhir/R4/lformsFHIR.min.js' });
    await page.waitForFunction(() => LForms.FHIR && LForms.FHIR.R4);
    const result = await page.evaluate(
        (q, r) => LForms.Util.addFormToPage(q, 'form', r ? { questionnaireResponse: r } : {})
            .then(() => 'ok', (e) => 'ERR ' + (Array.isArray(e) ? e.map(String).join('; ') : String(e))),
        questionnaire, response || null);
    if (result !== 'ok')
        page.messages.push(result);
    await page.waitForSelector('lhc-item');
    await settle(page);
    return page;
}

async function settle(page) {
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 150)));
}

// The element of an item's control: its row ("item-<linkId>/1/..."), or one of its radio
// buttons ("<linkId>/1/...|<value>", a choice's value with its system).
const rowOf = (linkId) => `[id^="item-${linkId}/"]`;
function optionOf(linkId, value) {
    const shown = typeof value === 'boolean' ? String(value) : `${answerSystem}|${value}`;
    return `[id^="${linkId}/"][id$="|${shown}"]`;
}
async function shows(page, linkId) {
    return (await page.$(rowOf(linkId))) !== null;
}

// The physician fills the form: the sex's radio button, the age typed, then each answer clicked.
async function fill(page, patient, label) {
    await page.click(optionOf('sexe', patient.woman ? 'sexe-1' : 'sexe-0'));
    await page.click('[id^="p_age/"]');
    await page.keyboard.type(String(patient.age));
    await page.keyboard.press('Tab');
    await settle(page);
    for (const [linkId, value] of [...Object.entries(patient.before || {}),
        ...Object.entries(patient.answers)]) {
        const option = await page.$(optionOf(linkId, value));
        if (!check(option, `${label}: no control to answer ${linkId} = ${value}`))
            continue;
        await option.click();
        await settle(page);
    }
}

async function responseOf(page) {
    return page.evaluate(() => LForms.Util.getFormFHIRData('QuestionnaireResponse', 'R4',
        document.getElementById('form')));
}

// Every answered item of a response, by linkId: its one value (a boolean, a number, a code).
function answersIn(items, found = new Map()) {
    for (const item of items || []) {
        if (item.answer) {
            const answer = item.answer[0];
            const value = answer.valueCoding ? answer.valueCoding.code
                : answer.valueBoolean ?? answer.valueInteger;
            found.set(item.linkId, value);
        }
        answersIn(item.item, found);
    }
    return found;
}

// Whether the Questionnaire opens `linkId` for these answers: every enableWhen of the item and of
// the groups above it holds (the page's own rule, as FHIR states it).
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

// ---- The checks -------------------------------------------------------------------------

function wrap(response, patient, withAssessments) {
    const patientUrl = 'urn:uuid:6d9f3c2e-0001-4000-8000-000000000001';
    const responseUrl = 'urn:uuid:6d9f3c2e-0002-4000-8000-000000000002';
    const entries = [
        { fullUrl: patientUrl, resource: { resourceType: 'Patient', gender: patient.woman ? 'female' : 'male',
            name: [{ text: patient.woman ? 'Jeanne Essai' : 'Paul Essai' }] } },
        { fullUrl: responseUrl, resource: { ...response, questionnaire: canonical,
            subject: { reference: patientUrl } } },
    ];
    // The window's way: every site of the sex decided by "Valider" on its page.
    if (withAssessments) {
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
    return { resourceType: 'Bundle', type: withAssessments ? 'collection' : 'transaction',
        entry: entries.map((entry) => withAssessments ? entry
            : { ...entry, request: { method: 'POST', url: entry.resource.resourceType } }) };
}

// The case's answers as ZAL itself writes them (every site of the sex, its questions listed).
function typedResponse(patient) {
    const item = [
        { linkId: 'sexe', answer: [{ valueCoding: { system: answerSystem,
            code: patient.woman ? 'sexe-1' : 'sexe-0' } }] },
        { linkId: 'p_age', answer: [{ valueInteger: patient.age }] },
    ];
    for (const site of questionnaire.item.filter((held) => held.type === 'group')) {
        const questions = [];
        for (const [linkId, value] of Object.entries(patient.answers)) {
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

// 1. The form whole, before any answer: every question of the header and of both sexes'
//    sites exists, the age boxes are read-only, and every text is French.
{
    const page = await openForm();
    const total = definitions.size;
    const rendered = await page.$$eval('[id^="item-"]', (rows) => rows.length);
    check(rendered > 0, 'the form renders no item');
    check(page.messages.length === 0, `the form says: ${page.messages.join(' | ')}`);
    const texts = await page.$$eval('[id^="label-"]', (labels) => labels.map((l) => l.textContent.trim()));
    for (const { item } of definitions.values()) {
        if (!item.enableWhen && !definitions.get(item.linkId).parents.some((p) => p.enableWhen))
            check(texts.includes(item.text), `the form does not show "${item.text}" (${item.linkId})`);
    }
    console.log(`rendered ${rendered} of ${total} items with no answer (the others wait for the sex or the age)`);
    await page.close();
}

const screenshotCase = cases[0].name;
for (const patient of cases) {
    const label = patient.name;
    const page = await openForm();
    await fill(page, patient, label);

    // 2a. What the form shows and hides, as the pages open and grey out.
    for (const linkId of patient.shown || [])
        check(await shows(page, linkId), `${label}: ${linkId} should be shown`);
    for (const linkId of patient.hidden || [])
        check(!(await shows(page, linkId)), `${label}: ${linkId} should be hidden`);
    for (const linkId of ['pcb0', 'orl_q0', 'colo_q0', 'sein_q0', 'pros_a1', 'pros_a2']) {
        if (await shows(page, linkId)) {
            const disabled = await page.$eval(optionOf(linkId, true), (e) =>
                e.classList.contains('ant-radio-wrapper-disabled'));
            check(disabled, `${label}: the age box ${linkId} can be clicked`);
        }
    }
    check(page.messages.length === 0, `${label}: the form says: ${page.messages.join(' | ')}`);
    if (options.screenshot && label === screenshotCase) {
        await page.evaluate(() => document.activeElement && document.activeElement.blur());
        await page.mouse.move(0, 0);
        await settle(page);
        await page.screenshot({ path: options.screenshot, fullPage: true });
        if (onlyScreenshot) {
            await browser.close();
            server.close();
            console.log(`${options.screenshot} written`);
            process.exit(0);
        }
    }

    // 2b. The form's response holds the answers typed, and the age boxes computed from the age;
    //     the form shows every item its enableWhen opens for them, and no other.
    const response = await responseOf(page);
    const got = answersIn(response.item);
    let open = 0;
    for (const linkId of definitions.keys()) {
        const expected = opened(linkId, got);
        open += expected ? 1 : 0;
        check(await shows(page, linkId) === expected,
            `${label}: ${linkId} is ${expected ? 'hidden' : 'shown'} for the answers given`);
    }
    console.log(`${label}: the form shows the ${open} items of ${definitions.size} the answers open`);
    await page.close();
    check(got.get('sexe') === (patient.woman ? 'sexe-1' : 'sexe-0'), `${label}: sexe not in the response`);
    check(got.get('p_age') === patient.age, `${label}: p_age not in the response`);
    for (const [linkId, value] of Object.entries(patient.answers))
        check(got.get(linkId) === value, `${label}: the response gives ${linkId} = ${got.get(linkId)}, typed ${value}`);
    const computed = { pcb0: 40, orl_q0: 50, colo_q0: 45, pros_a2: 50, sein_q0: 35 };
    for (const [linkId, threshold] of Object.entries(computed)) {
        if (got.has(linkId))
            check(got.get(linkId) === patient.age > threshold, `${label}: ${linkId} computed ${got.get(linkId)} at ${patient.age}`);
    }
    for (const linkId of got.keys())
        check(opened(linkId, got), `${label}: the response answers ${linkId}, which the form keeps closed`);
    // An answer given, then closed by a change of mind, is left out.
    for (const linkId of Object.keys(patient.before || {})) {
        if (!(linkId in patient.answers))
            check(!got.has(linkId), `${label}: the response keeps ${linkId}, closed since`);
    }

    // 2c. The same groups from the form's answers alone (a record system sends no assessment)
    //     as from the window; and from the form's answers decided by "Valider" on each page.
    const safe = label.replace(/[^a-z0-9]+/gi, '-');
    const fromForm = evaluate(wrap(response, patient, false), `${safe}-formulaire`);
    const fromFormValidated = evaluate(wrap(response, patient, true), `${safe}-formulaire-valide`);
    const typed = evaluate(wrap(typedResponse(patient), patient, true), `${safe}-fenetre`);
    // The window decides every site its answers allow (the mouth needs the age past 50).
    const sites = Object.keys(typed.groups).sort();
    check(JSON.stringify(sites) === JSON.stringify(Object.keys(patient.groups).sort()),
        `${label}: the window decided ${sites.join(', ')}`);
    for (const site of sites)
        check(fromFormValidated.groups[site] === typed.groups[site],
            `${label}: ${site}: ${fromFormValidated.groups[site] ?? 'not evaluated'} from the form's answers validated, ${typed.groups[site]} from the window`);
    for (const site of sites)
        check(fromForm.groups[site] === typed.groups[site],
            `${label}: ${site}: ${fromForm.groups[site] ?? 'not evaluated'} from the form, ${typed.groups[site]} from the window`);
    for (const [site, group] of Object.entries(patient.groups))
        check(typed.groups[site] === group, `${label}: ${site}: ${typed.groups[site]} from the window, ${group} expected`);
    console.log(`${label}: ${JSON.stringify(typed.groups)}`);

    // 3. ZAL's own export of the answers, loaded into the form, shows every answer it opens.
    if (typed.exported) {
        const exportedResponse = typed.exported.entry.find((e) => e.resource.resourceType === 'QuestionnaireResponse').resource;
        const exportedAnswers = answersIn(exportedResponse.item);
        const loaded = await openForm(exportedResponse);
        let shown = 0;
        let expected = 0;
        for (const [linkId, value] of exportedAnswers) {
            if (!opened(linkId, exportedAnswers))
                continue;
            ++expected;
            if (linkId === 'p_age') {
                const typedAge = await loaded.$eval('[id^="p_age/"]', (input) => input.value);
                if (check(typedAge === String(value), `${label}: the loaded age reads ${typedAge}`))
                    ++shown;
                continue;
            }
            const option = await loaded.$(optionOf(linkId, value));
            const checked = option && await option.evaluate((e) => e.classList.contains('ant-radio-wrapper-checked'));
            if (check(checked, `${label}: ZAL's export loaded does not show ${linkId} = ${value}`))
                ++shown;
        }
        check(loaded.messages.length === 0, `${label}: loading ZAL's export, the form says: ${loaded.messages.join(' | ')}`);
        console.log(`${label}: ZAL's export loaded shows ${shown} of ${expected} answers (${exportedAnswers.size - expected} answers of closed questions)`);
        await loaded.close();
    }
}

await browser.close();
server.close();
if (failures.length) {
    console.error(`${failures.length} failure(s):\n${failures.join('\n')}`);
    process.exit(1);
}
console.log('the round trip through LHC-Forms holds');
