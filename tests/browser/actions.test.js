'use strict';
// Every action kind on pages of real controls exported by the program's page export: each trigger's
// event is fired, the computed result is read, and the page must raise no error (withBrowser checks
// that). The rich-text kind, still to come, is a stand-in of the writer that writes the same element.

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { ChromiumHost, withBrowser, withServer, writePage, TIMEOUTS } = require('./lib/harness');
const { waitUntil } = require('./lib/timeouts');

const LIMIT = { timeout: 60000 };
// The hostile text of the writer, with its CR LF as the script string holds it.
const HOSTILE = 'Say "hi" & \'bye\' \\ </script><!-- <b>x</b>\nLéa € 中 %1 $&';
const HOSTILE_FILE = 'it\'s "odd" <!-- #1 (x) 100% é?.png';

let host;
let kinds;
let hostile;
test.before(async () => {
    host = await ChromiumHost.launch();
    kinds = await writePage('kinds');
    hostile = await writePage('hostile');
});
test.after(async () => {
    await host?.close();
});

const next = (page) => path.join(path.dirname(page), 'next.html');

function onPage(fn, options = {}) {
    return withBrowser(fn, { host, ...options });
}

async function dialogAfterClick(s, id) {
    const count = s.dialogs.length;
    await s.click(id);
    await s.waitForDialog(count + 1);
    return s.dialogs[count].message;
}

// The URL the browser makes of a text, resolved against the current page.
function resolved(s, text) {
    return s.evaluate((t) => new URL(t, location.href).href, text);
}

async function imageSize(s, url) {
    return s.evaluate((u) => new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
        image.onerror = () => resolve('failed');
        image.src = u;
    }), url);
}

test('the page load event and BackColor on a component and on the page', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    assert.equal(await s.style('Note1', 'background-color'), 'rgb(255, 255, 0)');
    await s.click('DoBackColor');
    assert.equal(await s.style('Box1', 'background-color'), 'rgb(255, 0, 0)');
    await s.click('DoPageColor');
    assert.equal(await s.style('WebPage', 'background-color'), 'rgb(0, 255, 0)');
}));

test('BackImage uses the encoded library address, or none', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    await s.click('DoBackImage');
    const image = await s.style('WebPage', 'background-image');
    const url = /^url\("(.*)"\)$/.exec(image)?.[1];
    assert.ok(url?.endsWith('/images/pic%20one%20%281%29.png'), image);
    assert.equal(await imageSize(s, url), '3x2');
    await s.click('DoBackImageNone');
    assert.equal(await s.style('WebPage', 'background-image'), 'none');
}));

test('Border sets the border, and the style "default" gives back the own rule', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    await s.click('DoBorder');
    assert.equal(await s.style('Box1', 'border-top-style'), 'dotted');
    assert.equal(await s.style('Box1', 'border-left-width'), '3px');
    assert.equal(await s.style('Box1', 'border-bottom-color'), 'rgb(0, 0, 255)');
    await s.click('DoBorderDefault');
    assert.equal(await s.style('Box1', 'border-top-style'), 'solid');
    assert.equal(await s.style('Box1', 'border-left-width'), '1px');
    assert.equal(await s.style('Box1', 'border-bottom-color'), 'rgb(1, 2, 3)');
    assert.equal(await s.evaluate(() => document.getElementById('Box1').style.border), '');
}));

test('Caption sets the value of a button, an edit and a memo', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    await s.click('DoCaption');
    assert.equal(await s.property('Edit1', 'value'), 'new text');
    assert.equal(await s.property('Button1', 'value'), 'Pressed');
    assert.equal(await s.property('Memo1', 'value'), 'first\nsecond');
}));

test('Checked sets, clears and switches the checked state', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    await s.click('DoCheck');
    assert.equal(await s.property('CheckBox1', 'checked'), true);
    await s.click('DoUncheck');
    assert.equal(await s.property('CheckBox1', 'checked'), false);
    await s.element('DoSwitchCheck').dblclick();
    assert.equal(await s.property('RadioButton1', 'checked'), true);
    await s.element('DoSwitchCheck').dblclick();
    assert.equal(await s.property('RadioButton1', 'checked'), false);
}));

