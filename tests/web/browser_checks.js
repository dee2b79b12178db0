// What the node drivers of the browser checks share: finding npm's
// playwright-core and collecting the checks that failed.
"use strict";

// playwright-core from AED360_PLAYWRIGHT_DIR, the global node modules, or
// beside the drivers; null when there is none.
function loadPlaywright() {
  const places = [process.env.AED360_PLAYWRIGHT_DIR, "/usr/lib/node_modules", "/usr/local/lib/node_modules",
                  "/usr/share/nodejs"].filter(Boolean);
  for (const p of places) {
    try {
      return require(require.resolve("playwright-core", {paths: [p]}));
    } catch (e) {}
  }
  try {
    return require("playwright-core");
  } catch (e) {
    return null;
  }
}

// The failed checks, each printed as it fails.
const failures = [];
function expect(ok, what, found) {
  if (ok) return;
  failures.push(what + (found === undefined ? "" : " (found " + JSON.stringify(found) + ")"));
  console.log("FAILED: " + failures[failures.length - 1]);
}

module.exports = {loadPlaywright, failures, expect};
