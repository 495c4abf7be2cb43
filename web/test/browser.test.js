// The browser build end to end in headless Chromium with touch on a 1280x720 phone screen: the
// title, starting mine 1 by taps, digging gold, a reload keeping the progress, the built-in player
// winning mine 1 in the page, and a mine dug into continued after a reload. A failing step names itself and leaves a screenshot in
// $TARROWBY_WEB_TEST_OUT (default build/web/test-out).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const drv = require('./driver.js');

const OUT = process.env.TARROWBY_WEB_TEST_OUT || path.resolve(__dirname, '../../build/web/test-out');
fs.mkdirSync(OUT, { recursive: true });

let session;
let page;
before(async () => {
  session = await drv.start();
  page = await drv.phonePage(session.browser);
});
after(async () => {
  if (session) await session.close();
});

/// Runs one step; on failure the step's screenshot and the page's last console lines are kept.
async function step(name, body) {
  try {
    await body();
  } catch (e) {
    const shot = path.join(OUT, name.replace(/[^a-z0-9]+/gi, '_') + '.png');
    try {
      await page.screenshot({ path: shot });
    } catch (ignored) {
      // the page is gone: the message still names the step
    }
    const log = (page.consoleLines || []).slice(-15).join('\n  ');
    throw new Error('step "' + name + '" failed: ' + e.message + '\n  screenshot: ' + shot +
      '\n  last console lines:\n  ' + log);
  }
}

function activeGold(d) {
  return d.objects.filter((o) => o.layer === 'Gold' && o.active && o.components.Block);
}

async function openTitle(url) {
  await page.goto(url);
  await drv.waitForGame(page, 'the title scene', (d) => d.scene === '00_start', 600, 120000);
  // The loading screen has gone and the game's own frames show.
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none');
  await drv.waitForFrames(page, 'the START button', () => drv.visible(page, 'StartButton'), 600);
}

/// Taps the gold block nearest the miner and waits until it is dug; returns the dumps before and after.
async function digNearestGold() {
  const before = await drv.dump(page);
  const miner = before.objects.find((o) => o.name === 'Miner');
  assert.ok(miner, 'no miner in the mine');
  const [mx, my] = miner.position;
  const gold = activeGold(before).sort((a, b) =>
    Math.hypot(a.position[0] - mx, a.position[1] - my) - Math.hypot(b.position[0] - mx, b.position[1] - my))[0];
  assert.ok(gold, 'no gold block in mine 1');
  const at = (o) => o.position[0] === gold.position[0] && o.position[1] === gold.position[1];
  // A view still moving between reading the block's screen point and the finger would send the
  // tap to another cell: the view first stands still for a few frames.
  let last = null;
  let since = null;
  await drv.waitForFrames(page, 'the view stands still', async () => {
    const p = await page.evaluate((a, b) => window.tarrowbyTest.worldToScreen(a, b), gold.position[0], gold.position[1]);
    const frame = await drv.frameCount(page);
    if (!last || p[0] !== last[0] || p[1] !== last[1]) {
      last = p;
      since = frame;
    }
    return frame - since >= 3;
  }, 300);
  await drv.tapWorld(page, gold.position[0], gold.position[1]);
  // The mine is laid out anew each run, and the cheapest way to the nearest gold may lead through
  // other gold: the step waits for the tapped block itself, whatever is dug on the way.
  let seen = before;
  const after = await drv.waitForGame(page, 'the gold at ' + gold.position.slice(0, 2) + ' is dug', (d) => {
    seen = d;
    return !activeGold(d).some(at);
  }, 1200).catch((e) => {
    const m = seen.objects.find((o) => o.name === 'Miner');
    throw new Error(e.message + ' (the miner stands at ' + (m ? m.position.slice(0, 2) : '?') +
      ', his way is ' + JSON.stringify(seen.path) + ', gold ' + seen.manager.PlayerGold + ')');
  });
  assert.ok(after.manager.PlayerGold > before.manager.PlayerGold, 'the gold did not go to the backpack');
  assert.ok(after.manager.PlayerEnergy < before.manager.PlayerEnergy, 'digging took no energy');
  return { before, after };
}

let prefsBeforeReload;

