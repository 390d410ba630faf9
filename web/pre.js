// Runs before the game starts: the device store's folder lives in the browser's IndexedDB, read
// back before main() and written back shortly after every change, and the page's settings
// (Module.heroesRoad, from index.html) become the game's environment and command line.
(function () {
  var page = Module.heroesRoad || {};
  var dataDir = '/home/web_user/.local/share/heroes-road';

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (page.portalIdentity) ENV.HR_PORTAL_IDENTITY = page.portalIdentity;
    FS.mkdirTree(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('heroes-road-store');
    FS.syncfs(true, function (err) {
      if (err) console.error('heroes-road: the browser storage could not be read: ' + err);
      removeRunDependency('heroes-road-store');
    });
  });

  // The game writes its store with plain file calls; they are copied to IndexedDB here, at most
  // one copy at a time, a moment after the last one.
  var syncing = false, again = false;
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('heroes-road: the browser storage could not be written: ' + err);
      if (again) { again = false; persist(); }
      else if (Module.onStoreSaved) Module.onStoreSaved();
    });
  }
  Module.persistStore = persist;

  // When the first frame was drawn (milliseconds since the page began loading) and how many
  // frames have run: for the page's own tests and for measuring the start.
  Module.frames = 0;
  Module.postMainLoop = function () {
    if (Module.frames++ === 0) Module.firstFrameAt = performance.now();
  };
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    setInterval(persist, 1000);
    window.addEventListener('pagehide', persist);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') persist();
    });
  });
})();
