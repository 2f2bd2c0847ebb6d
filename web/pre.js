// Runs inside the game's module before main. Saved progress: the folder SDL
// gives the game for it (/libsdl/RunnerStudio/Runner) lives in the page's
// IndexedDB. It is read in before the game starts, and copied back after each
// save (the game calls Module.runnerSync) and when the page is hidden or left.
//
// The start is work the page would otherwise do one step after another: the
// saves are read from IndexedDB and the WebGL context is made while the code
// is still coming in and compiling (preInit runs as soon as this script has
// asked for the code and the assets, before they arrive).
Module['preInit'] = Module['preInit'] || [];
Module['preInit'].push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('runner-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('runner: could not read the saved progress: ' + err);
    removeRunDependency('runner-saves');
  });
  // The context the game's window asks for (ES 3 with 8-bit alpha, depth and
  // stencil, no multisampling): the browser hands the same one back then.
  var canvas = Module['canvas'];
  if (canvas && canvas.getContext)
    canvas.getContext('webgl2', { alpha: true, depth: true, stencil: true, antialias: false });
  // The sound's context: the first one a page makes starts the browser's audio
  // (tens of milliseconds). SDL takes one it finds here; it is resumed on the
  // first touch or key, as SDL does with its own.
  var Context = window.AudioContext || window.webkitAudioContext;
  if (Context && !(Module['SDL2'] && Module['SDL2'].audioContext)) {
    Module['SDL2'] = Module['SDL2'] || {};
    Module['SDL2'].audioContext = new Context();
    autoResumeAudioContext(Module['SDL2'].audioContext);
  }
});

// One copy at a time, all changed files in one IndexedDB transaction; a save
// made while a copy is under way is copied right after it.
var runnerSyncing = false;
var runnerSyncAgain = false;
Module['runnerSync'] = function () {
  if (runnerSyncing) {
    runnerSyncAgain = true;
    return;
  }
  runnerSyncing = true;
  FS.syncfs(false, function (err) {
    runnerSyncing = false;
    if (err) console.error('runner: could not store the saved progress: ' + err);
    if (runnerSyncAgain) {
      runnerSyncAgain = false;
      Module['runnerSync']();
    } else if (Module['runnerSynced']) {
      Module['runnerSynced']();
    }
  });
};
