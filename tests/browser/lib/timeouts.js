'use strict';
// Bounded waits shared by the browser-test helpers.

// Every wait is bounded so that a broken page fails its test instead of hanging the run. The bounds
// are generous because CI may run several Chromium processes on two cores beside the unit tests: a
// page that works answers in milliseconds, so only a hang comes near them.
const TIMEOUTS = Object.freeze({
    launch: 60000,
    navigation: 30000,
    action: 15000,
    close: 10000,
    writer: 60000,
});

// Races a promise against a timer; the timer never keeps the process alive.
function withTimeout(promise, ms, what) {
    let timer;
    const expired = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what} did not finish within ${ms} ms`)), ms);
        timer.unref();
    });
    return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

// Polls a condition every 20 ms until it holds or the time runs out.
async function waitUntil(condition, timeout, what) {
    const end = Date.now() + timeout;
    while (!condition()) {
        if (Date.now() > end) throw new Error(`Waited ${timeout} ms for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

module.exports = { TIMEOUTS, withTimeout, waitUntil };
