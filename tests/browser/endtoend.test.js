'use strict';
// The page of the end-to-end scenario (built in the program's windows, pasted into a second window,
// saved as a project, opened and exported by the first): no script error, the pasted button's
// message and the combo box's value actions aimed at the page run, the action aimed at the copied
// edit's former name is left out, the rich text shows and the picture loads from "images/".

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { ChromiumHost, withBrowser, writePage } = require('./lib/harness');

const LIMIT = { timeout: 120000 };

let host;
let page;
let names;
test.before(async () => {
    host = await ChromiumHost.launch();
    page = await writePage('scenario', { timeout: 180000 });
    names = JSON.parse(fs.readFileSync(`${page}.json`, 'utf8'));
});
test.after(async () => {
    await host?.close();
});

test('The pasted components have names of their own', () => {
    for (const kind of ['Button', 'Edit', 'ComboBox', 'Image', 'Text']) assert.ok(names[kind], kind);
    assert.notEqual(names.Edit, names.FormerEdit);
    const html = fs.readFileSync(page, 'utf8');
    assert.ok(!html.includes(names.FormerEdit), 'nothing aims at the former name');
});

test('The button shows its message and nothing reaches the edit', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(page);
        assert.equal(await s.property(names.Button, 'value'), 'Buy');
        assert.equal(await s.style(names.Button, 'background-color'), 'rgb(255, 204, 0)');
        const before = await s.property(names.Edit, 'value');
        await s.click(names.Button);
        await s.waitForDialog(1);
        assert.equal(s.dialogs[0].message, names.Message);
        assert.equal(await s.property(names.Edit, 'value'), before);
        assert.notEqual(before, names.Caption);
    }, { host }));

test("The combo box's values colour the page", LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(page);
        await s.element(names.ComboBox).selectOption('Red');
        assert.equal(await s.style('WebPage', 'background-color'), 'rgb(255, 0, 0)');
        await s.element(names.ComboBox).selectOption('Green');
        assert.equal(await s.style('WebPage', 'background-color'), 'rgb(0, 128, 0)');
    }, { host }));

test('The picture loads from images/ and the text shows', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(page);
        const picture = await s.evaluate((id) => {
            const element = document.getElementById(id);
            const image = element.tagName === 'IMG' ? element : element.querySelector('img');
            return { src: image.getAttribute('src'), size: [image.naturalWidth, image.naturalHeight] };
        }, names.Image);
        assert.match(picture.src, /^images\/shop\.png$/);
        assert.deepEqual(picture.size, [48, 32]);
        const text = await s.evaluate((id) => document.getElementById(id).textContent, names.Text);
        assert.ok(text.includes(names.TextContent), text);
    }, { host }));
