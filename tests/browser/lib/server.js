'use strict';
// A loopback HTTP server for the browser tests: serves one folder read-only and records what
// forms send to the submission path, so a test can check the fields a page posted.

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { TIMEOUTS, withTimeout, waitUntil } = require('./timeouts');

const TYPES = {
    '.html': 'text/html',
    '.htm': 'text/html',
    '.css': 'text/css',
    '.js': 'text/javascript',
    '.json': 'application/json',
    '.txt': 'text/plain',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.jpg': 'image/jpeg',
    '.jpeg': 'image/jpeg',
    '.gif': 'image/gif',
    '.webp': 'image/webp',
    '.bmp': 'image/bmp',
    '.ico': 'image/x-icon',
    '.swf': 'application/x-shockwave-flash',
    '.mp3': 'audio/mpeg',
    '.wav': 'audio/wav',
    '.mp4': 'video/mp4',
};
const TEXT_TYPES = new Set(['text/html', 'text/css', 'text/javascript', 'text/plain', 'application/json', 'image/svg+xml']);
const MAX_BODY = 1 << 20;
const RECEIVED_PAGE = '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Received</title></head>'
    + '<body><p id="received">Received</p></body></html>';

// Field pairs in the order sent; URLSearchParams decodes percent escapes as UTF-8, as the pages are.
function pairs(text) {
    return [...new URLSearchParams(text)];
}

class PageServer {
    // root: folder to serve; charset: false leaves the charset out of text Content-Types so that
    // the page's own declaration decides; submitPath: requests below it are recorded, not served.
    constructor({ root, charset = true, submitPath = '/submit' }) {
        this.root = path.resolve(root);
        this.charset = charset;
        this.submitPath = submitPath;
        this.submissions = [];
        this.requests = [];
        this.server = http.createServer((req, res) => this.#handle(req, res));
        this.port = 0;
    }

    async start() {
        await new Promise((resolve, reject) => {
            this.server.once('error', reject);
            this.server.listen(0, '127.0.0.1', () => {
                this.server.off('error', reject);
                resolve();
            });
        });
        this.port = this.server.address().port;
        return this;
    }

    get origin() {
        return `http://127.0.0.1:${this.port}`;
    }

    // URL of a file below the root, each path segment percent-encoded.
    url(relativePath = '') {
        const segments = relativePath.split(/[\\/]/).filter(Boolean).map(encodeURIComponent);
        return `${this.origin}/${segments.join('/')}`;
    }

    get submitURL() {
        return this.origin + this.submitPath;
    }

    async waitForSubmission(count = 1, timeout = TIMEOUTS.action) {
        await waitUntil(() => this.submissions.length >= count, timeout, `${count} form submission(s)`);
        return this.submissions[count - 1];
    }

    #handle(req, res) {
        const url = new URL(req.url, this.origin);
        this.requests.push({ method: req.method, path: url.pathname });
        if (url.pathname === this.submitPath || url.pathname.startsWith(this.submitPath + '/')) {
            this.#record(req, res, url);
        } else if (req.method === 'GET' || req.method === 'HEAD') {
            this.#serve(req, res, url);
        } else {
            this.#reply(res, 405, 'text/plain', 'Method not allowed');
        }
    }

    #record(req, res, url) {
        const chunks = [];
        let size = 0;
        req.on('data', (chunk) => {
            size += chunk.length;
            if (size > MAX_BODY) {
                this.#reply(res, 413, 'text/plain', 'Too large');
                req.destroy();
                return;
            }
            chunks.push(chunk);
        });
        req.on('end', () => {
            const body = Buffer.concat(chunks);
            const contentType = req.headers['content-type'] || '';
            const fields = req.method === 'GET' ? pairs(url.search)
                : contentType.startsWith('application/x-www-form-urlencoded') ? pairs(body.toString('latin1')) : [];
            this.submissions.push({
                method: req.method,
                path: url.pathname,
                query: pairs(url.search),
                contentType,
                body,
                fields,
                field(name) {
                    const found = fields.find(([key]) => key === name);
                    return found ? found[1] : undefined;
                },
            });
            this.#reply(res, 200, 'text/html; charset=utf-8', RECEIVED_PAGE);
        });
    }

    #serve(req, res, url) {
        let relative;
        try {
            relative = decodeURIComponent(url.pathname);
        } catch {
            this.#reply(res, 400, 'text/plain', 'Bad path');
            return;
        }
        const file = path.resolve(this.root, '.' + relative);
        if (relative.includes('\0') || (file !== this.root && !file.startsWith(this.root + path.sep))) {
            this.#reply(res, 403, 'text/plain', 'Outside the served folder');
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                // The browser asks for a favicon on its own; that is no fault of the page.
                if (url.pathname === '/favicon.ico') this.#reply(res, 204, 'image/x-icon', null);
                else this.#reply(res, 404, 'text/plain', 'Not found');
                return;
            }
            let type = TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
            if (this.charset && TEXT_TYPES.has(type)) type += '; charset=utf-8';
            this.#reply(res, 200, type, req.method === 'HEAD' ? null : data, data.length);
        });
    }

    #reply(res, status, type, body, length) {
        if (res.headersSent) return;
        res.writeHead(status, {
            'Content-Type': type,
            'Content-Length': length ?? Buffer.byteLength(body ?? ''),
            'Cache-Control': 'no-store',
        });
        res.end(body ?? undefined);
    }

    async close() {
        this.server.closeAllConnections();
        await withTimeout(new Promise((resolve) => this.server.close(() => resolve())), TIMEOUTS.close, 'closing the page server');
    }
}

async function startServer(options) {
    return new PageServer(options).start();
}

// Runs fn with a started server and always closes it.
async function withServer(options, fn) {
    const server = await startServer(options);
    try {
        return await fn(server);
    } finally {
        await server.close();
    }
}

module.exports = { PageServer, startServer, withServer };
