// Drives the browser build in headless Chromium: starts the local server and the browser, and reads
// and taps the game through the page's test-only bridge (?test). Shared by the browser tests, the
// budget measurements and the screenshots.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve.js');

const SITE = process.env.TARROWBY_WEB_SITE || path.resolve(__dirname, '../../build/web/site');
const CHROMIUM = process.env.TARROWBY_CHROMIUM || '/usr/bin/chromium';

/// Starts the server on a free port of 127.0.0.1 and a headless Chromium with a profile of its own.
async function start(options = {}) {
  if (!fs.existsSync(path.join(SITE, 'tarrowby.wasm')))
    throw new Error(SITE + ' has no build: run scripts/web.sh --build-only first');
  const server = await serve(SITE, 0);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarrowby-chromium-'));
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required', '--no-first-run', '--no-default-browser-check',
  ];
  // Chromium's sandbox cannot start as root (CI runs as root); anyone else keeps it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, userDataDir: profile, args,
    protocolTimeout: 600000,
  });
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  return {
    browser, base,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

/// A phone-sized page with touch, its console collected.
async function phonePage(browser, width = 1280, height = 720) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.text()));
  page.on('pageerror', (e) => page.consoleLines.push('pageerror: ' + e.message));
  // A slow phone or a busy CI machine, on demand: the page's main thread runs N times slower.
  const slow = Number(process.env.TARROWBY_WEB_CPU_SLOWDOWN || 1);
  if (slow > 1) await page.emulateCPUThrottling(slow);
  return page;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// The game's state dump, or null before the game runs.
async function dump(page) {
  return page.evaluate(() => (window.tarrowbyTest && window.Module && window.Module.calledRun)
    ? window.tarrowbyTest.dump() : null);
}

/// The number of frames the game has run, or null before it runs.
async function frameCount(page) {
  return page.evaluate(() => (window.tarrowbyTest && window.Module && window.Module.calledRun)
    ? window.tarrowbyTest.frameCount() : null);
}

/// Waits until `check()` holds (it may return a promise), for at most `frames` of the game's frames
/// after the first check (the game's own progress, not the clock, sets the limit). A game that makes
/// no frame at all for `stallMs` fails too.
async function waitForFrames(page, what, check, frames = 1200, stallMs = 60000) {
  let first = null;
  let lastFrame = -1;
  let lastChange = Date.now();
  for (;;) {
    const result = await check();
    if (result) return result;
    const frame = await frameCount(page);
    if (frame !== null && frame >= 0) {
      if (first === null) first = frame;
      if (frame !== lastFrame) {
        lastFrame = frame;
        lastChange = Date.now();
      }
      if (frame - first > frames) throw new Error(what + ': not after ' + frames + ' frames');
    }
    if (Date.now() - lastChange > stallMs) throw new Error(what + ': the game made no frame for ' + stallMs + ' ms');
    await sleep(100);
  }
}

/// As waitForFrames, with `check` given the game's state dump (which is large: for short waits).
async function waitForGame(page, what, check, frames = 1200, stallMs = 60000) {
  return waitForFrames(page, what, async () => {
    const d = await dump(page);
    return d && (await check(d)) ? d : null;
  }, frames, stallMs);
}

/// From the game's pixels (from the bottom-left of the canvas's backing store) to the page's.
async function toPage(page, point) {
  return page.evaluate((p) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const kx = r.width / c.width;
    const ky = r.height / c.height;
    return { x: r.left + p[0] * kx, y: r.top + (c.height - p[1]) * ky };
  }, point);
}

/// Taps the visible object `name` with a finger; throws when it does not show.
async function tapObject(page, name) {
  const p = await page.evaluate((n) => window.tarrowbyTest.screenPointOf(n), name);
  if (!p) throw new Error('no visible object named ' + name);
  const at = await toPage(page, p);
  await page.touchscreen.tap(at.x, at.y);
}

/// Taps the world point (x, y) (a cell of the mine) with a finger.
async function tapWorld(page, x, y) {
  const p = await page.evaluate((a, b) => window.tarrowbyTest.worldToScreen(a, b), x, y);
  if (!p) throw new Error('the scene has no camera');
  const at = await toPage(page, p);
  await page.touchscreen.tap(at.x, at.y);
}

async function visible(page, name) {
  return page.evaluate((n) => window.tarrowbyTest.screenPointOf(n) !== null, name);
}

/// Waits (at most `frames` of the game's frames) for the object `name` to show, then taps it.
async function tapWhenVisible(page, name, frames = 600) {
  await waitForFrames(page, name + ' shows', () => visible(page, name), frames);
  await tapObject(page, name);
}

/// From the title screen: taps START and mine 1, and waits until the mine runs.
async function startMine1(page) {
  await tapWhenVisible(page, 'StartButton');
  await tapWhenVisible(page, 'Mine1Button');
  await waitForGame(page, 'mine 1 starts', (d) => d.scene === '01_mine1', 600);
}

/// Taps through the tutorial's five pages and waits until it has closed.
async function closeTutorial(page) {
  for (const button of ['HelpPage1Next', 'HelpPage2Next', 'HelpPage3Next', 'HelpPage4Next', 'HelpPage5Close'])
    await tapWhenVisible(page, button);
  await waitForFrames(page, 'the tutorial closes', async () => !(await visible(page, 'HelpPage5Close')), 300);
}

/// A fresh mine opens with its card, which a tap takes away (it also goes by itself after 3 s of
/// game time); waits until it has gone. Until then a tap on the mine only closes the card.
async function closeMineCard(page) {
  if (await visible(page, 'MineCard')) await tapObject(page, 'MineCard');
  await waitForFrames(page, 'the mine\'s card goes', async () => !(await visible(page, 'MineCard')), 300);
}

/// The share of the pixels of `box` in a screenshot that pass `test` (an expression of r, g, b),
/// read back in the page.
async function countPixels(page, png, box, test) {
  return page.evaluate(async (b64, bx, testSrc) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const data = ctx.getImageData(bx.x, bx.y, bx.w, bx.h).data;
    const isHit = new Function('r', 'g', 'b', 'return ' + testSrc);
    let hits = 0;
    for (let i = 0; i < data.length; i += 4) if (isHit(data[i], data[i + 1], data[i + 2])) ++hits;
    return hits / (bx.w * bx.h);
  }, png.toString('base64'), box, test);
}

module.exports = {
  SITE, start, phonePage, sleep, dump, frameCount, waitForFrames, waitForGame, tapObject, tapWorld, tapWhenVisible, visible,
  countPixels, toPage, startMine1, closeTutorial, closeMineCard,
};
