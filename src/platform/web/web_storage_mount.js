// Mounts the persistent data folder on IndexedDB and loads it before main()
// runs, so the first file read already sees what an earlier visit stored.
(function() {
  var folder = "/persistent";
  var mount = function() {
    // Node (the unit tests) has no IndexedDB and its files are the host's: nothing is made there.
    if (typeof indexedDB === "undefined") {
      Module.aed360PersistentProblem = "this browser has no IndexedDB";
      return;
    }
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency("aed360-persistent");
    FS.syncfs(true, function(err) {
      if (err) Module.aed360PersistentProblem = "cannot load it from IndexedDB: " + err;
      removeRunDependency("aed360-persistent");
    });
  };
  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
  Module.preRun.push(mount);
})();
