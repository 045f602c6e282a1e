'use strict';
// Text components and Text actions exported with the program's rich-text services: fonts, styles,
// pictures and links as the design surface shows them, boxes and line wrapping as on the design
// surface, a Text action filling its target, and hostile texts that stay inert.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { ChromiumHost, withBrowser, writePage } = require('./lib/harness');

const LIMIT = { timeout: 60000 };

let host;
let texts;
let hostile;
let edited;
let table;
test.before(async () => {
    host = await ChromiumHost.launch();
    texts = await writePage('texts');
    hostile = await writePage('hostile');
    edited = await writePage('edited');
    table = await writePage('table');
});
test.after(async () => {
    await host?.close();
});

function layoutOf(page) {
    return JSON.parse(fs.readFileSync(`${page}.layout.json`, 'utf8'));
}

test('Fonts, styles, alignment, pictures and links come out as written', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(texts);
        const found = await s.evaluate(() => {
            const style = (el, p) => getComputedStyle(el).getPropertyValue(p);
            const text2 = document.getElementById('Text2');
            const spans = [...text2.querySelectorAll('span')];
            const bold = spans.find((el) => el.textContent === 'bold red');
            const centred = [...text2.querySelectorAll('p')].find((p) => p.textContent === 'Centred');
            return {
                name: document.querySelector('#Text1 span').textContent,
                size: style(document.querySelector('#Text1 span'), 'font-size'),
                boldColour: style(bold, 'color'),
                boldWeight: style(bold, 'font-weight'),
                centred: style(centred, 'text-align'),
                pictures: [...text2.querySelectorAll('img')].map((img) =>
                    [img.getAttribute('src'), img.complete && img.naturalWidth > 0, img.offsetWidth, img.offsetHeight]),
                links: [...text2.querySelectorAll('a')].map((a) =>
                    [a.textContent, a.getAttributeNames().sort().join(' '), a.getAttribute('href'), a.getAttribute('target')]),
            };
        });
        assert.equal(found.name, 'Text1');
        assert.equal(found.size, '13.3333px', 'Arial 10 at 96 dpi');
        assert.equal(found.boldColour, 'rgb(255, 0, 0)');
        assert.equal(found.boldWeight, '700');
        assert.equal(found.centred, 'center');
        assert.deepEqual(found.pictures, [
            ['images/imgText1.png', true, 24, 16],
            ['images/imgText1.jpg', true, 20, 12],
        ]);
        assert.deepEqual(found.links, [
            ['new window', 'class href target', 'second.html', '_blank'],
            ['same window', 'class href target', 'second.html#same', '_self'],
            ['lone', 'class href', 'second.html#lone', null],
            ['', 'href target', 'second.html#picture', '_self'],
        ]);
        await s.assertNoErrors();
    }, { host }));

test('Each box equals the component\'s bounds and a long paragraph wraps as on the design surface', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(texts);
        const layout = layoutOf(texts);
        const boxes = await s.evaluate((names) => Object.fromEntries(names.map((name) => {
            const r = document.getElementById(name).getBoundingClientRect();
            return [name, [r.left + scrollX, r.top + scrollY, r.width, r.height].map(Math.round)];
        })), Object.keys(layout.boxes));
        assert.deepEqual(boxes, layout.boxes);

        // The design surface leaves room at every line's end, so a glyph's other width moves no word.
        assert.ok(layout.Text4.slack >= 4, `room at the line ends: ${layout.Text4.slack}`);
        const lines = await s.evaluate(() => {
            const range = document.createRange();
            range.selectNodeContents(document.querySelector('#Text4 p'));
            return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
        });
        assert.ok(layout.Text4.lines > 3);
        assert.equal(lines, layout.Text4.lines);
        await s.assertNoErrors();
    }, { host }));

test('A click\'s Text action fills its target with styled HTML', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(texts);
        assert.equal(await s.evaluate(() => document.getElementById('Text3').textContent.trim()), 'Text3');
        await s.click('Text1');
        const filled = await s.evaluate(() => {
            const span = document.querySelector('#Text3 span');
            const p = document.querySelector('#Text3 p');
            return [span.textContent, getComputedStyle(span).color, getComputedStyle(span).fontWeight,
                getComputedStyle(span).fontSize, getComputedStyle(p).textAlign];
        });
        assert.deepEqual(filled, ['Fresh text', 'rgb(255, 0, 0)', '700', '16px', 'center']);
        await s.assertNoErrors();
    }, { host }));

