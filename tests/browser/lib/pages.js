'use strict';
// Where the pages under test come from: fixtures in tests/data, or pages a page writer exports.
//
// A page writer is a program called as `<writer> <case> <output file>`. It writes the page of the
// named case to the output file (library files beside it, in the same folder) and exits with 0;
// on failure it explains on stderr and exits with another code. ctest tells the Node test which
// writer to use through VELMORA_PAGE_WRITER (see velmora_add_browser_test in ../CMakeLists.txt).

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFile } = require('node:child_process');
const { TIMEOUTS } = require('./timeouts');

const CASE_NAME = /^[A-Za-z0-9][A-Za-z0-9_.-]*$/;

function testData(...parts) {
    const root = process.env.VELMORA_TEST_DATA || path.resolve(__dirname, '..', '..', 'data');
    return path.join(root, ...parts);
}

function outputRoot() {
    return process.env.VELMORA_BROWSER_OUT || path.join(os.tmpdir(), 'velmora-browser-pages');
}

// Runs the writer for one case in a fresh folder and returns the absolute path of the page.
// writer: a program path, or [program, ...leading arguments] (for instance a Node script).
async function writePage(caseName, { writer = process.env.VELMORA_PAGE_WRITER, outDir = outputRoot(),
    fileName = 'page.html', timeout = TIMEOUTS.writer } = {}) {
    if (!CASE_NAME.test(caseName) || caseName.includes('..')) {
        throw new Error(`Page case name "${caseName}" may hold only letters, digits, '.', '_' and '-'`);
    }
    const command = Array.isArray(writer) ? writer : writer ? [writer] : [];
    if (command.length === 0) {
        throw new Error('No page writer: VELMORA_PAGE_WRITER is not set; register the test with '
            + 'velmora_add_browser_test(... WRITER <target>) or pass { writer }');
    }
    const dir = path.resolve(outDir, caseName);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    const file = path.join(dir, fileName);
    const [program, ...lead] = command;
    await new Promise((resolve, reject) => {
        execFile(program, [...lead, caseName, file], { timeout, killSignal: 'SIGKILL', maxBuffer: 4 << 20 },
            (error, stdout, stderr) => {
                if (!error) return resolve();
                const why = error.killed ? `was stopped after ${timeout} ms` : `failed (${error.code ?? error.signal})`;
                reject(new Error(`Page writer ${program} ${why} for case "${caseName}":\n${stderr || stdout}`));
            });
    });
    if (!fs.existsSync(file) || fs.statSync(file).size === 0) {
        throw new Error(`Page writer ${program} wrote no page for case "${caseName}" at ${file}`);
    }
    return file;
}

module.exports = { testData, outputRoot, writePage };
