// Drives services_check.html in Debian's chromium through playwright-core
// against a loopback HTTP server of its own, one case a run:
//   node services_driver.js PAGE_DIR CASE
// CASE: prefs, http, records, language, offline, free-space, storage, quota,
// playable, sound, sensor, viewer. Exits 0
// when every check held, 1 when one failed (each printed), 77 when the
// browser or playwright-core is missing.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const [pageDir, caseName] = process.argv.slice(2);

const {failures, expect, playwrightForCase, caseStopped, reportAndExit} = require("../browser_checks");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The loopback server: the page under /page/, the content under /data/.
function startServer() {
  const served = {closedEarly: 0};
  const hello = "hello, browser\n";
  const big = "a".repeat(200000);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    if (url.pathname.startsWith("/page/")) {
      const file = path.join(pageDir, path.basename(url.pathname));
      if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
      const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                     ".data": "application/octet-stream"};
      res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream"});
      res.end(fs.readFileSync(file));
      return;
    }
    req.on("close", () => { if (!res.writableEnded) served.closedEarly++; });
    switch (url.pathname) {
      case "/data/hello.txt": {
        const range = /^bytes=(\d+)-(\d+)$/.exec(req.headers.range || "");
        if (range) {
          const first = Number(range[1]), last = Math.min(Number(range[2]), hello.length - 1);
          res.writeHead(206, {"Content-Range": `bytes ${first}-${last}/${hello.length}`,
                              "Content-Length": last - first + 1, "X-Check": "yes"});
          res.end(req.method === "HEAD" ? undefined : hello.slice(first, last + 1));
          return;
        }
        res.writeHead(200, {"Content-Length": hello.length, "X-Check": "yes", "ETag": "\"v1\""});
        res.end(req.method === "HEAD" ? undefined : hello);
        return;
      }
      case "/data/big":
        res.writeHead(200, {"Content-Length": big.length});
        res.end(big);
        return;
      case "/data/echo": {
        let body = "";
        req.on("data", (d) => (body += d));
        req.on("end", () => { res.writeHead(200, {"Content-Length": body.length}); res.end(body); });
        return;
      }
      case "/data/stall":
        res.writeHead(200, {"Content-Length": 1000});
        res.write("x");
        return;  // never more
      case "/data/slow":
        res.writeHead(200, {"Content-Length": 20000});
        res.write("s".repeat(10000));
        setTimeout(() => res.end("s".repeat(10000)), 1500);
        return;
      default:
        res.writeHead(404, {"Content-Type": "text/plain"});
        res.end("not here");
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({server, served})));
}

// A training records store on another origin: /open/ answers the browser's
// CORS preflight and the POST, /closed/ keeps the statements but answers
// without CORS (the browser must not report that as a success).
function startStore() {
  const got = [];
  const server = http.createServer((req, res) => {
    const cors = req.url.startsWith("/open/") ? {"Access-Control-Allow-Origin": "*"} : {};
    if (req.method === "OPTIONS") {
      res.writeHead(204, {...cors, "Access-Control-Allow-Methods": "POST, PUT, GET",
                          "Access-Control-Allow-Headers": "Authorization, Content-Type, X-Experience-API-Version"});
      res.end();
      return;
    }
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", () => {
      got.push({path: req.url, method: req.method, headers: req.headers, body});
      res.writeHead(200, {...cors, "Content-Type": "application/json"});
      res.end(JSON.stringify(["0b8a5f8e-4c1d-4a70-9d2e-5a1f3c9e7b21"]));
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({server, got})));
}

