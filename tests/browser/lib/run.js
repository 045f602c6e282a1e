'use strict';
// Runs browser test files with Node's test runner once Chromium and playwright-core are there.
// Usage: node lib/run.js <file.test.js>...
// On a developer machine that lacks either, it says so and exits with 77, which ctest counts as
// skipped; in CI (CI=true) a missing piece fails the run instead.

const fs = require('node:fs');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { CHROMIUM } = require('./harness');

const SKIPPED = 77;

function missingPieces() {
    const missing = [];
    try {
        fs.accessSync(CHROMIUM, fs.constants.X_OK);
    } catch {
        missing.push(`${CHROMIUM} (Debian package chromium)`);
    }
    try {
        require.resolve('playwright-core', { paths: [path.resolve(__dirname, '..')] });
    } catch {
        missing.push('playwright-core (npm ci in tests/browser)');
    }
    return missing;
}

function main(files) {
    if (files.length === 0) {
        console.error('usage: node lib/run.js <file.test.js>...');
        return process.exit(2);
    }
    const missing = missingPieces();
    if (missing.length > 0) {
        const what = `the browser tests need ${missing.join(' and ')}; ./test.sh installs them`;
        if (/^(1|true|yes)$/i.test(process.env.CI ?? '')) {
            console.error(`FAILED: ${what}`);
            return process.exit(1);
        }
        console.log(`SKIPPED: ${what}`);
        return process.exit(SKIPPED);
    }
    const child = spawn(process.execPath, ['--test', ...files], { stdio: 'inherit' });
    // ctest stops a test that runs too long with a signal; pass it on so no browser is left behind.
    for (const name of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(name, () => child.kill(name));
    child.on('exit', (code, signal) => process.exit(signal ? 1 : code));
}

main(process.argv.slice(2));
