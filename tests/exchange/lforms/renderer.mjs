// SPDX-License-Identifier: GPL-3.0-or-later
// LHC-Forms as the forms round trip drives it: the page a record system embeds it in, its
// controls by linkId, and the response it gives.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { answerSystem } from '../forms/zal.mjs';
import { newPage, settle } from '../forms/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

export const name = 'LHC-Forms';
export const install = 'scripts/fetch-lforms.sh (npm packages lforms, @aehrc/sdc-populate and ' +
    'puppeteer-core of tests/exchange/lforms/package-lock.json)';

// What its response says of itself: completed, dated with the moment it was taken.
export const habits = { status: 'completed', authored: true };

export function needed(modules) {
    return [path.join(modules, 'lforms', 'dist', 'lforms')];
}

export function fileOf(modules, url) {
    if (url === '/')
        return path.join(here, 'page.html');
    if (url.startsWith('/lforms/'))
        return path.join(modules, 'lforms', 'dist', 'lforms', url.slice('/lforms/'.length));
    return null;
}

// A fresh page of LHC-Forms with its FHIR support loaded, no form on it yet.
async function freshPage(browser, origin) {
    // LForms' own note that no FHIR server is set: a form needs none.
    const page = await newPage(browser, /loadFHIRResources\(\) was called before/);
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => window.LForms && LForms.Util && LForms.Util.addFormToPage);
    await page.addScriptTag({ url: '/lforms/fhir/R4/lformsFHIR.min.js' });
    await page.waitForFunction(() => LForms.FHIR && LForms.FHIR.R4);
    return page;
}

// A fresh page with the Questionnaire rendered, `response` loaded into it if given.
export async function open(browser, origin, questionnaire, response) {
    const page = await freshPage(browser, origin);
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

// A fresh page with the Questionnaire rendered and filled by LHC-Forms' own population for
// `patient`, the launch context a record system gives it (no FHIR server: the Patient itself).
export async function openPopulated(browser, origin, questionnaire, patient) {
    const page = await freshPage(browser, origin);
    const result = await page.evaluate((q, p) => {
        const client = { getFhirVersion: () => Promise.resolve('4.0.1'), patient: { id: p.id } };
        LForms.Util.setFHIRContext(client, { patient: p });
        return LForms.Util.addFormToPage(q, 'form', { prepopulate: true })
            .then(() => 'ok', (e) => 'ERR ' + (Array.isArray(e) ? e.map(String).join('; ') : String(e)));
    }, questionnaire, patient);
    if (result !== 'ok')
        page.messages.push(result);
    await page.waitForSelector('lhc-item');
    await settle(page);
    return page;
}

// The element of an item's row ("item-<linkId>/1/..."), or of one of its radio buttons
// ("<linkId>/1/...|<value>", a choice's value with its system).
const rowOf = (linkId) => `[id^="item-${linkId}/"]`;
function optionOf(linkId, value) {
    const shown = typeof value === 'boolean' ? String(value) : `${answerSystem}|${value}`;
    return `[id^="${linkId}/"][id$="|${shown}"]`;
}

export async function shows(page, linkId) {
    return (await page.$(rowOf(linkId))) !== null;
}

export async function texts(page) {
    return page.$$eval('[id^="label-"]', (labels) => labels.map((l) => l.textContent.trim()));
}

export async function typeAge(page, age) {
    const field = await page.$('[id^="p_age/"]');
    await field.click({ clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.keyboard.type(String(age));
    await page.keyboard.press('Tab');
    await settle(page);
}

// Clicks the answer `value` of `linkId`; false when the form has no such control.
export async function answer(page, linkId, value) {
    const option = await page.$(optionOf(linkId, value));
    if (!option)
        return false;
    await option.click();
    await settle(page);
    return true;
}

export async function readOnly(page, linkId) {
    return page.$eval(optionOf(linkId, true), (e) => e.classList.contains('ant-radio-wrapper-disabled'));
}

// Whether the form shows `value` as the answer of `linkId`.
export async function showsAnswer(page, linkId, value) {
    if (linkId === 'p_age')
        return (await page.$eval('[id^="p_age/"]', (input) => input.value)) === String(value);
    const option = await page.$(optionOf(linkId, value));
    return Boolean(option) && option.evaluate((e) => e.classList.contains('ant-radio-wrapper-checked'));
}

export async function response(page) {
    return page.evaluate(() => LForms.Util.getFormFHIRData('QuestionnaireResponse', 'R4',
        document.getElementById('form')));
}
