'use strict';
// Proves the browser-test harness itself on small hand-written fixture pages.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {
    CHROMIUM_FLAGS, ChromiumHost, BrowserSession, withBrowser, withServer, writePage, testData, outputRoot,
} = require('./lib/harness');

const fixture = (name) => testData('browser', name);
const LIMIT = { timeout: 60000 };

let host;
test.before(async () => {
    host = await ChromiumHost.launch();
});
test.after(async () => {
    await host?.close();
});

test('clicks, hovers, dialogs and links act on the page', LIMIT, async () => {
    await withBrowser(async (s) => {
        await s.open(fixture('actions.html'));
        assert.equal(await s.style('box', 'background-color'), 'rgb(255, 255, 255)');
        await s.click('paint');
        assert.equal(await s.style('box', 'background-color'), 'rgb(255, 0, 0)');

        await s.hover('hot');
        assert.equal(await s.style('hot', 'color'), 'rgb(0, 128, 0)');
        await s.unhover();
        assert.equal(await s.style('hot', 'color'), 'rgb(0, 0, 0)');

        await s.click('greet');
        await s.waitForDialog(1);
        assert.deepEqual(s.dialogs[0], { type: 'alert', message: 'Grüße "quoted" \\ </b>', defaultValue: '' });

        s.answerDialogs({ confirm: false });
        await s.click('ask');
        assert.equal(await s.property('box', 'title'), 'no');
        s.answerDialogs({ confirm: true });
        await s.click('ask');
        assert.equal(await s.property('box', 'title'), 'yes');
        assert.deepEqual(s.dialogs.map((d) => [d.type, d.message]).slice(1), [['confirm', 'Sure?'], ['confirm', 'Sure?']]);

        await s.click('next');
        const url = new URL(await s.waitForLocation(/second\.html\?from=actions$/));
        assert.equal(path.basename(url.pathname), 'second.html');
        assert.equal(await s.property('arrived', 'textContent'), 'Arrived');
        assert.equal(s.locations.at(-1), s.location());
    }, { host });
});

test('timers run only as the fake clock moves', LIMIT, async () => {
    await withBrowser(async (s) => {
        await s.open(fixture('actions.html'), { clock: true });
        assert.equal(await s.evaluate(() => new Date().toISOString()), '2030-01-01T00:00:00.000Z');
        await new Promise((resolve) => setTimeout(resolve, 100));
        await s.clock.runFor(4999);
        assert.equal(await s.style('late', 'visibility'), 'hidden');
        await s.clock.runFor(1);
        assert.equal(await s.style('late', 'visibility'), 'visible');
        assert.equal(await s.evaluate(() => Date.now()), Date.UTC(2030, 0, 1) + 5000);
    }, { host });
});

test('script errors and console errors fail the test', LIMIT, async () => {
    await assert.rejects(
        withBrowser((s) => s.open(fixture('throws.html')), { host }),
        (error) => {
            assert.match(error.message, /raised 2 error\(s\)/);
            assert.match(error.message, /\[pageerror\] ReferenceError: undefinedFunction is not defined/);
            assert.match(error.message, /\[console\] logged failure/);
            return true;
        });

    // A check that fails on a broken page also names the page's errors.
    await assert.rejects(
        withBrowser(async (s) => {
            await s.open(fixture('throws.html'));
            assert.equal(await s.exists('missing'), true);
        }, { host }),
        (error) => {
            assert.match(error.message, /true[\s\S]*undefinedFunction is not defined/);
            return true;
        });

    // A test that expects the failure takes the errors, and the session is clean again.
    const s = await BrowserSession.launch({ host });
    try {
        await s.open(fixture('throws.html'));
        assert.equal(await s.property('after', 'textContent'), 'The body still loads.');
        const errors = await s.takeErrors();
        assert.deepEqual(errors.map((e) => e.kind).sort(), ['console', 'pageerror']);
        await s.assertNoErrors();
    } finally {
        await s.close();
    }
});

test('forms post to the loopback server, which records what they sent', LIMIT, async () => {
    // No charset in Content-Type: the page's own declaration must make the fields UTF-8.
    await withServer({ root: testData('browser'), charset: false }, async (server) => {
        await withBrowser(async (s) => {
            await s.open(server.url('form.html'));
            assert.equal(await s.evaluate(() => document.characterSet), 'UTF-8');
            await s.click('search');
            const query = await server.waitForSubmission(1);
            assert.equal(query.method, 'GET');
            assert.equal(query.path, '/submit/query');
            assert.deepEqual(query.fields, [['q', 'Grüße & more']]);
            await s.waitForLocation((u) => u.pathname === '/submit/query');

            await s.open(server.url('form.html'));
            await s.click('send');
            const order = await server.waitForSubmission(2);
            assert.equal(order.method, 'POST');
            assert.match(order.contentType, /^application\/x-www-form-urlencoded/);
            assert.deepEqual(order.fields, [['item', 'Ünïcode ✓'], ['gift', 'yes']]);
            assert.equal(order.field('gift'), 'yes');
            await s.waitForLocation((u) => u.pathname === '/submit/order');
            assert.equal(await s.property('received', 'textContent'), 'Received');
        }, { host });
    });
});

