// SPDX-License-Identifier: GPL-3.0-or-later
// ZAL's Questionnaire in a real forms renderer, as a record system shows it (LHC-Forms, or the
// Smart Forms renderer), in Debian's headless chromium, driven through the form's own controls:
//   1. `zal --questionnaire` renders whole, with no error, in French;
//   2. for each patient of cases.mjs, the physician's answers typed into the form come back in
//      its QuestionnaireResponse, and the form shows and hides the questions as the pages open
//      and grey them out; wrapped with a Patient, `zal --evaluate` gives the same risk groups as
//      the same answers typed into the window (a bundle in ZAL's own form, every site of the sex
//      decided by "Valider"); the renderer's habits (the answers it keeps of closed items, its
//      status, no authored, no subject) are read as SDC means them;
//   3. ZAL's own export of those answers, loaded into the form, shows every answer of every
//      question the form opens;
//   4. SDC's population for a Patient (its launch context) fills the sex and the age, the age
//      boxes follow, and the physician can still change them; where the renderer populates by
//      itself (LHC-Forms), its own population fills them too.
// Usage: node roundtrip.mjs --renderer lforms|smartforms --zal ZAL --modules NODE_MODULES
//        --out FOLDER [--screenshot PNG | --only-screenshot PNG]
// Exits 0 when every check passes; each failure is printed, naming the case and the check. A
// check known to fail for a reason named in cases.mjs is printed as such (and fails the run
// once it passes, so that its mark is removed).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromium, launch, serve, settle } from './browser.mjs';
import { cases, populations } from './cases.mjs';
import { populate } from './populate.mjs';
import { answersIn, makeZal } from './zal.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = {};
for (let i = 2; i < process.argv.length; i += 2)
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const required of ['renderer', 'zal', 'modules', 'out']) {
    if (!options[required]) {
        console.error(`roundtrip.mjs: --${required} is missing`);
        process.exit(2);
    }
}
const rendererModule = path.join(here, '..', options.renderer, 'renderer.mjs');
if (!fs.existsSync(rendererModule)) {
    console.error(`roundtrip.mjs: no renderer ${options.renderer}`);
    process.exit(2);
}
const renderer = await import(pathToFileURL(rendererModule).href);
if (!fs.existsSync(chromium)) {
    console.error(`${chromium} is missing: install Debian's package chromium (scripts/install-deps.sh)`);
    process.exit(1);
}
for (const needed of [...renderer.needed(options.modules),
    path.join(options.modules, 'puppeteer-core', 'lib', 'esm', 'puppeteer', 'puppeteer-core.js')]) {
    if (!fs.existsSync(needed)) {
        console.error(`${needed} is missing: run ${renderer.install}`);
        process.exit(1);
    }
}
fs.mkdirSync(options.out, { recursive: true });
const onlyScreenshot = Boolean(options['only-screenshot']);
options.screenshot = options.screenshot || options['only-screenshot'];

const failures = [];
const expectedFailures = [];
function check(condition, what) {
    if (!condition)
        failures.push(`${renderer.name}: ${what}`);
    return condition;
}
// A check that fails today for `reason`: reported, and a failure once it passes.
function checkKnown(condition, what, reason) {
    if (!reason)
        return check(condition, what);
    if (condition)
        failures.push(`${renderer.name}: ${what}: passes now, remove its mark (${reason})`);
    else
        expectedFailures.push(`${what} (${reason})`);
    return condition;
}

const zal = makeZal(options.zal, options.out, failures);
const { questionnaire, definitions, opened } = zal;

const { server, origin } = await serve((url) => renderer.fileOf(options.modules, url));
const browser = await launch(options.modules);
const openForm = (response) => renderer.open(browser, origin, questionnaire, response);

