// Drives the application's page (build/web/page) in Debian's chromium through
// playwright-core as a phone or a desktop would, against a loopback server
// of its own, one case a run:
//   node page_driver.js PAGE_DIR CASE
// CASE: shape, touch, drag, keys, idle, no-webgl2, missing-files. Exits 0 when
// every check held, 1 when one failed (each printed), 77 when the browser or
// playwright-core is missing.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const [pageDir, caseName] = process.argv.slice(2);
const CHROMIUM = "/usr/bin/chromium";

const {loadPlaywright, failures, expect, SKIP} = require("../browser_checks");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page under /app/ as the content server serves it; no content: the
// menus need none.
function startServer(refuse) {
  const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream"};
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    const name = url.pathname === "/app/" ? "index.html" : path.basename(url.pathname);
    const file = path.join(pageDir, name);
    if (!url.pathname.startsWith("/app/") || name === refuse || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream"});
    res.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const PHONE = {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.6, hasTouch: true, isMobile: true,
               locale: "en-US"};
const DESKTOP = {viewport: {width: 1280, height: 720}, deviceScaleFactor: 1, locale: "en-US"};

async function open(browser, base, device, initScript) {
  const context = await browser.newContext(device);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log("page error: " + e.message));
  await page.goto(base + "/app/");
  return {context, page};
}

async function started(page) {
  await page.waitForFunction(() => window.aed360 && window.aed360.ready, null, {timeout: 60000});
}

const tree = (page) => page.evaluate(() => window.aed360.tree());
const centre = (page, p) => page.evaluate((q) => window.aed360.centre(q), p);
const buffer = (page) => page.evaluate(() => {
  const c = document.getElementById("canvas");
  return [c.width, c.height];
});

// The centre of a control once it is shown (and a moment for its page's fade).
async function shown(page, p) {
  await page.waitForFunction((q) => window.aed360.centre(q), p, {timeout: 20000});
  await sleep(700);
  return centre(page, p);
}

async function treeHolds(page, text, ms = 5000) {
  for (let waited = 0; waited < ms; waited += 100) {
    if ((await tree(page)).includes(text)) return true;
    await sleep(100);
  }
  return false;
}

const START = "Canvas_MO/page2/StartButton";
const SCENARIO = "Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn";

const cases = {
  // The drawing buffer is the CSS size times the ratio, capped at 2 and at
  // 1.5 million pixels, and follows the window; the engine's screen is the buffer.
  async shape(browser, base) {
    const {page} = await open(browser, base, PHONE);
    await started(page);
    expect(JSON.stringify(await buffer(page)) === "[821,1825]", "a phone's buffer capped", await buffer(page));
    const c = await shown(page, START);
    expect(c && c.x > 150 && c.x < 260, "the start button's centre in CSS pixels of the viewport", c);
    await page.setViewportSize({width: 915, height: 412});  // turned
    await sleep(500);
    expect(JSON.stringify(await buffer(page)) === "[1825,821]", "the buffer follows the turn", await buffer(page));
    const turned = await centre(page, START);
    expect(turned && turned.x > 400 && turned.x < 515, "the centre follows the turn", turned);
    expect(await centre(page, "Canvas_MO/nothing") === null, "no centre for a missing object");
    const {page: desk} = await open(browser, base, DESKTOP);
    await started(desk);
    expect(JSON.stringify(await buffer(desk)) === "[1280,720]", "a desktop's buffer", await buffer(desk));
    const log = await desk.evaluate(() => window.aed360.logText());
    expect(log.split("\n").every((l) => /^(INFO|WARN|ERROR): /.test(l)), "every log line has its level", log);
    expect(/Canvas_MO\n/.test(await tree(desk)), "the tree shows the phone canvas", await tree(desk));
  },

  // A tap presses what is under it: the start page, then the scenario.
  async touch(browser, base) {
    const {page} = await open(browser, base, PHONE);
    await started(page);
    const start = await shown(page, START);
    await page.touchscreen.tap(start.x, start.y);
    const scenario = await shown(page, SCENARIO);
    expect(scenario, "the menu after the start button");
    if (!scenario) return;
    await page.touchscreen.tap(scenario.x, scenario.y);
    expect(await treeHolds(page, "Page_DaeSelector\n    "), "the AED page after the scenario", await tree(page));
  },

  // A finger's drag scrolls the credits; a drag is no tap.
  async drag(browser, base) {
    const {context, page} = await open(browser, base, PHONE);
    await started(page);
    for (const p of [START, "Canvas_MO/C_BottomBar/Settings", "Canvas_MO/Page_Settings/creditsElementBtn"]) {
      const c = await shown(page, p);
      await page.touchscreen.tap(c.x, c.y);
    }
    const text = "Canvas_MO/Page_Credits/scrollRect/content/description";
    const before = await shown(page, text);
    const cdp = await context.newCDPSession(page);
    const drag = async (dy) => {
      const x = 206, y = 450;
      await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [{x, y}]});
      for (let i = 1; i <= 10; ++i)
        await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: [{x, y: y + dy * i / 10}]});
      await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
      await sleep(500);
      return centre(page, text);
    };
    const up = await drag(-300);
    expect(before && up && before.y - up.y > 10, "the credits moved up with the finger", [before, up]);
    const down = await drag(300);
    expect(down && Math.abs(down.y - before.y) < 1, "and back down to their top", [before, down]);
    expect(await treeHolds(page, "Page_Credits"), "still the credits", await tree(page));
  },

  // Tab walks to the first control and Enter presses it, as on the desktop.
  async keys(browser, base) {
    const {page} = await open(browser, base, DESKTOP);
    await started(page);
    await shown(page, START);
    expect((await tree(page)).includes('"Language: English"'), "English from the browser", await tree(page));
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    expect(await treeHolds(page, '"Lingua: Italiano"'), "the first control (Italian) pressed", await tree(page));
  },

  // With nothing changing the page does not draw every display frame.
  async idle(browser, base) {
    const counter = () => {
      window.animationFrames = 0;
      const ask = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => ask((t) => { window.animationFrames++; f(t); });
    };
    const {page} = await open(browser, base, DESKTOP, counter);
    await started(page);
    await shown(page, START);
    await sleep(2000);  // the start page's fades are over
    const first = await page.evaluate(() => window.animationFrames);
    await sleep(3000);
    const frames = (await page.evaluate(() => window.animationFrames)) - first;
    expect(frames <= 12, "a still page sleeps between heartbeats (frames in 3 s)", frames);
    const c = await centre(page, START);
    await page.mouse.click(c.x, c.y);
    expect(await treeHolds(page, "Page_SceneSelector\n    "), "a click wakes it", await tree(page));
  },

  // A browser without WebGL 2 is told so instead of a blank page.
  async "no-webgl2"(browser, base) {
    const noWebGl2 = () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
        return kind === "webgl2" ? null : get.call(this, kind, ...rest);
      };
    };
    const {page} = await open(browser, base, PHONE, noWebGl2);
    await page.waitForFunction(() => document.getElementById("status").className === "failed", null,
                               {timeout: 20000});
    const text = await page.textContent("#status");
    expect(/WebGL 2/.test(text), "the message names WebGL 2", text);
    expect(await page.evaluate(() => window.aed360 === undefined), "no test interface without a frame");
  },
};

