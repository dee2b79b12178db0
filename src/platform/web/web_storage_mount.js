// Before main() runs: mounts the persistent data folder on IndexedDB and
// loads it, so the first file read already sees what an earlier visit
// stored; and claims the folder for this tab with a Web Lock, which the
// browser holds until the tab goes (closed, reloaded or crashed), however
// long it sleeps in the background.
(function() {
  var folder = "/persistent";
  // The file system's rename over an existing file leaves the replaced file
  // in its name lookup: once the new one was deleted, the old one came back
  // under that name. The replaced one is dropped from the lookup here.
  var mendRename = function() {
    // Node's runs (the unit tests) rename the host's files: nothing to mend.
    if (typeof indexedDB === "undefined") return;
    var rename = FS.rename;
    FS.rename = function(from, to) {
      var moved = null, replaced = null;
      try { moved = FS.lookupPath(from).node; } catch (e) {}
      try { replaced = FS.lookupPath(to).node; } catch (e) {}
      rename(from, to);
      if (replaced && replaced !== moved) FS.hashRemoveNode(replaced);
    };
  };
  var mount = function() {
    // Node (the unit tests) has no IndexedDB and its files are the host's: nothing is made there.
    if (typeof indexedDB === "undefined") {
      Module.aed360PersistentProblem = "this browser has no IndexedDB";
      return;
    }
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency("aed360-persistent");
    // Stored videos are large: the browser is asked not to evict them under
    // pressure. It may say no; every stored file is checked when used anyway.
    try {
      if (navigator.storage && typeof navigator.storage.persist === "function")
        navigator.storage.persist().then(function(granted) { Module.aed360Persisted = !!granted; },
                                         function() { Module.aed360Persisted = false; });
    } catch (e) {}
    FS.syncfs(true, function(err) {
      if (err) Module.aed360PersistentProblem = "cannot load it from IndexedDB: " + err;
      removeRunDependency("aed360-persistent");
    });
  };
  // "held", "elsewhere" (another tab has it) or "unavailable" (no Web Locks:
  // an insecure origin or an old browser). A page being reloaded may still
  // hold it for a moment: asked twice.
  var claim = function() {
    var locks = typeof navigator !== "undefined" ? navigator.locks : undefined;
    if (typeof indexedDB === "undefined" || !locks || typeof locks.request !== "function") {
      Module.aed360FolderLock = "unavailable";
      return;
    }
    addRunDependency("aed360-folder-lock");
    var settled = false;
    var settle = function(state) {
      if (settled) return;
      settled = true;
      Module.aed360FolderLock = state;
      removeRunDependency("aed360-folder-lock");
    };
    Module.aed360AskFolderLock = function(again, done) {
      locks.request("aed360:" + folder, {ifAvailable: true}, function(lock) {
        if (!lock) {
          if (again) setTimeout(function() { Module.aed360AskFolderLock(false, done); }, 500);
          else done("elsewhere");
          return undefined;
        }
        done("held");
        return new Promise(function() {});  // kept for the page's life
      }).catch(function() { done("unavailable"); });
    };
    Module.aed360AskFolderLock(true, settle);
  };
  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
  Module.preRun.push(mendRename, mount, claim);
})();