function fetchRaw(origin, rawPath) {
    return new Promise((resolve, reject) => {
        const req = http.get(origin + rawPath, (res) => {
            const chunks = [];
            res.on('data', (c) => chunks.push(c));
            res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body: Buffer.concat(chunks).toString() }));
        });
        req.setTimeout(5000, () => req.destroy(new Error('request timed out')));
        req.on('error', reject);
    });
}

test('the server serves its folder only, with or without a charset', LIMIT, async () => {
    const root = testData('browser');
    await withServer({ root }, async (server) => {
        assert.match(server.origin, /^http:\/\/127\.0\.0\.1:\d+$/);
        const page = await fetchRaw(server.origin, '/form.html');
        assert.equal(page.status, 200);
        assert.equal(page.type, 'text/html; charset=utf-8');
        assert.equal(page.body, fs.readFileSync(path.join(root, 'form.html'), 'utf8'));
        assert.equal((await fetchRaw(server.origin, '/missing.html')).status, 404);
        assert.equal((await fetchRaw(server.origin, '/favicon.ico')).status, 204);
        for (const escape of ['/..%2f..%2fCMakeLists.txt', '/%2e%2e/%2e%2e/CMakeLists.txt', '/..%5c..%5cCMakeLists.txt']) {
            const res = await fetchRaw(server.origin, escape);
            assert.ok(res.status === 403 || res.status === 404, `${escape} gave ${res.status}`);
            assert.doesNotMatch(res.body, /add_subdirectory/);
        }
        assert.equal(server.submissions.length, 0);
        const sent = await fetchRaw(server.origin, '/submit?a=1&b=%C3%A4');
        assert.equal(sent.status, 200);
        assert.deepEqual(server.submissions[0].fields, [['a', '1'], ['b', 'ä']]);
    });
    await withServer({ root, charset: false }, async (server) => {
        assert.equal((await fetchRaw(server.origin, '/form.html')).type, 'text/html');
    });
});

test('the browser runs with the agreed flags and a throw-away profile', LIMIT, async () => {
    const own = await ChromiumHost.launch();
    const profile = own.profileDir;
    try {
        assert.ok(fs.existsSync(profile));
        await withBrowser(async (s) => {
            await s.open('chrome://version');
            const commandLine = await s.evaluate(() => document.getElementById('command_line').textContent);
            for (const flag of [...CHROMIUM_FLAGS, `--user-data-dir=${profile}`]) {
                assert.ok(commandLine.split(/\s+/).includes(flag), `${flag} missing from ${commandLine}`);
            }
        }, { host: own });
    } finally {
        await own.close();
    }
    assert.equal(fs.existsSync(profile), false);
});

test('the page writer produces the page a test opens', {
    ...LIMIT,
    skip: !process.env.VELMORA_PAGE_WRITER && 'VELMORA_PAGE_WRITER is not set: run it through ctest',
}, async () => {
    const file = await writePage('actions');
    assert.equal(file, path.join(outputRoot(), 'actions', 'page.html'));
    await withBrowser(async (s) => {
        await s.open(file);
        await s.click('paint');
        assert.equal(await s.style('box', 'background-color'), 'rgb(255, 0, 0)');
    }, { host });
    await assert.rejects(writePage('no-such-case'), /No fixture page for case "no-such-case"/);
});

test('writer faults are reported clearly', LIMIT, async () => {
    const node = process.execPath;
    const outDir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'velmora-writer-'));
    try {
        await assert.rejects(writePage('../escape', { writer: [node, '-e', ''], outDir }), /may hold only/);
        await assert.rejects(writePage('a', { writer: [node, '-e', 'process.exit(3)'], outDir }), /failed \(3\)/);
        await assert.rejects(writePage('a', { writer: [node, '-e', ''], outDir }), /wrote no page/);
        await assert.rejects(writePage('a', { writer: [node, '-e', 'setTimeout(() => {}, 60000)'], outDir, timeout: 300 }),
            /was stopped after 300 ms/);
        await assert.rejects(writePage('a', { writer: '', outDir }), /No page writer/);
        const script = 'require("fs").writeFileSync(process.argv.at(-1), "<p id=x>" + process.argv.at(-2) + "</p>")';
        const file = await writePage('made.by-node', { writer: [node, '-e', script], outDir });
        assert.equal(fs.readFileSync(file, 'utf8'), '<p id=x>made.by-node</p>');
    } finally {
        fs.rmSync(outDir, { recursive: true, force: true });
    }
});
