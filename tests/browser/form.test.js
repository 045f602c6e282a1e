'use strict';
// Pages of form controls exported by the program's own page export: the events of the button, edit,
// memo, check box and radio button run their actions; radio groups keep one button checked; a form
// submits its fields, wherever they are placed, to a loopback server and resets them. No page
// error, also with hostile text in every text property.

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { ChromiumHost, withBrowser, withServer, writePage } = require('./lib/harness');

const LIMIT = { timeout: 60000 };
// The writer's hostile text.
const HOSTILE = 'Say "hi" & \'bye\' <b>x</b></textarea></script><!-- é € \\ end';

let host;
let controls;
let hostile;
test.before(async () => {
    host = await ChromiumHost.launch();
    controls = await writePage('controls');
    hostile = await writePage('hostile');
});
test.after(async () => {
    await host?.close();
});

function onPage(fn) {
    return withBrowser(fn, { host });
}

const value = (s, id) => s.property(id, 'value');
const checked = (s, id) => s.property(id, 'checked');
const colour = (s, id) => s.style(id, 'background-color');

// The checked state of every radio button named by `ids`.
async function radios(s, ids) {
    return Promise.all(ids.map((id) => checked(s, id)));
}

// Clicks the button that submits Form1 and returns what the server received.
async function submit(s, server) {
    await s.click('DoSubmit');
    return server.waitForSubmission(1);
}

test('the events of the button, edit and memo run their actions', LIMIT, () => onPage(async (s) => {
    await s.open(controls);
    await s.hover('Button1');
    assert.equal(await colour(s, 'Button1'), 'rgb(255, 0, 0)');
    await s.unhover();
    assert.equal(await colour(s, 'Button1'), 'rgb(0, 255, 0)');
    await s.click('Button1');
    assert.equal(await value(s, 'Edit1'), 'filled by button');
    assert.equal(await colour(s, 'Status'), 'rgb(0, 0, 255)');
    await s.element('Button1').dblclick();
    assert.equal(await value(s, 'Status'), 'button dblclick');

    await s.hover('Edit1');
    assert.equal(await value(s, 'Status'), 'edit hovered');
    await s.click('Edit1');
    assert.equal(await colour(s, 'Status'), 'rgb(255, 255, 255)');
    assert.equal(await colour(s, 'Edit1'), 'rgb(255, 255, 0)');
    assert.equal(await value(s, 'Status'), 'edit clicked');
    await s.element('Edit1').fill('typed');
    assert.equal(await value(s, 'Memo1'), 'memo text\nline 2');
    await s.element('Memo1').focus();
    assert.equal(await value(s, 'Memo1'), 'edit changed');
    assert.equal(await colour(s, 'Edit1'), 'rgb(0, 255, 255)');

    assert.equal(await checked(s, 'CheckBox1'), false);
    await s.element('Memo1').fill('memo typed');
    await s.element('Edit1').focus();
    assert.equal(await checked(s, 'CheckBox1'), true);
    await s.element('Memo1').dblclick();
    assert.equal(await value(s, 'Status'), 'memo dblclick');
}));

test('the events of the check box and radio button run their actions', LIMIT, () => onPage(async (s) => {
    await s.open(controls);
    await s.hover('CheckBox1');
    assert.equal(await colour(s, 'Status'), 'rgb(255, 0, 255)');
    await s.click('CheckBox1');
    assert.equal(await value(s, 'Status'), 'check clicked');
    assert.equal(await checked(s, 'CheckBox1'), true);
    await s.click('RadioButton2');
    assert.equal(await value(s, 'Status'), 'green chosen');
    await s.element('RadioButton5').focus();
    assert.equal(await value(s, 'Status'), 'lone focused');
}));

test('a radio group keeps one button checked and leaves other groups alone', LIMIT, () => onPage(async (s) => {
    await s.open(controls);
    const colours = ['RadioButton1', 'RadioButton2', 'RadioButton3'];
    assert.deepEqual(await radios(s, colours), [true, false, false]);
    await s.click('RadioButton2');
    assert.deepEqual(await radios(s, colours), [false, true, false]);
    await s.click('DoCheck');
    assert.deepEqual(await radios(s, colours), [false, false, true]);
    assert.equal(await checked(s, 'RadioButton4'), true);
    await s.click('RadioButton5');
    assert.deepEqual(await radios(s, [...colours, 'RadioButton4', 'RadioButton5']), [false, false, true, true, true]);
    assert.equal(await s.attribute('RadioButton5', 'name'), null);
    // The page writer checked both buttons of "Pair"; the later one stays checked.
    assert.deepEqual(await radios(s, ['RadioButton6', 'RadioButton7']), [false, true]);
}));

