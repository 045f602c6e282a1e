'use strict';
// Opens pages in headless Chromium for the browser tests: a browser with a throw-away profile, every
// page error and console error collected, dialogs, navigations and pop-ups recorded. Entry point of
// the browser-test library: the server and the page writer helpers are exported from here too.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { TIMEOUTS, withTimeout, waitUntil } = require('./timeouts');
const { PageServer, startServer, withServer } = require('./server');
const { testData, outputRoot, writePage } = require('./pages');

const CHROMIUM = '/usr/bin/chromium';
const CHROMIUM_FLAGS = [
    '--headless',
    '--no-sandbox',
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
];

function loadPlaywright() {
    return require('playwright-core');
}

const FAKE_CLOCK_START = Date.UTC(2030, 0, 1);

// An attribute selector with the id as a CSS string, so ids with quotes, spaces or line breaks work.
function byId(page, id) {
    const quoted = String(id).replace(/[\\"]/g, '\\$&').replace(/[\n\r\f]/g, (c) => `\\${c.charCodeAt(0).toString(16)} `);
    return page.locator(`[id="${quoted}"]`);
}

function toURL(target) {
    if (target instanceof URL) return target.href;
    if (/^[a-z][a-z0-9+.-]+:/i.test(target)) return target;
    return pathToFileURL(path.resolve(target)).href;
}

// One headless Chromium process with its own throw-away profile folder. Sessions opened in it are
// isolated from each other (own cookies, storage and clock), so a test file may share one.
class ChromiumHost {
    constructor(browser, profileDir) {
        this.browser = browser;
        this.profileDir = profileDir;
        this.closed = false;
    }

    static async launch() {
        const { chromium } = loadPlaywright();
        const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-chromium-'));
        try {
            // Playwright's own switches are left out so that the browser runs with our flags only;
            // the profile folder and the pipe Playwright talks through are the two it cannot do without.
            const browser = await chromium.launch({
                executablePath: CHROMIUM,
                headless: true,
                ignoreDefaultArgs: true,
                args: [...CHROMIUM_FLAGS, `--user-data-dir=${profileDir}`, '--remote-debugging-pipe'],
                timeout: TIMEOUTS.launch,
            });
            return new ChromiumHost(browser, profileDir);
        } catch (error) {
            fs.rmSync(profileDir, { recursive: true, force: true, maxRetries: 3 });
            throw error;
        }
    }

    async close() {
        if (this.closed) return;
        this.closed = true;
        try {
            await withTimeout(this.browser.close(), TIMEOUTS.close, 'closing the browser');
        } finally {
            fs.rmSync(this.profileDir, { recursive: true, force: true, maxRetries: 3 });
        }
    }
}

// One page under test and what it did: errors, dialogs, navigations and pop-up windows.
class BrowserSession {
    // Use BrowserSession.launch or withBrowser.
    constructor() {
        this.host = null;
        this.ownsHost = false;
        this.context = null;
        this.page = null;
        this.errors = [];
        this.dialogs = [];
        this.locations = [];
        this.popups = [];
        this.dialogAnswers = { confirm: true, prompt: null };
        this.closed = false;
    }

    // options.host: a ChromiumHost to open the session in; without it the session launches its own.
    static async launch(options = {}) {
        const session = new BrowserSession();
        try {
            await session.#start(options);
        } catch (error) {
            await session.close().catch(() => {});
            throw error;
        }
        return session;
    }

    async #start(options) {
        this.ownsHost = !options.host;
        this.host = options.host ?? await ChromiumHost.launch();
        this.context = await this.host.browser.newContext({
            viewport: options.viewport ?? { width: 1024, height: 768 },
        });
        this.context.setDefaultTimeout(TIMEOUTS.action);
        this.context.setDefaultNavigationTimeout(TIMEOUTS.navigation);
        this.context.on('page', (page) => this.#watch(page));
        this.page = await this.context.newPage();
        this.page.on('popup', (popup) => this.popups.push(popup));
        this.page.on('framenavigated', (frame) => {
            if (frame === this.page.mainFrame()) this.locations.push(frame.url());
        });
    }

    #watch(page) {
        const where = () => page.url();
        page.on('pageerror', (error) => {
            this.errors.push({ kind: 'pageerror', url: where(), text: error.stack || String(error) });
        });
        page.on('console', (message) => {
            if (message.type() !== 'error') return;
            const at = message.location();
            const place = at && at.url ? ` (${at.url}:${at.lineNumber})` : '';
            this.errors.push({ kind: 'console', url: where(), text: message.text() + place });
        });
        page.on('crash', () => {
            this.errors.push({ kind: 'crash', url: where(), text: 'the page crashed' });
        });
        page.on('dialog', async (dialog) => {
            this.dialogs.push({ type: dialog.type(), message: dialog.message(), defaultValue: dialog.defaultValue() });
            try {
                if (dialog.type() === 'confirm' && !this.dialogAnswers.confirm) await dialog.dismiss();
                else if (dialog.type() === 'prompt') {
                    if (this.dialogAnswers.prompt === null) await dialog.dismiss();
                    else await dialog.accept(this.dialogAnswers.prompt);
                } else await dialog.accept();
            } catch {
                // The page may already be gone; the dialog is recorded either way.
            }
        });
    }

    // Opens a file path or URL. With clock: true Playwright's fake clock is installed first and
    // paused at `time` (default 2030-01-01 00:00 UTC), so the page's timers only run when the test
    // moves the clock (session.clock.runFor(ms)).
    async open(target, { clock = false, time = FAKE_CLOCK_START, waitUntil = 'load' } = {}) {
        if (clock) {
            const start = new Date(time).getTime();
            await this.page.clock.install({ time: start - 1000 });
            await this.page.clock.pauseAt(start);
        }
        await this.page.goto(toURL(target), { waitUntil });
        return this.page;
    }

    get clock() {
        return this.page.clock;
    }

    // What confirm() returns (true = OK) and what prompt() gets typed in (null = Cancel).
    answerDialogs({ confirm = true, prompt = null } = {}) {
        this.dialogAnswers = { confirm, prompt };
    }

    element(id) {
        return byId(this.page, id);
    }

    async click(id) {
        await this.element(id).click();
    }

    async hover(id) {
        await this.element(id).hover();
    }

    // Moves the mouse to a corner so that a hovered element sees mouseout.
    async unhover() {
        await this.page.mouse.move(0, 0);
    }

    async style(id, property, pseudo = null) {
        return this.element(id).evaluate(
            (el, [prop, pseudoElement]) => getComputedStyle(el, pseudoElement).getPropertyValue(prop),
            [property, pseudo]);
    }

    async property(id, name) {
        return this.element(id).evaluate((el, key) => el[key], name);
    }

    async attribute(id, name) {
        return this.element(id).getAttribute(name);
    }

    async exists(id) {
        return this.page.evaluate((key) => document.getElementById(key) !== null, String(id));
    }

    async evaluate(fn, arg) {
        return this.page.evaluate(fn, arg);
    }

    location() {
        return this.page.url();
    }

    // Waits until the page shows a URL (string, RegExp or predicate on a URL object).
    async waitForLocation(match, timeout = TIMEOUTS.navigation) {
        await this.page.waitForURL(match, { timeout, waitUntil: 'commit' });
        return this.page.url();
    }

    async waitForDialog(count = 1, timeout = TIMEOUTS.action) {
        await waitUntil(() => this.dialogs.length >= count, timeout, `${count} dialog(s)`);
        return this.dialogs;
    }

    async waitForError(timeout = TIMEOUTS.action) {
        await waitUntil(() => this.errors.length > 0, timeout, 'a page error');
        return this.errors;
    }

    // Returns the errors seen so far and forgets them, for tests that expect a page to fail.
    async takeErrors() {
        await this.#flush();
        const errors = this.errors;
        this.errors = [];
        return errors;
    }

    async assertNoErrors() {
        await this.#flush();
        if (this.errors.length === 0) return;
        throw new Error(this.describeErrors());
    }

    describeErrors() {
        const lines = this.errors.map((e) => `  [${e.kind}] ${e.text}  at ${e.url}`);
        return `The page raised ${this.errors.length} error(s):\n${lines.join('\n')}`;
    }

    // A round trip to each open page, so that events it sent before are delivered.
    async #flush() {
        for (const page of [this.page, ...this.popups]) {
            if (!page || page.isClosed()) continue;
            await withTimeout(page.evaluate(() => 0), TIMEOUTS.action, 'flushing page events').catch(() => {});
        }
    }

    async close() {
        if (this.closed) return;
        this.closed = true;
        try {
            if (this.context) await withTimeout(this.context.close(), TIMEOUTS.close, 'closing the page');
        } finally {
            if (this.ownsHost && this.host) await this.host.close();
        }
    }
}

// Runs fn with a fresh session (in options.host if given); fails if the page raised any error;
// always closes.
async function withBrowser(fn, options = {}) {
    const session = await BrowserSession.launch(options);
    try {
        let result;
        try {
            result = await fn(session);
        } catch (error) {
            // A failed check is often the consequence of a script error: show both.
            if (session.errors.length > 0 && error instanceof Error) error.message += `\n${session.describeErrors()}`;
            throw error;
        }
        await session.assertNoErrors();
        return result;
    } finally {
        await session.close();
    }
}

module.exports = {
    CHROMIUM,
    CHROMIUM_FLAGS,
    TIMEOUTS,
    ChromiumHost,
    BrowserSession,
    withBrowser,
    PageServer,
    startServer,
    withServer,
    testData,
    outputRoot,
    writePage,
    toURL,
};
