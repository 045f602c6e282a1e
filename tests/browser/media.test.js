'use strict';
// Pictures, a Flash movie and an inline frame exported by the program's own page export, with the
// library files copied beside the page as the export does; every test also fails on a page error.

const test = require('node:test');
const assert = require('node:assert/strict');
const { ChromiumHost, withBrowser, writePage, TIMEOUTS } = require('./lib/harness');

const LIMIT = { timeout: 60000 };

let host;
let page;
test.before(async () => {
    host = await ChromiumHost.launch();
    page = await writePage('media');
});
test.after(async () => {
    await host?.close();
});

function onPage(fn) {
    return withBrowser(async (s) => {
        await s.open(page);
        await fn(s);
    }, { host });
}

// The picture an img element shows once it has loaded: its file's size, or 'failed'.
async function shown(s, id) {
    return s.element(id).evaluate((img) => new Promise((resolve) => {
        const report = () => resolve(img.naturalWidth > 0 ? `${img.naturalWidth}x${img.naturalHeight}` : 'failed');
        if (img.complete) report();
        else {
            img.addEventListener('load', report, { once: true });
            img.addEventListener('error', report, { once: true });
        }
    }));
}

// Polls an asynchronous condition until it gives a truthy value, which it returns.
async function poll(condition, timeout, what) {
    const end = Date.now() + timeout;
    for (;;) {
        const value = await condition();
        if (value) return value;
        if (Date.now() > end) throw new Error(`Waited ${timeout} ms for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

async function waitForPicture(s, id, file, size) {
    await poll(async () => (await s.property(id, 'src')).endsWith(file), TIMEOUTS.action, `${id} showing ${file}`);
    assert.equal(await shown(s, id), size);
}

test('The roll-over picture replaces the picture while the mouse is over it and goes back after', LIMIT, () =>
    onPage(async (s) => {
        assert.equal(await s.attribute('Photo', 'src'), 'images/photo.png');
        assert.equal(await shown(s, 'Photo'), '40x30');
        await s.hover('Photo');
        await waitForPicture(s, 'Photo', '/images/over.png', '20x10');
        // The element keeps its place and size while it shows the other picture.
        const box = await s.element('Photo').boundingBox();
        assert.deepEqual([box.x, box.y, box.width, box.height], [10, 10, 40, 30]);
        await s.unhover();
        await waitForPicture(s, 'Photo', '/images/photo.png', '40x30');
        await s.hover('Photo');
        await waitForPicture(s, 'Photo', '/images/over.png', '20x10');
    }));

test('A picture whose file name holds quotes and URL characters loads', LIMIT, () =>
    onPage(async (s) => {
        assert.equal(await s.attribute('Quoted', 'src'), 'images/it%27s%20%22quoted%22%20%281%29%20%232%3F&.png');
        assert.equal(await shown(s, 'Quoted'), '16x8');
        assert.equal(await s.style('Quoted', 'border-top-style'), 'solid');
        // 16 x 8 inside a 2-pixel border.
        const box = await s.element('Quoted').boundingBox();
        assert.deepEqual([box.x, box.y, box.width, box.height], [100, 10, 16, 8]);
        assert.equal(await s.evaluate(() => document.querySelectorAll('img').length), 2);
    }));

test('The inline frame loads the local page at its address, "&" read as written', LIMIT, () =>
    onPage(async (s) => {
        const frame = await poll(() => s.page.frames().find((f) => /\/inner\.html/.test(f.url())), TIMEOUTS.action,
            'the inner page in the frame');
        assert.equal(new URL(frame.url()).search, '?a=1&b=2&amp;c=3');
        assert.equal(await frame.locator('#Marker').textContent(), 'inside the frame');
        assert.equal(await s.attribute('Frame', 'frameborder'), '0');
        const box = await s.element('Frame').boundingBox();
        assert.deepEqual([box.x, box.y, box.width, box.height], [10, 100, 300, 120]);
    }));

test('The Flash movie is an object element with its attributes and parameters', LIMIT, () =>
    onPage(async (s) => {
        const movie = await s.element('Movie').evaluate((el) => ({
            tag: el.tagName,
            className: el.className,
            data: el.getAttribute('data'),
            type: el.getAttribute('type'),
            width: el.getAttribute('width'),
            height: el.getAttribute('height'),
            params: [...el.querySelectorAll('param')].map((p) => `${p.name}=${p.value}`),
        }));
        assert.deepEqual(movie, {
            tag: 'OBJECT',
            className: 'ClMovie',
            data: 'flash/intro.swf',
            type: 'application/x-shockwave-flash',
            width: '160px',
            height: '120px',
            params: ['movie=flash/intro.swf', 'bgcolor=#336699', 'quality=low'],
        });
        assert.equal(await s.style('Movie', 'position'), 'absolute');
        assert.equal(await s.style('Movie', 'left'), '350px');
    }));