// The physician fills the form: the sex's radio button, the age typed, then each answer clicked;
// for a form filled in full, then every question still open and unanswered answered "No" (or
// the first item of a choice), until none is left.
async function fill(page, patient, label) {
    await renderer.answer(page, 'sexe', patient.woman ? 'sexe-1' : 'sexe-0');
    await renderer.typeAge(page, patient.age);
    for (const [linkId, value] of [...Object.entries(patient.before || {}),
        ...Object.entries(patient.answers)])
        check(await renderer.answer(page, linkId, value), `${label}: no control to answer ${linkId} = ${value}`);
    if (!patient.full)
        return;
    for (let round = 0; round < 5; ++round) {
        const given = answersIn((await renderer.response(page)).item);
        let answered = 0;
        for (const [linkId, { item }] of definitions) {
            if (item.type === 'group' || item.readOnly || given.has(linkId) || !(await renderer.shows(page, linkId)))
                continue;
            const value = item.type === 'boolean' ? false : item.answerOption[0].valueCoding.code;
            if (check(await renderer.answer(page, linkId, value), `${label}: no control to answer ${linkId}`))
                ++answered;
        }
        if (!answered)
            return;
    }
}

// The items the form opens and answers, for the answers of its response (the closed ones it
// keeps left aside).
function openAnswers(response) {
    const got = answersIn(response.item);
    return new Map([...got].filter(([linkId]) => opened(linkId, got)));
}

// 1. The form whole, before any answer: every question that waits for no answer is shown, in
//    French, and the form says nothing wrong.
{
    const page = await openForm();
    const texts = await renderer.texts(page);
    check(texts.length > 0, 'the form renders no item');
    check(page.messages.length === 0, `the form says: ${page.messages.join(' | ')}`);
    let shown = 0;
    for (const { item, parents } of definitions.values()) {
        if (item.enableWhen || parents.some((p) => p.enableWhen))
            continue;
        ++shown;
        check(texts.includes(item.text), `the form does not show "${item.text}" (${item.linkId})`);
    }
    console.log(`${renderer.name}: ${shown} of ${definitions.size} items shown with no answer (the others wait for the sex or the age)`);
    await page.close();
}

