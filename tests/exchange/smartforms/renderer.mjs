// SPDX-License-Identifier: GPL-3.0-or-later
// The Smart Forms renderer as the forms round trip drives it: page.html with the bundle
// build.mjs made, its controls by linkId (MUI radio groups and text fields), and its response.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { newPage, settle } from '../forms/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

export const name = 'Smart Forms';
export const install = 'scripts/fetch-npm-tools.sh smartforms (npm packages ' +
    '@aehrc/smart-forms-renderer, @aehrc/sdc-populate, react, esbuild and puppeteer-core of ' +
    'tests/exchange/smartforms/package-lock.json; it bundles the page)';

// What its response says of itself: in progress (SDC: not yet final, its answers read all the
// same), with no authored date (the evaluation's day is the consultation's).
export const habits = { status: 'in-progress', authored: false };

export function needed(modules) {
    return [path.join(path.dirname(modules), 'page', 'page.js'),
        path.join(modules, '@aehrc', 'sdc-populate')];
}

export function fileOf(modules, url) {
    if (url === '/')
        return path.join(here, 'page.html');
    if (url.startsWith('/page/'))
        return path.join(path.dirname(modules), url);
    return null;
}

export async function open(browser, origin, questionnaire, response) {
    const page = await newPage(browser);
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => window.zalForm);
    await page.evaluate((q, r) => window.zalForm.render(q, r), questionnaire, response || null);
    await page.waitForSelector('[data-linkid="sexe"]');
    await settle(page, 300);
    return page;
}

// A choice's radio button carries its code, a yes or no "true" or "false".
const optionOf = (linkId, value) => typeof value === 'boolean'
    ? `#boolean-${linkId} input[value="${value}"]` : `#choice-${linkId} input[value="${value}"]`;

export async function shows(page, linkId) {
    return (await page.$(`[data-linkid="${linkId}"]`)) !== null;
}

export async function texts(page) {
    return page.$$eval('[id^="label-"], [data-linkid] h2, [data-linkid] h3, [data-linkid] .MuiTypography-root',
        (labels) => labels.map((l) => l.textContent.trim()));
}

export async function typeAge(page, age) {
    const field = await page.$('#integer-p_age');
    await field.click({ clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(String(age));
    await page.keyboard.press('Tab');
    // The field hands its value on after a pause.
    await settle(page, 600);
}

export async function answer(page, linkId, value) {
    const option = await page.$(optionOf(linkId, value));
    if (!option)
        return false;
    await option.click();
    await settle(page);
    return true;
}

export async function readOnly(page, linkId) {
    return page.$eval(optionOf(linkId, true), (input) => input.disabled);
}

export async function showsAnswer(page, linkId, value) {
    if (linkId === 'p_age')
        return (await page.$eval('#integer-p_age', (input) => input.value)) === String(value);
    const option = await page.$(optionOf(linkId, value));
    return Boolean(option) && option.evaluate((input) => input.checked);
}

export async function response(page) {
    return page.evaluate(() => window.zalForm.response());
}