test('the browser build', async (t) => {
  await t.test('1. the title screen appears', () => step('1 title', async () => {
    await openTitle(session.base + '?test&nocache');
    const png = await page.screenshot();
    // The title's gold letters fill the top middle of the screen (see the desktop's title frame).
    const gold = await drv.countPixels(page, png, { x: 320, y: 50, w: 640, h: 100 },
      'r > 200 && g > 150 && b < 140');
    assert.ok(gold > 0.15, 'the title\'s gold letters cover ' + (gold * 100).toFixed(1) + '% of their box');
    const sky = await drv.countPixels(page, png, { x: 0, y: 0, w: 1280, h: 20 }, 'b > r && b > 150');
    assert.ok(sky > 0.5, 'the sky is not above the title (' + (sky * 100).toFixed(1) + '%)');
  }));

  await t.test('2. taps on START and mine 1 start the mine; the tutorial and the mine\'s card close by taps', () =>
    step('2 start mine 1', async () => {
      await drv.startMine1(page);
      await drv.closeTutorial(page);
      // The mine's card follows the tutorial; the clock starts when it goes.
      await drv.closeMineCard(page);
      const d = await drv.dump(page);
      assert.equal(d.prefs.help, 1, 'the tutorial is not stored as seen');
    }));

  await t.test('3. a tap on a gold block digs it and the counters change', () => step('3 dig gold', async () => {
    const { after } = await digNearestGold();
    prefsBeforeReload = after.prefs;
  }));

  await t.test('4. after a reload the tutorial does not show and the stored values are kept', () =>
    step('4 reload', async () => {
      // Every flush is written through to IndexedDB: wait until the last write-through is done.
      await page.waitForFunction(() => window.tarrowbyTest.savedFilesSynced());
      await openTitle(session.base + '?test&nocache');
      const title = await drv.dump(page);
      assert.deepEqual(title.prefs, prefsBeforeReload);
      await drv.startMine1(page);
      // The mine runs a second without the tutorial's first page.
      const start = await drv.frameCount(page);
      await drv.waitForFrames(page, 'a second of mine 1', async () => {
        assert.ok(!(await drv.visible(page, 'HelpPage1Next')), 'the tutorial shows again');
        return (await drv.frameCount(page)) - start >= 60;
      }, 300);
    }));

  await t.test('5. the built-in player plays mine 1 in the page and wins it', () =>
    step('5 autoplay', async () => {
      await page.goto(session.base + '?test&nocache&autoplay&until=1&seed=1');
      // About 80 s of game time, at most 10 minutes' worth.
      await drv.waitForFrames(page, 'the built-in player ends',
        () => page.evaluate(() => window.tarrowbyExitCode !== undefined), 60 * 600, 120000);
      const code = await page.evaluate(() => window.tarrowbyExitCode);
      const results = page.consoleLines.filter((l) => l.startsWith('{"mine"')).map((l) => JSON.parse(l));
      assert.equal(results.length, 1, 'one result line for mine 1: ' + JSON.stringify(results));
      assert.equal(results[0].mine, 1);
      assert.equal(results[0].won, true, 'mine 1 was lost: ' + JSON.stringify(results[0]));
      assert.equal(code, 0);
    }));

  await t.test('6. a mine dug into comes back after a reload: Continue opens it as it was, paused', () =>
    step('6 continue after a reload', async () => {
      await openTitle(session.base + '?test&nocache');
      await drv.startMine1(page);
      await drv.closeMineCard(page);
      await digNearestGold();
      // The pause saves the mine at its frame's end; the store is then written through to IndexedDB.
      await drv.tapWhenVisible(page, 'PauseButton');
      await drv.waitForFrames(page, 'the pause window opens', () => drv.visible(page, 'ContinueButton'), 300);
      const paused = await drv.frameCount(page);
      await drv.waitForFrames(page, 'the saved mine is written through', async () =>
        (await drv.frameCount(page)) - paused >= 3 && page.evaluate(() => window.tarrowbyTest.savedFilesSynced()), 300);
      const saved = await drv.dump(page);

      await openTitle(session.base + '?test&nocache');
      const label = (await drv.dump(page)).objects.find((o) => o.name === 'ContinueMineButtonLabel');
      assert.ok(label && label.active, 'the title offers no Continue');
      assert.equal(label.components.Text.text, 'Continue mine 1');
      await drv.tapWhenVisible(page, 'ContinueMineButton');
      const resumed = await drv.waitForGame(page, 'mine 1 continues', (d) => d.scene === '01_mine1', 600);
      assert.equal(resumed.timeScale, 0, 'the continued mine is not paused');
      await drv.waitForFrames(page, 'the pause window shows', () => drv.visible(page, 'ContinueButton'), 60);
      assert.deepEqual(resumed.manager, saved.manager, 'the counters are not those saved');
      const goldCells = (d) => activeGold(d).map((o) => o.position.slice(0, 2).join(',')).sort();
      assert.deepEqual(goldCells(resumed), goldCells(saved), 'the gold left is not the gold that was left');
      const minerAt = (d) => d.objects.find((o) => o.name === 'Miner').position;
      assert.deepEqual(minerAt(resumed), minerAt(saved), 'the miner is not where he was');
      assert.deepEqual(resumed.path, saved.path, 'the way still to walk is not the one saved');
      const level = (d) => d.objects.find((o) => o.name === 'GameplayManager').components.GameplayManager;
      assert.equal(level(resumed).czasPlanszaSek, level(saved).czasPlanszaSek, 'the clock ran while away');
    }));
});
