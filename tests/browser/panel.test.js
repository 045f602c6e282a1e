'use strict';
// Panels exported by the program's own page export: children laid out inside them where the design
// surface shows them, and hidden and shown with their panel.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { ChromiumHost, withBrowser, writePage } = require('./lib/harness');

const LIMIT = { timeout: 60000 };
const INSIDE_PANEL1 = ['Button1', 'Panel2', 'Edit1', 'Memo1'];

let host;
let page;
let layout;
test.before(async () => {
    host = await ChromiumHost.launch();
    page = await writePage('nested');
    layout = JSON.parse(fs.readFileSync(`${page}.layout.json`, 'utf8'));
});
test.after(async () => {
    await host?.close();
});

// The border box of every element named in the layout, in page pixels.
function boxes(s) {
    return s.evaluate((names) => Object.fromEntries(names.map((name) => {
        const r = document.getElementById(name).getBoundingClientRect();
        return [name, [r.left + scrollX, r.top + scrollY, r.width, r.height]];
    })), Object.keys(layout));
}

function centreOfButton1() {
    const [x, y, w, h] = layout.Button1;
    return [x + w / 2, y + h / 2];
}

// Whether the element that takes a click at the point belongs to Panel1.
function inPanel1([x, y]) {
    return document.elementFromPoint(x, y).closest('#Panel1') !== null;
}

async function visibility(s, names) {
    return Object.fromEntries(await Promise.all(names.map(async (name) => [name, await s.style(name, 'visibility')])));
}

test('Children sit inside their panels where the design surface places them', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(page);
        const parents = await s.evaluate(() => ['Button1', 'Panel2', 'Edit1', 'Memo1', 'Button2', 'Button3', 'Hide']
            .map((id) => [id, document.getElementById(id).parentElement.id]));
        assert.deepEqual(Object.fromEntries(parents), {
            Button1: 'Panel1', Panel2: 'Panel1', Edit1: 'Panel2', Memo1: 'Panel2',
            Button2: 'Panel3', Button3: 'Panel4', Hide: 'WebPage',
        });
        // Places of all; sizes of the panels (the form controls' own boxes are theirs to match).
        const laid = await boxes(s);
        for (const [name, bounds] of Object.entries(layout)) {
            const size = name.startsWith('Panel') ? 4 : 2;
            assert.deepEqual(laid[name].map(Math.round).slice(0, size), bounds.slice(0, size),
                `${name}: browser box against the design surface`);
        }
        // Borders are drawn as thick as the design surface draws them.
        assert.equal(await s.style('Panel1', 'border-left-width'), '3px');
        assert.equal(await s.style('Panel3', 'border-left-width'), '0px');
        assert.equal(await s.style('Panel4', 'border-top-style'), 'inset');
        assert.equal(await s.style('Panel1', 'background-color'), 'rgb(255, 238, 204)');
        assert.equal(await s.style('Panel2', 'background-color'), 'rgba(0, 0, 0, 0)');
    }, { host }));

test('Hiding a panel hides its children and showing it shows them again', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(page);
        const all = ['Panel1', ...INSIDE_PANEL1, 'Panel3', 'Button2'];
        const visible = Object.fromEntries(all.map((name) => [name, 'visible']));
        assert.deepEqual(await visibility(s, all), visible);

        assert.equal(await s.evaluate(inPanel1, centreOfButton1()), true);

        await s.click('Hide');
        const hidden = { ...visible };
        for (const name of ['Panel1', ...INSIDE_PANEL1]) hidden[name] = 'hidden';
        assert.deepEqual(await visibility(s, all), hidden);
        for (const name of INSIDE_PANEL1) assert.equal(await s.element(name).isVisible(), false, name);
        // A hidden panel takes no clicks: the point of its button reaches what lies below the panel.
        assert.equal(await s.evaluate(inPanel1, centreOfButton1()), false);

        await s.click('Show');
        assert.deepEqual(await visibility(s, all), visible);
        for (const name of INSIDE_PANEL1) assert.equal(await s.element(name).isVisible(), true, name);
    }, { host }));
