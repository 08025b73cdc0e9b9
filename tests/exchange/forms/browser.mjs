// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's chromium, headless, driven by puppeteer-core (which downloads no browser), and a
// server of the renderer's static files on the loopback address.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const chromium = '/usr/bin/chromium';

const types = { '.js': 'text/javascript', '.css': 'text/css', '.html': 'text/html',
    '.png': 'image/png', '.svg': 'image/svg+xml', '.json': 'application/json',
    '.woff2': 'font/woff2', '.woff': 'font/woff' };

// Serves what `fileOf(url)` names (a file, or null for none) on 127.0.0.1.
export async function serve(fileOf) {
    const server = http.createServer((request, response) => {
        const url = decodeURIComponent(request.url.split('?')[0]);
        const file = url.includes('..') ? null : fileOf(url);
        if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(url === '/favicon.ico' ? 204 : 404);
            response.end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        fs.createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// The browser, with a profile of its own that is removed when it closes.
export async function launch(modules) {
    const entry = path.join(modules, 'puppeteer-core', 'lib', 'esm', 'puppeteer', 'puppeteer-core.js');
    const { default: puppeteer } = await import(pathToFileURL(entry).href);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zal-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: chromium,
        headless: true,
        userDataDir: profile,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        fs.rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

// A fresh page whose console errors and warnings, and uncaught errors, are kept in `messages`
// (but those `ignored` matches).
export async function newPage(browser, ignored = /$^/) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    page.messages = [];
    page.on('console', (message) => {
        const text = message.text();
        if (!ignored.test(text) && ['error', 'warn', 'warning'].includes(message.type()))
            page.messages.push(text);
    });
    page.on('pageerror', (error) => page.messages.push(String(error)));
    return page;
}

export async function settle(page, ms = 150) {
    await page.evaluate((wait) => new Promise((resolve) => setTimeout(resolve, wait)), ms);
}
