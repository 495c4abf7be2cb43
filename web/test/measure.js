// The browser build's budgets, measured in headless Chromium (not a test: it prints figures), and its
// screenshots.
//   node measure.js [--shots DIR]
// Prints: the download (wasm, data and script, gzipped), cold and warm start to the title's first
// frame, a mine frame's own work (update and draw) while the miner walks, and the frames drawn while
// the game is paused and while the page is hidden. With --shots, saves the title, the level select,
// mine 1 with its HUD and the bank window at 1280x720 and 2400x1080 into DIR.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const drv = require('./driver.js');

const shotsAt = process.argv.indexOf('--shots');
const SHOTS = shotsAt > 0 ? process.argv[shotsAt + 1] : null;

// Counts the page's WebGL draw calls and notes when the first one came (from the navigation's start).
function countDraws() {
  window.tarrowbyDraws = { count: 0, first: null };
  for (const proto of [WebGLRenderingContext.prototype, self.WebGL2RenderingContext && WebGL2RenderingContext.prototype]) {
    if (!proto) continue;
    for (const name of ['drawArrays', 'drawElements']) {
      const real = proto[name];
      proto[name] = function () {
        const d = window.tarrowbyDraws;
        if (d.first === null) d.first = performance.now();
        ++d.count;
        return real.apply(this, arguments);
      };
    }
  }
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[s.length >> 1]; };

async function firstTitleFrame(page, url) {
  await page.goto(url);
  await drv.waitForGame(page, 'the title', (d) => d.scene === '00_start', 600, 120000);
  await page.waitForFunction(() => window.tarrowbyDraws.first !== null);
  return page.evaluate(() => window.tarrowbyDraws.first);
}

async function drawsOver(page, frames) {
  const start = await page.evaluate(() => window.tarrowbyDraws.count);
  const f0 = await drv.frameCount(page);
  await drv.waitForFrames(page, frames + ' frames', async () => (await drv.frameCount(page)) - f0 >= frames, frames * 2);
  return (await page.evaluate(() => window.tarrowbyDraws.count)) - start;
}

async function budgets() {
  let total = 0;
  for (const f of ['tarrowby.wasm', 'tarrowby.data', 'tarrowby.js']) {
    const raw = fs.readFileSync(path.join(drv.SITE, f));
    const gz = zlib.gzipSync(raw, { level: 9 }).length;
    total += gz;
    console.log(`download ${f}: ${(raw.length / 1e6).toFixed(2)} MB, gzipped ${(gz / 1e6).toFixed(2)} MB`);
  }
  console.log(`download total gzipped: ${(total / 1e6).toFixed(2)} MB (budget 6 MB)`);

  const s = await drv.start();
  try {
    const page = await drv.phonePage(s.browser);
    await page.evaluateOnNewDocument(countDraws);
    const cold = await firstTitleFrame(page, s.base + '?test');
    // The service worker has cached the build on the first visit: the next start is the warm one.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
      navigator.serviceWorker.ready.then(() => true), { timeout: 60000 });
    await drv.sleep(2000);
    const warm = await firstTitleFrame(page, s.base + '?test');
    const cached = await page.evaluate(() => !!navigator.serviceWorker.controller);
    console.log(`cold start to the title's first frame: ${cold.toFixed(0)} ms (budget 2000)`);
    console.log(`warm start to the title's first frame: ${warm.toFixed(0)} ms (budget 1000; from the service worker: ${cached})`);

    // Mine 1, the miner walking across the surface.
    await drv.startMine1(page);
    await drv.closeTutorial(page);
    // Until the mine's card goes, a tap on the mine only closes the card: the miner would not walk.
    await drv.closeMineCard(page);
    await drv.waitForFrames(page, 'a settled mine', async () => true, 10);
    const before = await page.evaluate(() => window.tarrowbyTest.frameWork().length);
    await drv.tapWorld(page, 16, 16);
    const f0 = await drv.frameCount(page);
    await drv.waitForFrames(page, '3 s of walking', async () => (await drv.frameCount(page)) - f0 >= 180, 400);
    const work = await page.evaluate(() => window.tarrowbyTest.frameWork());
    const walking = work.slice(-180);
    console.log(`mine frame work while walking: median ${median(walking).toFixed(2)} ms, ` +
      `90th percentile ${walking.sort((a, b) => a - b)[Math.floor(walking.length * 0.9)].toFixed(2)} ms over ${walking.length} frames (budget 4 ms median; ${before} before)`);

    await drv.tapWhenVisible(page, 'PauseButton');
    await drv.waitForFrames(page, 'paused', async () => true, 30);
    await drawsOver(page, 20); // the pause menu comes up
    console.log(`draw calls over 120 frames while paused: ${await drawsOver(page, 120)}`);

    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    console.log(`draw calls over 120 frames while hidden: ${await drawsOver(page, 120)}`);
  } finally {
    await s.close();
  }
}

async function shots(dir) {
  fs.mkdirSync(dir, { recursive: true });
  for (const [w, h] of [[1280, 720], [2400, 1080]]) {
    const s = await drv.start();
    try {
      const page = await drv.phonePage(s.browser, w, h);
      const shot = (name) => page.screenshot({ path: path.join(dir, `${name}_${w}x${h}.png`) });
      const settle = (frames) => drv.waitForFrames(page, 'settle', async () => true, 1).then(async () => {
        const f0 = await drv.frameCount(page);
        await drv.waitForFrames(page, frames + ' frames', async () => (await drv.frameCount(page)) - f0 >= frames, frames * 3);
      });
      await page.goto(s.base + '?test&nocache');
      await drv.waitForGame(page, 'the title', (d) => d.scene === '00_start', 600, 120000);
      await page.waitForFunction(() => document.getElementById('loading').style.display === 'none');
      await settle(30);
      await shot('title');
      await drv.tapWhenVisible(page, 'StartButton');
      await drv.waitForFrames(page, 'level select', () => drv.visible(page, 'Mine1Button'), 300);
      await settle(40);
      await shot('level_select');
      await drv.tapObject(page, 'Mine1Button');
      await drv.waitForGame(page, 'mine 1', (d) => d.scene === '01_mine1', 600);
      await drv.closeTutorial(page);
      await drv.closeMineCard(page);
      await settle(30);
      await shot('mine1_hud');
      await drv.tapWhenVisible(page, 'Bank');
      await drv.waitForFrames(page, 'the bank window', () => drv.visible(page, 'BankWindowBackButton'), 1200);
      await settle(30);
      await shot('bank_window');
    } finally {
      await s.close();
    }
  }
  console.log('screenshots in ' + dir);
}

(async () => {
  await budgets();
  if (SHOTS) await shots(SHOTS);
})().catch((e) => {
  console.error('measure: ' + e.message);
  process.exit(1);
});