test('a form submits the visible, chosen values of its fields and of no other', LIMIT, () =>
    withServer({ root: path.dirname(controls) }, (server) => onPage(async (s) => {
        await s.open(server.url('page.html'));
        // In this order the change events (the edit's fills the memo, the memo's checks the box)
        // leave the values typed last.
        await s.element('Edit1').fill('sent välue & more');
        await s.click('CheckBox1');
        await s.element('Memo1').fill('memo line');
        await s.click('RadioButton3');
        await s.element('ComboBox1').selectOption('c');
        await s.element('Edit3').fill('not this form');
        const sent = await submit(s, server);
        assert.equal(sent.method, 'GET');
        assert.equal(sent.path, '/submit/form1');
        assert.deepEqual(sent.fields, [['Edit1', 'sent välue & more'], ['Memo1', 'memo line'], ['CheckBox1', 'yes'],
            ['Colour', 'blue'], ['Size', 'large'], ['ComboBox1', 'c'], ['ListBox1', 'b']]);
        assert.equal(s.dialogs[0]?.message, 'submitting Form1');
        await s.waitForLocation((u) => u.pathname === '/submit/form1');
    })));

test('a form with unchecked boxes and an empty list sends only what is chosen', LIMIT, () =>
    withServer({ root: path.dirname(controls) }, (server) => onPage(async (s) => {
        await s.open(server.url('page.html'));
        await s.evaluate(() => {
            document.getElementById('RadioButton1').checked = false;
            document.getElementById('RadioButton4').checked = false;
            document.getElementById('ListBox1').selectedIndex = -1;
        });
        const sent = await submit(s, server);
        // The combo box shows no value until one is chosen, as on the design surface.
        assert.deepEqual(sent.fields, [['Edit1', 'first'], ['Memo1', 'memo text\r\nline 2']]);
    })));

test('a form resets its fields wherever they are placed, and only its own', LIMIT, () => onPage(async (s) => {
    await s.open(controls);
    await s.element('Edit1').fill('changed');
    await s.element('Memo1').fill('changed too');
    await s.click('CheckBox1');
    await s.click('RadioButton2');
    await s.click('RadioButton5');
    await s.element('ComboBox1').selectOption('c');
    await s.element('ListBox1').selectOption('c');
    await s.element('Edit3').fill('kept');
    await s.element('Edit4').fill('kept too');
    await s.click('DoReset');
    assert.equal(await value(s, 'Edit1'), 'first');
    assert.equal(await value(s, 'Memo1'), 'memo text\nline 2');
    assert.equal(await checked(s, 'CheckBox1'), false);
    assert.deepEqual(await radios(s, ['RadioButton1', 'RadioButton2', 'RadioButton3', 'RadioButton4', 'RadioButton5']),
        [true, false, false, true, false]);
    // Each select shows again the option it showed when the page loaded (the combo box none).
    assert.equal(await s.property('ComboBox1', 'selectedIndex'), -1);
    assert.equal(await s.property('ListBox1', 'selectedIndex'), 1);
    assert.equal(await value(s, 'Edit3'), 'kept');
    assert.equal(await value(s, 'Edit4'), 'kept too');
    assert.equal(await value(s, 'Status'), 'reset ran');
}));

test('hostile text in every text property stays text and is submitted and reset unchanged', LIMIT, () =>
    withServer({ root: path.dirname(hostile) }, (server) => onPage(async (s) => {
        await s.open(server.url('page.html'));
        assert.equal(await value(s, 'Button1'), HOSTILE);
        assert.equal(await value(s, 'Edit1'), HOSTILE);
        assert.equal(await value(s, 'Memo1'), `${HOSTILE}\n${HOSTILE}`);
        assert.equal(await value(s, 'CheckBox1'), HOSTILE);
        assert.equal(await value(s, 'RadioButton1'), HOSTILE);
        assert.equal(await s.attribute('RadioButton1', 'name'), HOSTILE);
        assert.equal(await s.attribute('RadioButton2', 'name'), HOSTILE);
        // Every element the writer placed is there, and nothing else came out of the text.
        assert.equal(await s.evaluate(() => document.querySelectorAll('b, body script').length), 0);
        assert.equal(await s.evaluate(() => document.querySelectorAll('input, textarea, form').length), 11);
        assert.deepEqual(await s.evaluate(() => [...document.getElementById('ComboBox1').options].map((o) => o.text)),
            [HOSTILE, 'plain']);

        await s.click('RadioButton2');
        assert.deepEqual(await radios(s, ['RadioButton1', 'RadioButton2']), [false, true]);
        await s.click('CheckBox1');
        assert.equal(await value(s, 'Status'), HOSTILE);
        await s.click('Button1');
        await s.element('Memo1').fill('x');
        await s.element('ComboBox1').selectOption('plain');
        await s.click('DoReset');
        assert.equal(await value(s, 'ComboBox1'), HOSTILE);
        assert.equal(await value(s, 'Memo1'), `${HOSTILE}\n${HOSTILE}`);
        assert.equal(await checked(s, 'CheckBox1'), true);
        assert.deepEqual(await radios(s, ['RadioButton1', 'RadioButton2']), [true, false]);
        assert.equal(await value(s, 'Status'), HOSTILE);

        const sent = await submit(s, server);
        assert.equal(sent.method, 'POST');
        assert.equal(decodeURIComponent(sent.path), `/submit/${HOSTILE.replace('\\', '')}`);
        assert.deepEqual(sent.fields, [['Edit1', HOSTILE], ['Memo1', `${HOSTILE}\r\n${HOSTILE}`],
            ['CheckBox1', HOSTILE], [HOSTILE, HOSTILE], ['ComboBox1', HOSTILE]]);
        assert.equal(s.dialogs[0]?.message, HOSTILE);
    })));