const screenshotCase = cases[0].name;
for (const patient of cases) {
    const label = patient.name;
    const page = await openForm();
    await fill(page, patient, label);

    // 2a. What the form shows and hides, as the pages open and grey out; the age boxes read-only.
    for (const linkId of patient.shown || [])
        check(await renderer.shows(page, linkId), `${label}: ${linkId} should be shown`);
    for (const linkId of patient.hidden || [])
        check(!(await renderer.shows(page, linkId)), `${label}: ${linkId} should be hidden`);
    for (const linkId of ['pcb0', 'orl_q0', 'colo_q0', 'sein_q0', 'pros_a1', 'pros_a2']) {
        if (await renderer.shows(page, linkId))
            check(await renderer.readOnly(page, linkId), `${label}: the age box ${linkId} can be clicked`);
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
    const response = await renderer.response(page);
    const all = answersIn(response.item);
    const got = openAnswers(response);
    let open = 0;
    for (const linkId of definitions.keys()) {
        const expected = opened(linkId, all);
        open += expected ? 1 : 0;
        check(await renderer.shows(page, linkId) === expected,
            `${label}: ${linkId} is ${expected ? 'hidden' : 'shown'} for the answers given`);
        // Filled in full: every question shown is answered, "No" included.
        if (patient.full && expected && definitions.get(linkId).item.type !== 'group')
            check(got.has(linkId), `${label}: ${linkId} is shown and not answered`);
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
    // An answer given, then closed by a change of mind, is no answer.
    for (const linkId of Object.keys(patient.before || {})) {
        if (!(linkId in patient.answers))
            check(!got.has(linkId), `${label}: the response keeps ${linkId}, closed since`);
    }
    // The renderer's habits, each recorded: what it keeps of the items it keeps closed (SDC:
    // answers of disabled items are not part of the response's meaning), its status, its date
    // and its subject.
    const closedKept = [...all.keys()].filter((linkId) => !got.has(linkId));
    console.log(`${label}: the response is ${response.status}, ${response.authored ? `authored ${response.authored}` : 'with no authored'}, ` +
        `${response.subject ? 'with' : 'with no'} subject; answers of closed items kept: ${closedKept.join(', ') || 'none'}`);
    check(response.status === renderer.habits.status && Boolean(response.authored) === renderer.habits.authored,
        `${label}: the response is ${response.status}, authored ${response.authored}, where the renderer's habits ` +
        `say ${JSON.stringify(renderer.habits)} (update them)`);
    const keptClosed = patient.keptClosed?.[options.renderer] || [];
    check(JSON.stringify(closedKept.sort()) === JSON.stringify([...keptClosed].sort()),
        `${label}: the response keeps the answers of closed items ${closedKept.join(', ') || 'none'}, ` +
        `where ${keptClosed.join(', ') || 'none'} were found before (update the case)`);

    // 2c. The same groups from the form's answers alone, as the renderer gives them (a record
    //     system sends no assessment, and may add no subject), as from the window; and from the
    //     form's answers decided by "Valider" on each page.
    const typedAnswers = patient.full ? Object.fromEntries([...got].filter(([linkId]) =>
        !['sexe', 'p_age'].includes(linkId) && !definitions.get(linkId).item.readOnly)) : patient.answers;
    const safe = `${options.renderer}-${label.replace(/[^a-z0-9]+/gi, '-')}`;
    const fromForm = zal.evaluate(zal.wrap(response, patient, { subject: false }), `${safe}-formulaire`);
    const fromFormValidated = zal.evaluate(zal.wrap(response, patient, { assessments: true }),
        `${safe}-formulaire-valide`);
    const typed = zal.evaluate(zal.wrap(zal.typedResponse(patient, typedAnswers), patient,
        { assessments: true }), `${safe}-fenetre`);
    // The window decides every site its answers allow (the mouth needs the age past 50).
    const sites = Object.keys(typed.groups).sort();
    check(JSON.stringify(sites) === JSON.stringify(Object.keys(patient.groups).sort()),
        `${label}: the window decided ${sites.join(', ')}`);
    for (const site of sites)
        check(fromFormValidated.groups[site] === typed.groups[site],
            `${label}: ${site}: ${fromFormValidated.groups[site] ?? 'not evaluated'} from the form's answers validated, ${typed.groups[site]} from the window`);
    const fromFormAgrees = sites.every((site) => fromForm.groups[site] === typed.groups[site]);
    checkKnown(fromFormAgrees, `${label}: from the form alone ${JSON.stringify(fromForm.groups)}, ` +
        `from the window ${JSON.stringify(typed.groups)}`, patient.knownFailure);
    for (const [site, group] of Object.entries(patient.groups))
        check(typed.groups[site] === group, `${label}: ${site}: ${typed.groups[site]} from the window, ${group} expected`);
    // No authored: the consultation is the day of the evaluation, as ZAL's own export then says.
    if (!response.authored && fromForm.exported) {
        const authored = fromForm.exported.entry.find((e) => e.resource.resourceType === 'QuestionnaireResponse').resource.authored;
        check(authored === new Date().toISOString().slice(0, 10) || authored === localToday(),
            `${label}: a response with no authored is evaluated as of ${authored}`);
    }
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
            if (check(await renderer.showsAnswer(loaded, linkId, value), `${label}: ZAL's export loaded does not show ${linkId} = ${value}`))
                ++shown;
        }
        check(loaded.messages.length === 0, `${label}: loading ZAL's export, the form says: ${loaded.messages.join(' | ')}`);
        console.log(`${label}: ZAL's export loaded shows ${shown} of ${expected} answers (${exportedAnswers.size - expected} answers of closed questions)`);
        await loaded.close();
    }
}

function localToday() {
    const now = new Date();
    return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
}

