// The page's side of the browser build: what the game is started with, the loading screen, the
// player's saved files in IndexedDB, the page being hidden, the back gesture, and the offline cache.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const failed = document.getElementById('failed');

  // Only these few options can come from the address: numbers are checked to be numbers, nothing
  // else of the address reaches the game's command line.
  const args = [];
  if (params.has('autoplay')) {
    args.push('--autoplay');
    const until = params.get('until');
    if (until !== null && /^[1-9][0-9]{0,5}$/.test(until)) args.push('--autoplay-until', until);
  }
  const seed = params.get('seed');
  if (seed !== null && /^[0-9]{1,18}$/.test(seed)) args.push('--seed', seed);

  // SDL keeps the player's data under /libsdl/<organisation>/<game>/: that folder is IndexedDB's.
  const saveRoot = '/libsdl';
  let syncing = false;
  let syncAgain = false;
  function persistFiles() {
    if (syncing) {
      syncAgain = true; // written again while the last write-through runs: one more follows it
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('tarrowby: saving to the browser storage failed: ' + err);
      if (syncAgain) {
        syncAgain = false;
        persistFiles();
      }
    });
  }

  function showFailure(text) {
    loading.style.display = 'none';
    failed.textContent = text;
    failed.style.display = 'flex';
  }

  // The game was left (its own quit): the title stays up, and a tap starts it again.
  function showEnded() {
    document.getElementById('bar').style.display = 'none';
    loading.style.display = 'flex';
    loading.addEventListener('pointerup', function () { location.reload(); });
  }

  function setProgress(fraction) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  }

  const Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // "Downloading data... (loaded/total)" while the game's data comes in.
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) setProgress(Number(m[1]) / Number(m[2]));
    },
    preRun: [function () {
      // The game opens its store only once the stored files are back in memory.
      FS.mkdir(saveRoot);
      FS.mount(IDBFS, {}, saveRoot);
      Module.addRunDependency('saved-files');
      FS.syncfs(true, function (err) {
        if (err) console.warn('tarrowby: the browser storage could not be read: ' + err);
        Module.removeRunDependency('saved-files');
      });
    }],
    postRun: [function () {
      setProgress(1);
      // The loading screen goes once the game has drawn its first frame.
      requestAnimationFrame(function () {
        requestAnimationFrame(function () { loading.style.display = 'none'; });
      });
    }],
    persistFiles: persistFiles,
    onGameExit: function (code) {
      window.tarrowbyExitCode = code;
      persistFiles();
      if (!params.has('autoplay')) showEnded();
    },
    onAbort: function (what) {
      showFailure('Tarrowby could not start (' + what + ')');
    },
  };
  window.Module = Module;

  // A test-only bridge: the state dump and the frames' work, as the desktop build prints them.
  if (params.has('test')) {
    window.tarrowbyTest = {
      dump: function () { return JSON.parse(Module.ccall('tarrowby_state_dump', 'string', [], []) || 'null'); },
      frameCount: function () { return Module.ccall('tarrowby_frame_count', 'number', [], []); },
      savedFilesSynced: function () { return !syncing && !syncAgain; },
      frameWork: function () { return JSON.parse(Module.ccall('tarrowby_frame_work', 'string', [], [])); },
      screenPointOf: function (name) {
        return JSON.parse(Module.ccall('tarrowby_screen_point_of', 'string', ['string'], [name]));
      },
      worldToScreen: function (x, y) {
        return JSON.parse(Module.ccall('tarrowby_world_to_screen', 'string', ['number', 'number'], [x, y]));
      },
    };
  }

  // Hidden (another app, the screen off, the tab closed): the game saves and pauses, as a phone app
  // does going to the background, and the saved files are written through at once.
  function pageHidden(hidden) {
    if (!Module.calledRun) return;
    Module.ccall('tarrowby_page_hidden', null, ['number'], [hidden ? 1 : 0]);
    if (hidden) persistFiles();
  }
  document.addEventListener('visibilitychange', function () { pageHidden(document.hidden); });
  window.addEventListener('pagehide', function () { pageHidden(true); });

  // The back gesture: one step of history is kept in hand, and going back over it is the game's
  // back key.
  history.replaceState({ tarrowby: 'root' }, '');
  history.pushState({ tarrowby: 'game' }, '');
  window.addEventListener('popstate', function () {
    if (Module.calledRun && window.tarrowbyExitCode === undefined) {
      Module.ccall('tarrowby_back_key', null, [], []);
      history.pushState({ tarrowby: 'game' }, '');
    }
  });

  // No pinch zoom, double-tap zoom or long-press menu over the game.
  for (const type of ['gesturestart', 'dblclick', 'contextmenu'])
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  if ('serviceWorker' in navigator && !params.has('nocache')) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (err) {
        console.warn('tarrowby: no offline start: ' + err);
      });
    });
  }
})();