// A program or bundle that does not arrive leaves a message, not "loading" for ever.
async function missing(browser, name) {
  const server = await startServer(name);
  try {
    const {page} = await open(browser, `http://127.0.0.1:${server.address().port}`, PHONE);
    await page.waitForFunction(() => document.getElementById("status").className === "failed", null,
                               {timeout: 20000}).catch(() => {});
    const text = await page.textContent("#status");
    expect(/could not load/.test(text), "without " + name + " the page says the training could not load", text);
  } finally {
    server.close();
  }
}

(async () => {
  const playwright = loadPlaywright();
  if (!playwright || !fs.existsSync(CHROMIUM)) {
    console.log("skipped: needs " + (playwright ? CHROMIUM : "npm playwright-core"));
    process.exit(SKIP);
  }
  if (!cases[caseName] && caseName !== "missing-files") {
    console.log("unknown case " + caseName);
    process.exit(2);
  }
  const browser = await playwright.chromium.launch({executablePath: CHROMIUM, headless: true,
                                                     args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]});
  const server = await startServer(null);
  try {
    if (caseName === "missing-files") {
      await missing(browser, "aed360.wasm");
      await missing(browser, "aed360.data");
    } else
      await cases[caseName](browser, `http://127.0.0.1:${server.address().port}`);
  } catch (e) {
    expect(false, "the case ran to its end: " + e.message);
  } finally {
    server.close();
    await browser.close();
  }
  console.log(failures.length ? failures.length + " failed" : "passed");
  process.exit(failures.length ? 1 : 0);
})();
