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

const SKIP = 77;

// playwright-core for a driver's case, or the driver's exit: 77 (skipped) when
// playwright-core or chromium is missing, 2 for a case it does not have.
function playwrightForCase(cases, caseName) {
  const playwright = loadPlaywright();
  if (!playwright || !require("fs").existsSync("/usr/bin/chromium")) {
    console.log("SKIPPED: needs npm playwright-core and /usr/bin/chromium");
    process.exit(SKIP);
  }
  if (!cases[caseName]) {
    console.log("no case " + caseName + "; cases: " + Object.keys(cases).join(", "));
    process.exit(2);
  }
  return playwright;
}

// A case that threw: one more failure, with where it stopped.
function caseStopped(e) {
  failures.push("the case stopped: " + (e && e.stack ? e.stack : e));
  console.log("FAILED: " + failures[failures.length - 1]);
}

// Says how the case went and exits 0 when every check held, else 1.
function reportAndExit(caseName) {
  console.log(failures.length ? `${caseName}: ${failures.length} check(s) failed` : `${caseName}: every check held`);
  process.exit(failures.length ? 1 : 0);
}

module.exports = {loadPlaywright, failures, expect, SKIP, playwrightForCase, caseStopped, reportAndExit};
