'use strict';
// Combo boxes, list boxes and timers in pages exported by the program's own page export.

const test = require('node:test');
const assert = require('node:assert/strict');
const { ChromiumHost, withBrowser, writePage } = require('./lib/harness');

const LIMIT = { timeout: 60000 };
// The writer's hostile text.
const HOSTILE = 'q"u\'o<te>&amp; </textarea></script><!--<script>';

let host;
let lists;
let hostile;
test.before(async () => {
    host = await ChromiumHost.launch();
    lists = await writePage('lists');
    hostile = await writePage('hostile');
});
test.after(async () => {
    await host?.close();
});

const onPage = (fn) => withBrowser(fn, { host });
const value = (s, id) => s.property(id, 'value');

test('A combo box runs the actions of "Anything" and of the chosen value', LIMIT, () => onPage(async (s) => {
    await s.open(lists);
    assert.equal(await value(s, 'Colors'), 'Blue', 'the selected option is shown first');
    assert.deepEqual(await s.evaluate(() => [...document.getElementById('Colors').options].map((o) => o.value)),
        ['Red', 'Green', 'Blue']);

    // " Red" is offered as "Red" and still runs its own actions.
    await s.element('Colors').selectOption('Red');
    assert.equal(await value(s, 'AnyOut'), 'changed');
    assert.equal(await value(s, 'ChoiceOut'), 'red');

    await s.evaluate(() => { document.getElementById('AnyOut').value = ''; });
    await s.element('Colors').selectOption('Green');
    assert.equal(await value(s, 'AnyOut'), 'changed');
    assert.equal(await value(s, 'ChoiceOut'), 'green');

    // A value without actions runs only those of "Anything".
    await s.evaluate(() => { document.getElementById('AnyOut').value = ''; });
    await s.element('Colors').selectOption('Blue');
    assert.equal(await value(s, 'AnyOut'), 'changed');
    assert.equal(await value(s, 'ChoiceOut'), 'green');
}));

test('A combo box without a preselected value shows none, so that the first value is a choice too', LIMIT, () =>
    onPage(async (s) => {
        await s.open(lists);
        assert.equal(await s.property('Unset', 'selectedIndex'), -1);
        assert.equal(await value(s, 'Unset'), '');
        // The arrow key steps from no value to the first one, as a user chooses it.
        await s.element('Unset').press('ArrowDown');
        assert.equal(await value(s, 'Unset'), 'First');
        assert.equal(await value(s, 'ChoiceOut'), 'first');
        await s.element('Unset').press('ArrowDown');
        assert.equal(await value(s, 'ChoiceOut'), 'second');
    }));

test('A list box shows its selected value and runs its value and focus actions', LIMIT, () => onPage(async (s) => {
    await s.open(lists);
    assert.equal(await s.property('Sizes', 'size'), 2);
    assert.equal(await s.property('Sizes', 'selectedIndex'), 1);
    assert.equal(await s.style('Sizes', 'left'), '10px');
    assert.equal(await s.style('Sizes', 'height'), '80px');

    await s.element('Sizes').focus();
    assert.equal(await value(s, 'FocusOut'), 'focused');
    await s.element('Sizes').selectOption('S');
    assert.notEqual(await s.style('Sizes', 'background-color'), 'rgb(255, 0, 0)');
    await s.element('Sizes').selectOption('L');
    assert.equal(await s.style('Sizes', 'background-color'), 'rgb(255, 0, 0)');
    await s.element('AnyOut').focus();
    assert.equal(await value(s, 'FocusOut'), 'left');
}));

test('An enabled timer runs its iterations from the page load and then stops', LIMIT, () => onPage(async (s) => {
    await s.open(lists, { clock: true });
    const left = () => s.style('Mover', 'left');
    assert.equal(await left(), '100px');
    await s.clock.runFor(99);
    assert.equal(await left(), '100px');
    assert.equal(await value(s, 'IterOut'), '');
    await s.clock.runFor(1);
    assert.equal(await left(), '110px');
    assert.equal(await value(s, 'IterOut'), 'one');
    await s.clock.runFor(100);
    assert.equal(await left(), '120px');
    assert.equal(await value(s, 'IterOut'), 'one');
    await s.clock.runFor(100);
    assert.equal(await left(), '130px');
    assert.equal(await value(s, 'IterOut'), 'three');
    await s.clock.runFor(5000);
    assert.equal(await left(), '130px');
}));

test('A timer with a delay of 0 or less ticks once per millisecond', LIMIT, () => onPage(async (s) => {
    await s.open(lists, { clock: true });
    const left = () => s.style('Creeper', 'left');
    await s.clock.runFor(50);
    assert.equal(await left(), '100px', 'a disabled timer waits for its start');
    assert.equal(await s.evaluate(() => Number(window.Laterdelay)), 1);

    await s.click('StartLater');
    await s.clock.runFor(2);
    assert.equal(await left(), '102px');
    await s.clock.runFor(100);
    assert.equal(await left(), '105px', 'five iterations, then it stops');

    // A Delay action that sets -1 takes effect at the next start, still 1 ms per tick.
    await s.click('NegativeLater');
    assert.equal(await s.evaluate(() => Number(window.Laterdelay)), -1);
    await s.click('StartLater');
    await s.clock.runFor(3);
    assert.equal(await left(), '108px');
    await s.clock.runFor(100);
    assert.equal(await left(), '110px');
}));

test('Hostile text in every text property is shown literally and breaks nothing', LIMIT, () => onPage(async (s) => {
    await s.open(hostile, { clock: true });
    assert.equal(await s.evaluate(() => document.title), HOSTILE);
    for (const id of ['Hostile', 'HostileList']) {
        const options = await s.evaluate((key) => [...document.getElementById(key).options]
            .map((o) => [o.value, o.text]), id);
        assert.deepEqual(options, [['plain', 'plain'], [HOSTILE, HOSTILE]], id);
        assert.equal(await s.property(id, 'selectedIndex'), 0);
        await s.element(id).selectOption({ index: 1 });
        assert.equal(await value(s, 'Out'), id + HOSTILE);
    }
    // A delay that is no number ticks every second; the stored iterations stay.
    assert.equal(await s.evaluate(() => Number(window.HostileTimerdelay)), 1000);
    await s.clock.runFor(1999);
    assert.equal(await value(s, 'Out'), 'HostileList' + HOSTILE);
    await s.clock.runFor(1);
    assert.equal(await value(s, 'Out'), 'tick ' + HOSTILE);
    assert.equal(await s.evaluate(() => document.querySelectorAll('select, option').length), 6);
}));