test('Enabled starts and stops a timer and Delay changes its next delay', LIMIT, () => onPage(async (s) => {
    await s.open(kinds, { clock: true });
    const left = () => s.style('TimerBox', 'left');
    assert.equal(await left(), '100px');
    await s.click('DoTimerStart');
    await s.clock.runFor(999);
    assert.equal(await left(), '100px');
    await s.clock.runFor(1);
    assert.equal(await left(), '110px');
    await s.click('DoTimerStop');
    await s.clock.runFor(5000);
    assert.equal(await left(), '110px');

    await s.click('DoTimerFast');
    await s.click('DoTimerStart');
    await s.clock.runFor(249);
    assert.equal(await left(), '110px');
    await s.clock.runFor(1);
    assert.equal(await left(), '120px');
    await s.clock.runFor(250);
    assert.equal(await left(), '130px');
    await s.clock.runFor(2000);
    assert.equal(await left(), '130px');

    // A Delay action never edited writes 0, and the statements after it still run.
    assert.equal(await dialogAfterClick(s, 'DoDelayFresh'), 'after delay');
    assert.equal(await s.evaluate(() => Number(window.Timer2delay)), 0);
}));

test('Font sets family, colour, size, style and weight', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    await s.click('DoFont');
    assert.match(await s.style('Note1', 'font-family'), /Courier New/);
    assert.equal(await s.style('Note1', 'color'), 'rgb(128, 0, 0)');
    assert.equal(await s.evaluate(() => document.getElementById('Note1').style.fontSize), '14pt');
    assert.equal(await s.style('Note1', 'font-style'), 'italic');
    assert.equal(await s.style('Note1', 'font-weight'), '700');
}));

test('GoTo goes to the address in the same window or in a new one', LIMIT, async () => {
    await onPage(async (s) => {
        await s.open(kinds);
        await s.click('DoGoTo');
        await s.waitForLocation(/next\.html\?from=goto$/);
        assert.equal(await s.property('arrived', 'textContent'), 'Arrived');
    });
    await onPage(async (s) => {
        await s.open(kinds);
        await s.click('DoGoToBlank');
        await waitUntil(() => s.popups.length === 1, TIMEOUTS.action, 'the new window');
        await s.popups[0].waitForURL(/next\.html\?from=blank$/);
        assert.match(s.location(), /page\.html$/);
    });
});

test('HistoryBack and HistoryForward move through the history', LIMIT, () => onPage(async (s) => {
    await s.open(next(kinds));
    await s.open(kinds);
    await s.click('DoBack');
    await s.waitForLocation(/next\.html$/);

    await s.page.goForward();
    await s.open(next(kinds));
    await s.page.goBack();
    assert.match(s.location(), /page\.html$/);
    await s.click('DoForward');
    await s.waitForLocation(/next\.html$/);
}));

test('Image shows a library image, and writes nothing without one', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    assert.equal(await dialogAfterClick(s, 'DoImageNone'), 'image skipped');
    assert.match(await s.property('Image1', 'src'), /\/images\/first\.png$/);
    await s.click('DoImage');
    assert.match(await s.property('Image1', 'src'), /\/images\/pic%20one%20%281%29\.png$/);
    await s.page.waitForFunction(() => document.getElementById('Image1').complete);
    assert.equal(await s.property('Image1', 'naturalWidth'), 3);
}));

test('Location loads another address into the inline frame', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    await s.click('DoLocation');
    assert.match(await s.property('iFrame1', 'src'), /next\.html\?from=frame$/);
    await waitUntil(() => s.page.frames().some((f) => /next\.html\?from=frame$/.test(f.url())), TIMEOUTS.navigation,
        'the frame to load');
    const frame = s.page.frames().find((f) => /next\.html\?from=frame$/.test(f.url()));
    await frame.waitForSelector('#arrived');
}));

test('Message shows its text', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    assert.equal(await dialogAfterClick(s, 'DoMessage'), 'Hello, "World"');
}));

test('Position sets fixed values and moves by deltas within the bounds', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    const box = async () => Promise.all(['left', 'top', 'width', 'height'].map((p) => s.style('MoveBox', p)));
    assert.deepEqual(await box(), ['300px', '200px', '100px', '24px']);
    await s.click('DoMoveFixed');
    assert.deepEqual(await box(), ['400px', '40px', '50px', '20px']);
    await s.click('DoMoveDelta');
    assert.deepEqual(await box(), ['350px', '0px', '55px', '10px']);
    await s.click('DoMoveDelta');
    assert.deepEqual(await box(), ['350px', '0px', '60px', '10px']);
}));

