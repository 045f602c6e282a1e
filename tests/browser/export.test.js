'use strict';
// A page exported by the program's own page export, opened in Chromium.

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { ChromiumHost, withBrowser, withServer, writePage } = require('./lib/harness');

const LIMIT = { timeout: 60000 };

let host;
let page;
test.before(async () => {
    host = await ChromiumHost.launch();
    page = await writePage('page');
});
test.after(async () => {
    await host?.close();
});

test('The exported page runs in standards mode and its events run their actions', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(page);
        assert.equal(await s.evaluate(() => document.compatMode), 'CSS1Compat');
        assert.equal(await s.style('WebPage', 'background-color'), 'rgb(0, 255, 0)');
        await s.click('Leaf1');
        await s.waitForDialog(1);
        assert.equal(s.dialogs[0].message, 'clicked');
        assert.equal(await s.attribute('WebPage', 'class'), 'ClPage');
    }, { host }));

test('Served without a charset the title and description read back unchanged', LIMIT, () =>
    withServer({ root: path.dirname(page), charset: false }, (server) =>
        withBrowser(async (s) => {
            await s.open(server.url(path.basename(page)));
            assert.equal(await s.evaluate(() => document.title), 'Café €');
            assert.equal(await s.evaluate(() => document.querySelector('meta[name="Description"]').content),
                'A "quoted" description');
        }, { host })));
