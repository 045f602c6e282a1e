'use strict';
// A page saved as a project, opened again and exported by the program's roads, in Chromium: its
// actions run and its library pictures load from the "images" folder beside it.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { ChromiumHost, withBrowser, writePage } = require('./lib/harness');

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

// The size of the picture behind a CSS url(), or null when it does not load.
function pictureOf(s, id) {
    return s.evaluate((target) => new Promise((resolve) => {
        const value = getComputedStyle(document.getElementById(target)).backgroundImage;
        const match = /^url\("(.*)"\)$/.exec(value);
        if (!match) return resolve({ value, size: null });
        const image = new Image();
        image.onload = () => resolve({ value, size: [image.naturalWidth, image.naturalHeight] });
        image.onerror = () => resolve({ value, size: null });
        image.src = match[1];
    }), id);
}

test('The library files lie beside the page under their names', () => {
    const folder = path.dirname(page);
    assert.deepEqual(fs.readdirSync(path.join(folder, 'images')).sort(), ['blue.png', 'tile red.png']);
    assert.ok(!fs.existsSync(path.join(folder, 'library.xml')));
});

test('The page background loads from images/', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(page);
        const background = await pictureOf(s, 'WebPage');
        assert.match(background.value, /\/images\/tile%20red\.png"\)$/);
        assert.deepEqual(background.size, [30, 20]);
    }, { host }));

test('The click runs its actions, the picture action included', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(page);
        assert.equal(await s.evaluate(() => document.title), 'Project é');
        await s.click('Go');
        await s.waitForDialog(1);
        assert.equal(s.dialogs[0].message, 'clicked "go"');
        assert.equal(await s.style('WebPage', 'background-color'), 'rgb(0, 255, 0)');
        const background = await pictureOf(s, 'WebPage');
        assert.match(background.value, /\/images\/blue\.png"\)$/);
        assert.deepEqual(background.size, [12, 34]);
        assert.equal(await s.exists('Name'), true);
    }, { host }));