test('Reset puts the form\'s fields back', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    await s.element('Edit2').fill('typed');
    await s.click('DoReset');
    assert.equal(await s.property('Edit2', 'value'), 'field value');
}));

test('Submit sends the form with its fields', LIMIT, () => withServer({ root: path.dirname(kinds) }, (server) =>
    onPage(async (s) => {
        await s.open(server.url('page.html'));
        await s.element('Edit2').fill('sent välue');
        await s.click('DoSubmit');
        const sent = await server.waitForSubmission(1);
        assert.equal(sent.path, '/submit/form1');
        assert.deepEqual(sent.fields, [['Edit2', 'sent välue']]);
        await s.waitForLocation((u) => u.pathname === '/submit/form1');
    })));

test('Text replaces the content with the rich text\'s HTML', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    await s.click('DoText');
    assert.deepEqual(await s.evaluate(() => [...document.querySelectorAll('#Text1 p')].map((p) => p.textContent)),
        ['Fresh text', 'second line']);
}));

test('TextAlign aligns the text when the mouse enters the trigger', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    assert.equal(await s.style('Edit1', 'text-align'), 'left');
    await s.hover('DoAlign');
    assert.equal(await s.style('Edit1', 'text-align'), 'center');
}));

test('Visibility hides, shows and switches', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    const visibility = () => s.style('Box1', 'visibility');
    await s.click('DoHide');
    assert.equal(await visibility(), 'hidden');
    await s.click('DoShow');
    assert.equal(await visibility(), 'visible');
    await s.click('DoToggle');
    assert.equal(await visibility(), 'hidden');
    await s.click('DoToggle');
    assert.equal(await visibility(), 'visible');
}));

test('an action whose target is gone is left out and the event goes on', LIMIT, () => onPage(async (s) => {
    await s.open(kinds);
    assert.equal(await dialogAfterClick(s, 'DoMissing'), 'still runs');
    assert.equal(await s.evaluate(() => document.getElementById('WebPage').innerHTML.includes('lost')), false);
}));

test('hostile text in every slot is shown literally and breaks nothing', LIMIT, () => onPage(async (s) => {
    await s.open(hostile);
    assert.equal(await dialogAfterClick(s, 'DoAll'), HOSTILE);
    assert.equal(await s.property('Memo1', 'value'), HOSTILE);
    assert.deepEqual(await s.evaluate(() => [...document.querySelectorAll('#Text1 p')].map((p) => p.textContent)),
        HOSTILE.split('\n'));
    assert.equal(await s.attribute('iFrame1', 'src'), `next.html?q=${HOSTILE}`);

    await s.page.waitForFunction(() => document.getElementById('Image1').complete);
    assert.equal(await s.property('Image1', 'naturalWidth'), 3);
    const src = await s.property('Image1', 'src');
    assert.equal(decodeURIComponent(src.slice(src.lastIndexOf('/') + 1)), HOSTILE_FILE);
    const background = /^url\("(.*)"\)$/.exec(await s.style('WebPage', 'background-image'))?.[1];
    assert.equal(background, src);
    assert.equal(await imageSize(s, background), '3x2');

    // Values that are no valid CSS are refused by the browser; the page's own rules stay.
    assert.equal(await s.style('Box1', 'border-top-style'), 'solid');
    assert.equal(await s.style('Box1', 'visibility'), 'visible');
    assert.equal(await s.style('Box1', 'background-color'), 'rgb(255, 255, 255)');
}));

test('hostile addresses are followed literally', LIMIT, async () => {
    await onPage(async (s) => {
        await s.open(hostile);
        const expected = await resolved(s, `next.html?q=${HOSTILE}`);
        await s.click('DoGo');
        assert.equal(await s.waitForLocation((u) => u.pathname.endsWith('/next.html')), expected);
    });
    await onPage(async (s) => {
        await s.open(hostile);
        const expected = await resolved(s, `next.html?q=${HOSTILE}`);
        await s.click('DoGoBlank');
        await waitUntil(() => s.popups.length === 1, TIMEOUTS.action, 'the new window');
        await s.popups[0].waitForURL((u) => u.pathname.endsWith('/next.html'));
        assert.equal(s.popups[0].url(), expected);
    });
});
