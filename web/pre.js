// Runs inside the game's module before main. Saved progress: the folder SDL
// gives the game for it (/libsdl/RunnerStudio/Runner) lives in the page's
// IndexedDB. It is read in before the game starts, and copied back after each
// save (the game calls Module.runnerSync) and when the page is hidden or left.
//
// The saves are read while the code is still coming in and compiling: preInit
// runs as soon as this script has run, before the code is ready.
Module['preInit'] = Module['preInit'] || [];
Module['preInit'].push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('runner-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('runner: could not read the saved progress: ' + err);
    removeRunDependency('runner-saves');
  });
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