// A loopback port nothing listens on.
function deadPort() {
  return new Promise((resolve) => {
    const s = http.createServer();
    s.listen(0, "127.0.0.1", () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
}

async function openPage(context, base) {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log("page error: " + e.message));
  await page.goto(base + "/page/services_check.html");
  await page.waitForFunction(() => window.Module && Module.servicesReady === true, null, {timeout: 20000});
  return page;
}

const run = (page, command) => page.evaluate((c) => window.check(c), command);

async function until(page, command, done, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await run(page, command);
    if (done(last)) return last;
    await sleep(50);
  }
  return last;
}

const finished = (r) => r.state !== "running";

const cases = {
  async prefs(browser, base) {
    const context = await browser.newContext();
    let page = await openPage(context, base);
    await run(page, "prefs-open t.prefs");
    await run(page, "prefs-set-int language 1");
    await run(page, "prefs-set-float AudioSettings_VolumeMusic -12.5");
    await run(page, "prefs-set-string LastUpdate 4 January 2027");
    await page.reload();
    await page.waitForFunction(() => Module.servicesReady === true);
    await run(page, "prefs-open t.prefs");
    let got = await run(page, "prefs-get language");
    expect(got.has && got.int === 1, "an int survives a reload", got);
    got = await run(page, "prefs-get AudioSettings_VolumeMusic");
    expect(got.float === -12.5, "a float survives a reload", got);
    got = await run(page, "prefs-get LastUpdate");
    expect(got.string === "4 January 2027", "a text survives a reload", got);
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem("t.prefs")));
    expect(stored.int.language === 1 && stored.float.AudioSettings_VolumeMusic === -12.5 &&
           stored.string.LastUpdate === "4 January 2027", "stored as the desktop's prefs document", stored);
    await run(page, "prefs-delete language");
    await page.reload();
    await page.waitForFunction(() => Module.servicesReady === true);
    await run(page, "prefs-open t.prefs");
    got = await run(page, "prefs-get language");
    expect(!got.has, "a deleted key stays deleted after a reload", got);

    // Damaged values are kept aside, each under a name of its own, and the defaults stand.
    for (const [damage, keptAs] of [["{not json", "t.bad.bad"], ["{\"int\": []}", "t.bad.bad.2"]]) {
      await page.evaluate((d) => localStorage.setItem("t.bad", d), damage);
      await run(page, "prefs-open t.bad");
      const log = (await run(page, "log")).log;
      expect(log.some((l) => l.startsWith("ERROR: ") && l.includes("damaged") && l.includes("kept as " + keptAs)),
             "a damaged value is reported and kept as " + keptAs, log.slice(-2));
      expect(await page.evaluate((k) => localStorage.getItem(k), keptAs) === damage,
             "the damaged text is kept whole under " + keptAs);
      got = await run(page, "prefs-get language");
      expect(!got.has && got.int === -1, "the defaults stand after damage", got);
      await run(page, "prefs-set-int language 0");
      expect(JSON.parse(await page.evaluate(() => localStorage.getItem("t.bad"))).int.language === 0,
             "the store takes new values after damage");
    }
    await context.close();
  },

  // The records' POST crosses to the store's origin with the headers a
  // statement store needs, through the preflight.
  async records(browser, base) {
    const store = await startStore();
    const at = "http://127.0.0.1:" + store.server.address().port;
    const context = await browser.newContext();
    const page = await openPage(context, base);
    const post = async (id, url) => {
      await run(page, `http-send ${id} POST ${url} body={"id":"0b8a5f8e"} header=Content-Type:application/json ` +
                      "header=X-Experience-API-Version:1.0.3 header=Authorization:dGVzdA==");
      return until(page, `http-poll ${id}`, finished);
    };
    let r = await post("o", at + "/open/statements");
    expect(r.state === "succeeded" && r.code === 200 && r.body.includes("0b8a5f8e-4c1d"),
           "a store that allows this origin takes the statement and its answer is read", r);
    const sent = store.got.find((g) => g.path === "/open/statements");
    expect(sent && sent.method === "POST" && sent.body === "{\"id\":\"0b8a5f8e\"}" &&
           sent.headers["x-experience-api-version"] === "1.0.3" && sent.headers.authorization === "dGVzdA==" &&
           sent.headers["content-type"] === "application/json", "the statement reaches the store whole", sent);
    r = await post("c", at + "/closed/statements");
    expect(r.state === "failed" && r.code === 0 && r.body === "",
           "a store that does not allow this origin is a failure, never a success", r);
    await context.close();
    store.server.close();
  },

  async http(browser, base, served) {
    const context = await browser.newContext();
    const page = await openPage(context, base);
    const get = async (id, line, seconds) => {
      await run(page, `http-send ${id} ${line}`);
      return until(page, `http-poll ${id}`, finished, seconds);
    };
    let r = await get("g", `GET ${base}/data/hello.txt`);
    expect(r.state === "succeeded" && r.code === 200 && r.body === "hello, browser\n" && r.sinkFinished,
           "GET succeeds with the body", r);
    expect(r.headers["x-check"] === "yes" || r.headers["X-Check"] === "yes", "GET has the headers", r.headers);
    expect(r.total === 15 && r.received === 15 && r.progress === 1, "GET counts its bytes", r);

    r = await get("h", `HEAD ${base}/data/hello.txt`);
    expect(r.state === "succeeded" && r.code === 200 && r.body === "", "HEAD succeeds without a body", r);
    const length = Object.entries(r.headers).find(([k]) => k.toLowerCase() === "content-length");
    expect(length && length[1] === "15", "HEAD announces the length", r.headers);

    r = await get("r", `GET ${base}/data/hello.txt header=Range:bytes=0-4`);
    expect(r.state === "succeeded" && r.code === 206 && r.body === "hello", "a range comes back partial", r);

    r = await get("m", `GET ${base}/data/missing`);
    expect(r.state === "failed" && r.failure === "status" && r.code === 404 && r.error === "HTTP 404",
           "404 fails with its code", r);

    r = await get("d", `GET http://127.0.0.1:${await deadPort()}/data/hello.txt`);
    expect(r.state === "failed" && r.failure === "transfer" && r.code === 0 && r.error !== "",
           "a dead server fails with no answer", r);

    r = await get("p", `POST ${base}/data/echo body=statement`);
    expect(r.state === "succeeded" && r.body === "statement", "POST sends its body", r);

    r = await get("x", `GET ${base}/data/big max=1000`);
    expect(r.state === "failed" && r.failure === "too-large", "a body past its limit fails", r);
    r = await get("e", `GET ${base}/data/hello.txt expected=20`);
    expect(r.state === "failed" && r.failure === "body-size", "a body short of the expected size fails", r);

    // Into a file: stored only when whole; a failure leaves the old file as it was.
    r = await get("f", `GET ${base}/data/big file=/persistent/dl/big.bin`);
    const big = await run(page, "file-read /persistent/dl/big.bin");
    expect(r.state === "succeeded" && r.sinkFinished && big.text && big.text.length === 200000,
           "a download is stored in its file", {r, size: big.text && big.text.length});
    expect((await run(page, "file-read /persistent/dl/big.bin.part")).text === null, "no .part stays");
    await run(page, "file-write /persistent/dl/keep.txt old");
    r = await get("k", `GET ${base}/data/missing file=/persistent/dl/keep.txt`);
    expect(r.state === "failed" && (await run(page, "file-read /persistent/dl/keep.txt")).text === "old" &&
           (await run(page, "file-read /persistent/dl/keep.txt.part")).text === null,
           "a failed download leaves the stored file as it was", r);

    // Progress while the body comes.
    await run(page, `http-send s ${base}/data/slow`.replace("http-send s", "http-send s GET"));
    r = await until(page, "http-poll s", (x) => x.received >= 10000 || finished(x));
    expect(r.state === "running" && r.total === 20000 && r.progress > 0.4 && r.progress < 1,
           "progress shows while the body comes", r);
    r = await until(page, "http-poll s", finished);
    expect(r.state === "succeeded" && r.body.length === 20000, "the slow body arrives whole", r);

    // A server that stops sending: the time-out ends it and closes the connection.
    const closedBefore = served.closedEarly;
    r = await get("t", `GET ${base}/data/stall timeout=1`, 10);
    expect(r.state === "failed" && r.failure === "transfer" && /timed out/.test(r.error), "a stall times out", r);
    await run(page, `http-send a GET ${base}/data/stall`);
    await sleep(300);
    await run(page, "http-abort a");
    r = await run(page, "http-poll a");
    expect(r.state === "aborted", "abort ends the request at once", r);
    await run(page, `http-send l GET ${base}/data/stall`);
    await sleep(300);
    await run(page, "http-release l");
    await run(page, "http-poll g");
    expect((await run(page, "http-active")).active === 0, "released and aborted requests leave the client");
    await sleep(500);
    expect(served.closedEarly - closedBefore === 3, "time-out, abort and release close the connection",
           served.closedEarly - closedBefore);
    await context.close();
  },

  async language(browser, base) {
    for (const [locale, language] of [["it-IT", "it"], ["en-US", "en"], ["fr-FR", "fr"]]) {
      const context = await browser.newContext({locale});
      const page = await openPage(context, base);
      const d = await run(page, "device");
      expect(d.language === language, `locale ${locale} gives the language ${language}`, d.language);
      if (locale === "it-IT") {
        const table = [
          ["fr-FR|it-IT", "it|en", "it"], ["de-DE|en-GB", "it|en", "en"], ["fr-FR", "it|en", "fr"],
          ["EN-us", "it|en", "en"], ["*|it", "it|en", "it"], ["", "it|en", "en"], ["zh-Hant-TW", "it|en", "zh"],
          ["x-klingon|pt-BR", "it|en", "pt"],
        ];
        for (const [tags, known, want] of table) {
          const got = (await run(page, `language ${tags || "|"} ${known}`)).language;
          expect(got === want, `languages "${tags}" of "${known}" give ${want}`, got);
        }
        expect(!d.gyroscope && d.width > 0, "no gyroscope yet, a screen size", d);
        expect((await run(page, "open-url file:///etc/passwd")).opened === false, "a file link is refused");
        expect((await run(page, "open-url mailto:a@b.c")).opened === false, "a mail link is refused");
        const popup = context.waitForEvent("page", {timeout: 5000}).catch(() => null);
        expect((await run(page, `open-url ${base}/data/hello.txt`)).opened === true, "a web link opens");
        const tab = await popup;
        expect(tab !== null, "the link opens in a new tab");
        if (tab) {
          await tab.waitForLoadState();
          expect(tab.url() === base + "/data/hello.txt", "the new tab shows the link", tab.url());
          expect(await tab.evaluate(() => window.opener === null), "the new tab has no opener");
        }
      }
      await context.close();
    }
  },

  async offline(browser, base) {
    const context = await browser.newContext();
    const page = await openPage(context, base);
    expect((await run(page, "device")).reachable === true, "reachable while online");
    await context.setOffline(true);
    expect((await run(page, "device")).reachable === false, "not reachable while offline");
    await run(page, `http-send o GET ${base}/data/hello.txt`);
    let r = await until(page, "http-poll o", finished);
    expect(r.state === "failed" && r.failure === "transfer" && r.code === 0, "a request offline gets no answer", r);
    await context.setOffline(false);
    await run(page, `http-send n GET ${base}/data/hello.txt`);
    r = await until(page, "http-poll n", finished);
    expect(r.state === "succeeded", "back online the request succeeds", r);
    expect((await run(page, "device")).reachable === true, "reachable again once online");
    // Online but no answer at all: not reachable until something answers.
    await run(page, `http-send q GET http://127.0.0.1:${await deadPort()}/`);
    await until(page, "http-poll q", finished);
    expect((await run(page, "device")).reachable === false, "not reachable after a request got no answer");
    await run(page, `http-send b GET ${base}/data/hello.txt`);
    await until(page, "http-poll b", finished);
    expect((await run(page, "device")).reachable === true, "reachable once a request is answered");
    await context.close();
  },

  async "free-space"(browser, base) {
    const estimates = [
      ["a known estimate", `StorageManager.prototype.estimate = function() {
         return Promise.resolve({quota: 700 * 1048576, usage: 100 * 1048576 + 5}); };`, 599, 599],
      ["an estimate not yet answered", `StorageManager.prototype.estimate = function() {
         return new Promise(function() {}); };`, 0, -1],
      ["no estimate at all", `Object.defineProperty(Navigator.prototype, "storage", {get: function() {
         return undefined; }});`, -1, -1],
      ["a refused estimate", `StorageManager.prototype.estimate = function() {
         return Promise.reject(new Error("no")); };`, -1, -1],
    ];
    for (const [what, script, device, storage] of estimates) {
      const context = await browser.newContext();
      await context.addInitScript(script);
      const page = await openPage(context, base);
      const d = await until(page, "device", (x) => x.free === device && x.storageFree === storage, 5);
      expect(d.free === device && d.storageFree === storage,
             `${what}: the device says ${device} MB, the storage ${storage}`, d);
      await context.close();
    }
  },

  async storage(browser, base) {
    const context = await browser.newContext();
    const page = await openPage(context, base);
    expect((await run(page, "persist-state")).problem === "", "the data folder is on IndexedDB");
    await run(page, "file-append /persistent/records/history.jsonl {\"verb\":\"initialized\"}");
    await run(page, "file-append /persistent/records/history.jsonl {\"verb\":\"completed\"}");
    await run(page, "file-write /persistent/aed360/version.txt video.mp4,3");
    await run(page, "file-write /tmp/scratch.txt gone");
    const s = await until(page, "persist-state", (x) => x.pending === 0);
    expect(s.pending === 0 && s.error === "", "the writes reach IndexedDB", s);
    await page.reload();
    await page.waitForFunction(() => Module.servicesReady === true);
    let got = await run(page, "file-read /persistent/records/history.jsonl");
    expect(got.text === "{\"verb\":\"initialized\"}\n{\"verb\":\"completed\"}\n", "records outlive a reload", got);
    got = await run(page, "file-read /persistent/aed360/version.txt");
    expect(got.text === "video.mp4,3", "the store outlives a reload", got);
    expect((await run(page, "file-read /tmp/scratch.txt")).text === null, "what is outside the data folder goes");

    await context.close();

    // The instance claim holds between tabs and goes with the tab: by the
    // folder's Web Lock, and by a lease where the browser has no Web Locks.
    for (const [how, script] of [["a Web Lock", ""],
                                 ["a lease", `Object.defineProperty(Navigator.prototype, "locks", {get: function() {
                                    return undefined; }});`]]) {
      const tabs = await browser.newContext();
      if (script) await tabs.addInitScript(script);
      const first = await openPage(tabs, base);
      expect(await first.evaluate(() => Module.aed360FolderLock) === (script ? "unavailable" : "held"),
             `the folder is claimed by ${how}`, await first.evaluate(() => Module.aed360FolderLock));
      let claim = await run(first, "claim /persistent/aed360.lock");
      expect(claim.held, `the first tab claims the folder (${how})`, claim);
      const second = await openPage(tabs, base);
      claim = await run(second, "claim /persistent/aed360.lock");
      expect(!claim.held && claim.elsewhere, `a second tab finds the folder claimed (${how})`, claim);
      await first.close();
      claim = await until(second, "claim /persistent/aed360.lock", (x) => x.held, 5);
      expect(claim.held, `the claim is free once the first tab has gone (${how})`, claim);
      await second.reload();
      await second.waitForFunction(() => Module.servicesReady === true);
      claim = await run(second, "claim /persistent/aed360.lock");
      expect(claim.held, `the holder claims the folder again after a reload (${how})`, claim);
      await tabs.close();
    }
  },

  // The player is handed an object URL of a stored file, never a path; a
  // changed or removed file's old URL stops working.
  async playable(browser, base) {
    const context = await browser.newContext();
    const page = await openPage(context, base);
    const read = (url) => page.evaluate((u) => fetch(u).then((r) => r.text(), () => null), url);
    await run(page, `http-send v GET ${base}/data/big file=/persistent/video/a.mp4`);
    expect((await until(page, "http-poll v", finished)).state === "succeeded", "the video is downloaded");
    const first = (await run(page, "playable /persistent/video/a.mp4")).location;
    expect(first.startsWith("blob:"), "a stored video plays from an object URL", first);
    const body = await read(first);
    expect(body && body.length === 200000, "the URL holds the stored bytes", body && body.length);
    expect((await run(page, "playable /persistent/video/a.mp4")).location === first, "asked again, the same URL");

    await run(page, "file-write /persistent/video/a.mp4 replaced");
    const second = (await run(page, "playable /persistent/video/a.mp4")).location;
    expect(second !== first && await read(second) === "replaced", "a changed file gets a new URL", second);
    expect(await read(first) === null, "the old URL is revoked");
    expect((await run(page, "file-delete /persistent/video/a.mp4")).deleted, "the video is removed");
    expect((await run(page, "file-read /persistent/video/a.mp4")).text === null,
           "the file it replaced does not come back");
    expect((await run(page, "playable /persistent/video/a.mp4")).location === "/persistent/video/a.mp4",
           "a removed video has no URL: its name comes back as it is");
    expect(await read(second) === null, "and its URL is revoked");
    expect((await run(page, "playable /persistent/video/none.mp4")).location === "/persistent/video/none.mp4",
           "nor has a missing one");
    await context.close();
  },

  // A download the browser refuses to keep for its quota is the space
  // failure, and nothing of it stays behind.
  async quota(browser, base) {
    const context = await browser.newContext();
    const page = await openPage(context, base);
    expect((await run(page, "persist-state")).problem === "", "the data folder is on IndexedDB");
    const cdp = await context.newCDPSession(page);
    await cdp.send("Storage.overrideQuotaForOrigin", {origin: base, quotaSize: 100000});
    await run(page, `http-send f GET ${base}/data/big file=/persistent/dl/big.bin`);
    let r = await until(page, "http-poll f", finished, 20);
    expect(r.state === "failed" && r.failure === "no-space" && /quota/.test(r.error),
           "a download over the quota fails for space", r);
    expect((await run(page, "file-read /persistent/dl/big.bin")).text === null, "the refused file is gone");
    expect((await run(page, "file-read /persistent/dl/big.bin.part")).text === null, "no .part stays");

    await cdp.send("Storage.overrideQuotaForOrigin", {origin: base});
    await run(page, `http-send g GET ${base}/data/big file=/persistent/dl/big.bin`);
    r = await until(page, "http-poll g", finished, 20);
    expect(r.state === "succeeded", "with room again the download is stored", r);
    await page.reload();
    await page.waitForFunction(() => Module.servicesReady === true);
    const big = await run(page, "file-read /persistent/dl/big.bin");
    expect(big.text && big.text.length === 200000, "and outlives a reload", {size: big.text && big.text.length});
    await context.close();
  },

  async sound(browser, base) {
    const context = await browser.newContext({hasTouch: true});
    // Headless chromium lets every page sound; a phone's browser keeps a new
    // context suspended until the page is touched, as this does.
    await context.addInitScript(`window.AudioContext = class extends AudioContext {
      constructor(...args) { super(...args); this.suspend(); } };`);
    const page = await openPage(context, base);
    const state = () => page.evaluate(() => Module.aed360Audio.ctx && Module.aed360Audio.ctx.state);
    await page.waitForFunction(() => Module.aed360Audio.ctx.state === "suspended", null, {timeout: 5000})
      .catch(() => {});
    expect(await state() === "suspended", "sound waits for the first touch", await state());
    let v = await run(page, "sound-play music background_music Music loop 0.5");
    expect(v.voice > 0 && v.clip, "a looping clip plays", v);
    let s = await run(page, "sound-voice music");
    expect(s.playing && Math.abs(s.gain - 0.5) < 1e-3, "its gain is its volume", s);
    expect(await page.evaluate(() => Object.values(Module.aed360Audio.voices).every((x) => !x.source)),
           "nothing sounds before the touch");
    await page.touchscreen.tap(10, 10);
    await page.waitForFunction(() => Module.aed360Audio.ctx.state === "running", null, {timeout: 5000});
    await page.waitForFunction(() => Object.values(Module.aed360Audio.voices).some((x) => x.source), null,
                               {timeout: 5000});
    await run(page, "sound-level VolumeMusic -6.0206");
    s = await run(page, "sound-voice music");
    expect(Math.abs(s.gain - 0.25) < 1e-3, "the music level reaches the playing voice", s);
    const node = await page.evaluate(() => Object.values(Module.aed360Audio.voices)[0].gain.gain.value);
    expect(Math.abs(node - 0.25) < 1e-3, "the voice's gain node follows", node);
    v = await run(page, "sound-play fx final_feedback SFX once 1");
    s = await run(page, "sound-voice fx");
    expect(s.playing && Math.abs(s.gain - 1) < 1e-3, "an effect plays at the effects level", s);
    await sleep(1500);
    expect(!(await run(page, "sound-voice fx")).playing, "a one-shot ends");
    await run(page, "sound-stop music");
    expect(!(await run(page, "sound-voice music")).playing, "a stopped loop stops");
    v = await run(page, "sound-play none no_such_clip SFX once 1");
    expect(v.voice === 0 && !v.clip, "a missing clip plays nothing", v);
    await context.close();
  },

  // deviceorientation is the gyroscope: present once it reports angles, the
  // attitude as the screen is turned, asked for on the first tap where the
  // browser wants the user's consent.
  async sensor(browser, base) {
    const context = await browser.newContext({hasTouch: true, isMobile: true, viewport: {width: 412, height: 915}});
    await context.addInitScript(`window.asked = 0;
      DeviceOrientationEvent.requestPermission = () => { window.asked++; return Promise.resolve("granted"); };`);
    const page = await openPage(context, base);
    let s = await run(page, "sensor");
    expect(!s.reporting && !s.gyroscope, "no gyroscope before the sensor reports", s);
    await orientation(page, null, null, null);
    s = await run(page, "sensor enable");
    expect(!s.reporting && !s.gyroscope && !s.enabled, "an event without angles is no sensor", s);
    await orientation(page, 0, 90, 0);
    s = await run(page, "sensor");
    expect(s.reporting && s.gyroscope && s.enabled, "the sensor's first angles: a gyroscope, enabled as asked before", s);
    const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 1e-3);
    expect(near(s.attitude, [0.7071, 0, 0, 0.7071]), "held upright: the upright attitude", s.attitude);
    await page.setViewportSize({width: 915, height: 412});
    await sleep(200);
    await orientation(page, 90, 0, -90);
    await page.waitForFunction(() => screen.orientation.angle === 90, null, {timeout: 5000}).catch(() => {});
    await orientation(page, null, null, null);  // as the browser sends after a resize: the last angles stay
    s = await run(page, "sensor");
    expect(near(s.attitude, [0.7071, 0, 0, 0.7071]), "held upright in landscape, the screen turned: upright",
           [s.attitude, await page.evaluate(() => screen.orientation.angle)]);
    const heads = [
      ["upright, looking north", "0 90 0 0", [0, 0, 1], [0, 1, 0]],
      ["turned left", "90 90 0 0", [-1, 0, 0], [0, 1, 0]],
      ["turned right", "-90 90 0 0", [1, 0, 0], [0, 1, 0]],
      ["tilted back: looking up", "0 120 0 0", [0, 0.5, 0.866], [0, 0.866, -0.5]],
      ["flat, screen up: looking down", "0 0 0 0", [0, -1, 0], [0, 0, 1]],
      ["landscape, top to the left, screen turned", "90 0 -90 90", [0, 0, 1], [0, 1, 0]],
      ["landscape, top to the right, screen turned", "-90 0 90 -90", [0, 0, 1], [0, 1, 0]],
    ];
    for (const [what, angles, forward, up] of heads) {
      const h = (await run(page, "head " + angles)).head;
      expect(near(h.forward, forward) && near(h.up, up), what, h);
    }
    expect(await page.evaluate(() => window.asked) === 0, "the permission is not asked without a tap");
    await page.touchscreen.tap(10, 10);
    await page.touchscreen.tap(10, 10);
    await sleep(200);
    expect(await page.evaluate(() => window.asked) === 1, "the first tap asks for it, once",
           await page.evaluate(() => window.asked));
    await context.close();
  },

  // The stereo viewer: full screen, the close mark and Escape press its
  // close button, the head turns by a drag without a sensor and follows the
  // sensor once it reports; recentring makes the current look straight ahead.
  async viewer(browser, base) {
    const context = await browser.newContext();
    const page = await openPage(context, base);
    await page.mouse.click(5, 5);  // full screen needs the user's gesture
    let v = await run(page, "viewer-open");
    expect(v.active && v.on && v.closeMark, "the viewer starts in stereo with its close mark", v);
    const log = async () => (await run(page, "log")).log.join("\n");
    expect(/viewer: no orientation sensor; a drag turns the head/.test(await log()), "no sensor: said", await log());
    await page.waitForFunction(() => !!document.fullscreenElement, null, {timeout: 5000}).catch(() => {});
    expect(await page.evaluate(() => !!document.fullscreenElement), "the page is full screen");
    // The page's change reaches the log with the frame after its event.
    for (let i = 0; i < 40 && !/viewer: full screen/.test(await log()); ++i) {
      await sleep(50);
      await run(page, "viewer-frame");
    }
    expect(/viewer: full screen/.test(await log()), "and says so", await log());
    const awake = () => page.evaluate(() => !!(window.aed360WakeLock && window.aed360WakeLock.lock));
    await page.waitForFunction(() => window.aed360WakeLock && window.aed360WakeLock.lock, null, {timeout: 5000})
      .catch(() => {});
    expect(await awake(), "the screen is kept awake");
    await run(page, "never-sleep on");  // the training's own wish outlasts the viewer

    expect((await run(page, "viewer-press 400 200")).took, "a press in the viewer is the viewer's");
    await run(page, "viewer-drag 625 200");
    await run(page, "viewer-drag 850 200");
    await run(page, "viewer-release");
    v = await run(page, "viewer");
    expect(v.head.forward[0] > 0.99 && !v.closePressed, "a drag of 450 pixels turns the head right", v);

    expect((await run(page, `viewer-press ${v.mark[0]} ${v.mark[1]}`)).took, "the close mark takes its press");
    await run(page, "viewer-release");
    expect((await run(page, "viewer")).closePressed, "the close button is pressed");
    await run(page, "viewer-frame");
    expect(!(await run(page, "viewer")).closePressed, "for one frame");
    expect(!(await run(page, "viewer-key a")).took, "other keys are not the viewer's");
    expect((await run(page, "viewer-key Escape")).took && (await run(page, "viewer")).closePressed,
           "Escape presses it too");
    await run(page, "viewer-frame");

    await orientation(page, 90, 90, 0);
    v = await run(page, "viewer");
    expect(v.head.forward[0] < -0.99, "the sensor's look (to the left) replaces the drag", v);
    await run(page, "viewer-recenter");
    v = await run(page, "viewer");
    expect(v.head.forward[2] > 0.99, "recentred: straight ahead", v);

    await run(page, "viewer-stop");
    v = await run(page, "viewer");
    expect(!v.on && !v.closeMark && v.head.forward[2] > 0.99, "stopped: the phone view, the head at rest", v);
    expect(!(await run(page, "viewer-press 400 200")).took, "presses are the pointer's again");
    await page.waitForFunction(() => !document.fullscreenElement, null, {timeout: 5000}).catch(() => {});
    expect(await page.evaluate(() => !document.fullscreenElement), "full screen is left");
    await sleep(300);
    expect(await awake(), "the screen stays awake while the device never sleeps");
    await run(page, "never-sleep off");
    await page.waitForFunction(() => !window.aed360WakeLock.lock, null, {timeout: 5000}).catch(() => {});
    expect(!(await awake()), "and may sleep once no one wants it awake");
    await context.close();

    const broken = await openPage(await browser.newContext(), base);
    v = await run(broken, "viewer-open no offscreen picture");
    expect(!v.active && !v.on, "a renderer without the stereo view makes no loader active", v);
    const said = (await run(broken, "log")).log.join("\n");
    expect(/viewer: the stereo view cannot be shown: no offscreen picture/.test(said), "and says why", said);
  },
};

// A deviceorientation event as a phone's browser sends it (null: no angles).
const orientation = (page, alpha, beta, gamma) => page.evaluate(([a, b, g]) =>
  window.dispatchEvent(new DeviceOrientationEvent("deviceorientation", {alpha: a, beta: b, gamma: g})),
  [alpha, beta, gamma]);

(async () => {
  const playwright = playwrightForCase(cases, caseName);
  const {server, served} = await startServer();
  const base = "http://127.0.0.1:" + server.address().port;
  const browser = await playwright.chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--autoplay-policy=user-gesture-required"],
  });
  try {
    await cases[caseName](browser, base, served);
  } catch (e) {
    caseStopped(e);
  } finally {
    await browser.close();
    server.close();
  }
  reportAndExit(caseName);
})();
