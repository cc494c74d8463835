// Makes the program's page: one HTML file that holds all it needs, the program, the terminal
// and the page's own script, so that it opens from disk or from any web server and makes no
// request beyond itself.
//
// Usage: node make-page.mjs WASM_OPT MODULE NODE_MODULES VERSION PAGE
//   WASM_OPT      Binaryen's wasm-opt
//   MODULE        calculatrice.wasm, the program built for wasm32-wasi
//   NODE_MODULES  the folder where `npm ci` installed this folder's package-lock.json
//   VERSION       the program's version, which the page shows
//   PAGE          the page to write
//
// The program's reads wait for the user's line: wasm-opt's asyncify lets fd_read, and only it,
// suspend the program while the page waits (page.js). The same inputs give the same bytes.
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

function stop(step, detail) {
    console.error(`make-page: ${step}${detail ? ': ' + detail : ''}`);
    process.exit(1);
}

if (process.argv.length !== 7) {
    stop('usage: node make-page.mjs WASM_OPT MODULE NODE_MODULES VERSION PAGE');
}
const [wasmOpt, module, nodeModules, programVersion, page] = process.argv.slice(2);

function read(path, encoding) {
    try {
        return readFileSync(path, encoding);
    } catch (error) {
        stop(`reading ${path} failed`, error.message);
    }
}

// Nothing of a run is left behind, however it ends (stop() exits at once, past any finally):
// the asyncified module goes in a folder of the run's own, and the page's part, written beside
// the page so that the rename below is one step, goes too if the run ends before that rename.
const scratch = mkdtempSync(join(tmpdir(), 'make-page-'));
const part = `${page}.part`;
process.on('exit', () => {
    rmSync(scratch, {recursive: true, force: true});
    rmSync(part, {force: true});
});

// -O2 after asyncify: its instrumentation more than doubles the module, and the optimiser takes
// most of that back.
const asyncified = join(scratch, 'asyncified.wasm');
try {
    execFileSync(wasmOpt, [module, '--asyncify',
        '--pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read', '-O2', '-o', asyncified],
    {stdio: ['ignore', 'inherit', 'inherit']});
} catch (error) {
    stop(`wasm-opt --asyncify failed on ${module}`, error.message);
}
const program = read(asyncified).toString('base64');

const xterm = join(nodeModules, '@xterm', 'xterm');
const version = JSON.parse(read(join(xterm, 'package.json'), 'utf8')).version;
// The script's last line names its source map, which only a browser's developer tools would
// fetch, from beside the page: it is not shipped, so the line goes.
const xtermScript = read(join(xterm, 'lib', 'xterm.js'), 'utf8')
    .replace(/\n\/\/# sourceMappingURL=\S+\s*$/, '\n');
const xtermStyle = read(join(xterm, 'css', 'xterm.css'), 'utf8');
// Its licence asks that its notice go with every copy.
const xtermLicence = read(join(xterm, 'LICENSE'), 'utf8');
// The program's own licence asks the same of it; an HTML comment cannot hold "--".
const licence = read(join(here, '..', 'LICENSE'), 'utf8');
if (licence.includes('--')) {
    stop('LICENSE cannot go in an HTML comment', 'it holds "--"');
}
const icon = read(join(here, '..', 'packaging', 'icon', 'calculatrice.svg')).toString('base64');

// Inlined, a script or a style ends at the first "</script" or "</style" in its text, and
// "<!--" in a script changes how the rest is parsed: none may hold them.
function inline(name, text, end) {
    if (new RegExp(`<${end}|<!--`, 'i').test(text)) {
        stop(`${name} cannot be inlined`, `it holds "<${end}" or "<!--"`);
    }
    return text;
}
const parts = {
    ICON: icon,
    VERSION: programVersion,
    LICENCE: licence,
    XTERM_VERSION: version,
    XTERM_STYLE: inline('xterm.css', xtermStyle, '/style'),
    PAGE_STYLE: inline('page.css', read(join(here, 'page.css'), 'utf8'), '/style'),
    XTERM_LICENCE: inline('the licence of xterm.js', xtermLicence.replace(/\*\//g, '* /'),
        '/script'),
    XTERM_SCRIPT: inline('xterm.js', xtermScript, '/script'),
    PAGE_SCRIPT: inline('page.js', read(join(here, 'page.js'), 'utf8'), '/script'),
    PROGRAM: program,
};
function fill(text) {
    return text.replace(/@([A-Z_]+)@/g, (placeholder, name) => {
        if (!(name in parts)) {
            stop('page.html', `unknown placeholder ${placeholder}`);
        }
        return parts[name];
    });
}
// The page's policy lets its own scripts run, and no other: each by the hash of its text, as
// the page holds it. So the policy is filled in last, from the page that the rest makes.
const halves = read(join(here, 'page.html'), 'utf8').split('@SCRIPT_HASHES@');
if (halves.length !== 2) {
    stop('page.html', 'it must name @SCRIPT_HASHES@ once, in its policy');
}
const [before, after] = halves.map(fill);
const hashes = Array.from((before + after).matchAll(/<script>([\s\S]*?)<\/script>/g),
    ([, script]) => `'sha256-${createHash('sha256').update(script, 'utf8').digest('base64')}'`);
const html = before + hashes.join(' ') + after;

// Written whole or not at all: a build stopped halfway leaves no page that looks made.
try {
    writeFileSync(part, html);
    renameSync(part, page);
} catch (error) {
    stop(`writing ${page} failed`, error.message);
}