test('Hostile texts stay inert', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(hostile);
        await s.click('Text1');
        const found = await s.evaluate(() => ({
            scripts: document.scripts.length,
            styles: document.querySelectorAll('style').length,
            bold: document.querySelectorAll('b').length,
            text: document.getElementById('Text2').textContent,
            targets: [...document.querySelectorAll('a')].map((a) => a.getAttribute('target')),
            clicks: [...document.querySelectorAll('a')].filter((a) => a.hasAttribute('onclick')).length,
        }));
        assert.equal(found.scripts, 1, 'only the page\'s own script');
        assert.equal(found.styles, 1, 'only the page\'s own style sheet');
        assert.equal(found.bold, 0);
        assert.ok(found.text.includes('</script><script>alert(1)</script>'), found.text);
        assert.deepEqual(found.targets, ['_blank', '_self', '_self', '_blank', '_self', '_self']);
        assert.equal(found.clicks, 0);
        assert.deepEqual(s.dialogs, []);
        await s.assertNoErrors();
    }, { host }));

test('A text formatted through the editor window shows its formats, link and picture', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(edited);
        const found = await s.evaluate(() => {
            const style = (el, p) => getComputedStyle(el).getPropertyValue(p);
            const text = document.getElementById('Text1');
            const spans = [...text.querySelectorAll('span')];
            const span = (words) => spans.find((el) => el.textContent === words);
            const centred = [...text.querySelectorAll('p')].find((p) => p.textContent === 'Centred paragraph');
            const link = [...text.querySelectorAll('a')].find((a) => a.textContent === 'a link');
            const img = text.querySelector('img');
            return {
                bold: style(span('Bold'), 'font-weight'),
                plain: style(span(' and '), 'font-weight'),
                red: style(span('red'), 'color'),
                black: style(span(' and '), 'color'),
                overline: style(span('words'), 'text-decoration-line'),
                caps: style(span('Go to '), 'text-transform'),
                centred: centred && style(centred, 'text-align'),
                first: style(text.querySelector('p'), 'text-align'),
                link: link && [link.getAttribute('href'), link.getAttribute('target')],
                picture: img && [img.getAttribute('src'), img.complete && img.naturalWidth > 0, img.offsetWidth,
                    img.offsetHeight],
            };
        });
        assert.equal(found.bold, '700');
        assert.equal(found.plain, '400');
        assert.equal(found.red, 'rgb(255, 0, 0)');
        assert.equal(found.black, 'rgb(0, 0, 0)');
        assert.equal(found.centred, 'center');
        assert.equal(found.first, 'left');
        assert.deepEqual(found.link, ['second.html', '_blank']);
        assert.equal(found.overline, 'overline');
        assert.equal(found.caps, 'uppercase');
        assert.deepEqual(found.picture, ['images/imgText1.png', true, 12, 8]);
        await s.assertNoErrors();
    }, { host }));

test('A table from the size grid has rows of three equal cells at least 23 px high', LIMIT, () =>
    withBrowser(async (s) => {
        await s.open(table);
        const rows = await s.evaluate(() => [...document.querySelectorAll('#Text1 tr')].map((tr) =>
            [...tr.querySelectorAll('td')].map((td) => {
                const box = td.getBoundingClientRect();
                return [td.textContent.trim(), box.width, box.height];
            })));
        assert.equal(rows.length, 2);
        for (const row of rows) {
            assert.equal(row.length, 3);
            for (const [, width, height] of row) {
                assert.ok(Math.abs(width - row[0][1]) < 1, `equal widths: ${JSON.stringify(row)}`);
                assert.ok(height >= 23, `height ${height}`);
            }
        }
        assert.deepEqual(rows.flat().map(([text]) => text), ['w0', 'w1', 'w2', 'w3', 'w4', 'w5']);
        await s.assertNoErrors();
    }, { host }));
