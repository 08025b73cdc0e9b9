// SPDX-License-Identifier: GPL-3.0-or-later
// Bundles page.jsx (the Smart Forms renderer, React) with esbuild into one static script,
// DEST/page/page.js, which page.html loads. Run by scripts/fetch-npm-tools.sh after the install.
// Usage: node build.mjs DEST    (DEST holds node_modules)
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const dest = process.argv[2];
const { build } = await import(pathToFileURL(path.join(dest, 'node_modules', 'esbuild', 'lib', 'main.js')).href);
await build({
    entryPoints: [path.join(here, 'page.jsx')],
    outfile: path.join(dest, 'page', 'page.js'),
    nodePaths: [path.join(dest, 'node_modules')],
    bundle: true,
    format: 'iife',
    jsx: 'automatic',
    platform: 'browser',
    define: { 'process.env.NODE_ENV': '"production"' },
    loader: { '.woff': 'empty', '.woff2': 'empty', '.ttf': 'empty', '.eot': 'empty', '.svg': 'empty', '.css': 'empty' },
    minify: true,
    logLevel: 'warning',
});