// 4. SDC's population for a Patient: the response it fills, loaded into the form, shows the sex
//    and the age, and the age boxes computed from it; the physician changes the age, and the
//    boxes follow, then the sex.
for (const { label, patient, woman, age, changedAge } of populations) {
    const { ok, response: populated, issues } = await populate(options.modules, questionnaire, patient);
    if (!check(ok && populated, `${label}: the population failed: ${JSON.stringify(issues)}`))
        continue;
    check(issues.length === 0, `${label}: the population says: ${JSON.stringify(issues)}`);
    const filled = answersIn(populated.item);
    check(filled.get('sexe') === (woman ? 'sexe-1' : 'sexe-0'), `${label}: the population gives sexe = ${filled.get('sexe')}`);
    check(filled.get('p_age') === age, `${label}: the population gives p_age = ${filled.get('p_age')}, ${age} expected`);
    const page = await openForm(populated);
    check(await renderer.showsAnswer(page, 'sexe', woman ? 'sexe-1' : 'sexe-0'), `${label}: the form does not show the sex filled in`);
    check(await renderer.showsAnswer(page, 'p_age', age), `${label}: the form does not show the age ${age}`);
    const boxes = (years) => ({ pcb0: years > 40, colo_q0: years > 45, orl_q0: years > 50,
        ...(woman ? { sein_q0: years > 35 } : { pros_a2: years > 50 }) });
    for (const [linkId, ticked] of Object.entries(boxes(age)))
        check(await renderer.showsAnswer(page, linkId, ticked), `${label}: the age box ${linkId} does not show ${ticked} at ${age}`);
    await renderer.typeAge(page, changedAge);
    const changed = openAnswers(await renderer.response(page));
    check(changed.get('p_age') === changedAge, `${label}: the age changed to ${changedAge} reads ${changed.get('p_age')}`);
    for (const [linkId, ticked] of Object.entries(boxes(changedAge))) {
        check(changed.get(linkId) === ticked, `${label}: the age box ${linkId} gives ${changed.get(linkId)} at ${changedAge}`);
        check(await renderer.showsAnswer(page, linkId, ticked), `${label}: the age box ${linkId} does not show ${ticked} at ${changedAge}`);
    }
    // The sex filled in is the physician's to change too.
    const otherSex = woman ? 'sexe-0' : 'sexe-1';
    check(await renderer.answer(page, 'sexe', otherSex), `${label}: no control to change the sex`);
    const resexed = openAnswers(await renderer.response(page));
    check(resexed.get('sexe') === otherSex, `${label}: the sex changed to ${otherSex} reads ${resexed.get('sexe')}`);
    check(await renderer.shows(page, woman ? 'prostate' : 'breast'), `${label}: the sex changed opens no site of its own`);
    check(page.messages.length === 0, `${label}: the form says: ${page.messages.join(' | ')}`);
    console.log(`${label}: filled ${woman ? 'Femme' : 'Homme'}, ${age} ans; changed to ${changedAge}, the age boxes follow; the sex changed`);
    await page.close();

    // The renderer's own population, where it has one (LHC-Forms): the same sex and age filled,
    // then changed by the physician.
    if (!renderer.openPopulated)
        continue;
    const own = await renderer.openPopulated(browser, origin, questionnaire, patient);
    check(await renderer.showsAnswer(own, 'sexe', woman ? 'sexe-1' : 'sexe-0'), `${label}: the renderer's own population does not fill the sex`);
    check(await renderer.showsAnswer(own, 'p_age', age), `${label}: the renderer's own population does not fill the age ${age}`);
    const ownFilled = openAnswers(await renderer.response(own));
    check(ownFilled.get('sexe') === (woman ? 'sexe-1' : 'sexe-0') && ownFilled.get('p_age') === age,
        `${label}: the renderer's own population gives sexe = ${ownFilled.get('sexe')}, p_age = ${ownFilled.get('p_age')}`);
    await renderer.typeAge(own, changedAge);
    check(await renderer.answer(own, 'sexe', otherSex), `${label}: no control to change the sex filled by the renderer`);
    const ownChanged = openAnswers(await renderer.response(own));
    check(ownChanged.get('p_age') === changedAge && ownChanged.get('sexe') === otherSex,
        `${label}: changed in the renderer's own population, reads sexe = ${ownChanged.get('sexe')}, p_age = ${ownChanged.get('p_age')}`);
    check(own.messages.length === 0, `${label}: the form populated by the renderer says: ${own.messages.join(' | ')}`);
    console.log(`${label}: the renderer's own population fills ${woman ? 'Femme' : 'Homme'}, ${age} ans; the physician changes both`);
    await own.close();
}

await browser.close();
server.close();
for (const known of expectedFailures)
    console.log(`known to fail: ${known}`);
if (failures.length) {
    console.error(`${failures.length} failure(s):\n${failures.join('\n')}`);
    process.exit(1);
}
console.log(`the round trip through ${renderer.name} holds`);
