// Drives video_check.html in Debian's chromium through playwright-core
// against a loopback HTTP server of its own, with clips made by ffmpeg, one
// case a run:
//   node video_driver.js PAGE_DIR CASE
// CASE: playback, errors, stored-file. Exits 0 when every check held, 1 when
// one failed (each printed), 77 when the browser, playwright-core or ffmpeg
// is missing.
"use strict";
const http = require("http");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {spawnSync} = require("child_process");

const [pageDir, caseName] = process.argv.slice(2);

const {failures, expect, SKIP, playwrightForCase, caseStopped, reportAndExit} = require("../browser_checks");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A two-second equirectangular clip with moving content and a tone, as the
// content server's videos are coded (H.264, AAC, MP4 with the index first).
function makeClip(folder) {
  const out = path.join(folder, "clip.mp4");
  const made = spawnSync("ffmpeg", ["-nostdin", "-hide_banner", "-v", "error", "-y",
    "-f", "lavfi", "-i", "testsrc2=s=512x256:r=30:d=2", "-f", "lavfi", "-i", "sine=frequency=220:duration=2",
    "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "30", "-c:a", "aac",
    "-movflags", "+faststart", "-t", "2", out]);
  if (made.status !== 0) return null;
  fs.writeFileSync(path.join(folder, "garbage.mp4"), Buffer.alloc(40000, 7));
  return out;
}

// The loopback server: the page under /page/, the clips under /data/ (with ranges).
function startServer(folder) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".mp4": "video/mp4"};
    let file = null;
    if (url.pathname.startsWith("/page/")) file = path.join(pageDir, path.basename(url.pathname));
    if (url.pathname.startsWith("/data/")) file = path.join(folder, path.basename(url.pathname));
    if (!file || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    const body = fs.readFileSync(file);
    const type = types[path.extname(file)] || "application/octet-stream";
    const range = /^bytes=(\d+)-(\d*)$/.exec(req.headers.range || "");
    if (range) {
      const first = Number(range[1]), last = range[2] ? Math.min(Number(range[2]), body.length - 1) : body.length - 1;
      res.writeHead(206, {"Content-Type": type, "Accept-Ranges": "bytes", "Content-Length": last - first + 1,
                          "Content-Range": `bytes ${first}-${last}/${body.length}`});
      res.end(body.subarray(first, last + 1));
      return;
    }
    res.writeHead(200, {"Content-Type": type, "Accept-Ranges": "bytes", "Content-Length": body.length});
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function openPage(browser, base) {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log("page error: " + e.message));
  await page.goto(base + "/page/video_check.html");
  await page.waitForFunction(() => window.Module && Module.videoReady, null, {timeout: 20000});
  const ready = await page.evaluate(() => Module.videoReady);
  if (ready !== true) throw new Error("the page cannot check: " + ready);
  return page;
}

const run = (page, command) => page.evaluate((c) => window.check(c), command);
const frames = (page, ms) => page.evaluate((m) => window.frames(m), ms);

// Frames until done(status) or seconds pass; the last status.
async function until(page, done, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  let last;
  do {
    last = await frames(page, 50);
    if (done(last)) return last;
  } while (Date.now() < end);
  return last;
}

const cases = {
  async playback(browser, base) {
    const page = await openPage(browser, base);
    let s = await run(page, `load ${base}/data/clip.mp4 hold`);
    expect(s.length === 0 && !s.playing, "nothing is known before the element has loaded", s);
    s = await until(page, (x) => x.length > 0 && x.texture);
    expect(Math.abs(s.length - 2) < 0.1, "the length is the clip's", s);
    expect(!s.playing && s.time === 0, "a held load stays at the start", s);
    expect(s.texture && s.uploads >= 1, "the first picture reaches the texture while held", s);
    const still = await run(page, "picture");
    expect(still && still.mean.some((v) => v > 20), "the texture holds the video's picture", still);
    let heldUploads = s.uploads;
    s = await frames(page, 500);
    expect(s.uploads === heldUploads, "a held video uploads nothing more", {before: heldUploads, after: s.uploads});
    // The context's objects gone (a lost context): a new texture gets the held picture again.
    s = await run(page, "release-gl");
    expect(!s.texture, "no picture without a texture", s);
    s = await frames(page, 100);
    expect(s.texture && s.uploads === heldUploads + 1, "a new texture gets the held picture once", s);
    expect((await run(page, "picture")).hash === still.hash, "the same held picture", s);
    heldUploads = s.uploads;

    await run(page, "count-allocations");
    s = await run(page, "play");
    expect(s.playing, "playing as soon as play is asked", s);
    s = await frames(page, 800);
    expect(s.time > 0.4 && s.time < 1.6, "time advances while playing", s);
    expect(s.uploads - heldUploads >= 10, "new frames are uploaded while playing", s);
    expect(s.uploads - heldUploads <= 40, "a frame is uploaded once, not once per animation frame", s);
    expect(s.allocations === 0, "the frames allocate nothing", s);
    const moving = await run(page, "picture");
    expect(moving.hash !== still.hash, "the picture changes as the video plays", {still, moving});

    s = await run(page, "pause");
    expect(!s.playing, "not playing as soon as pause returns", s);
    const heldAt = (await frames(page, 100)).time;
    s = await frames(page, 400);
    expect(Math.abs(s.time - heldAt) < 0.01, "pause holds the position", {heldAt, s});

    await run(page, "seek 1.5");
    s = await until(page, (x) => x.uploads > 0 && Math.abs(x.time - 1.5) < 0.05);
    expect(Math.abs(s.time - 1.5) < 0.05, "a seek moves the position", s);
    const afterSeek = s.uploads;
    s = await until(page, (x) => x.uploads > afterSeek, 3);
    expect(s.uploads > afterSeek || (await run(page, "picture")).hash !== moving.hash,
           "the picture at the new position reaches the texture while held", s);
    s = await run(page, "seek 99");
    expect(Math.abs(s.time - s.length) < 0.05, "a seek past the end is clamped to the length", s);
    await run(page, "seek 1.5");

    await run(page, "play");
    s = await until(page, (x) => x.ends > 0, 5);
    expect(s.ends === 1 && !s.playing, "the end is raised once and playback stops", s);
    s = await frames(page, 500);
    expect(s.ends === 1, "the end is not raised again", s);
    await run(page, "play");
    s = await frames(page, 300);
    expect(s.playing && s.time < 1, "play after the end starts again from the beginning", s);
    s = await until(page, (x) => x.ends > 1, 5);
    expect(s.ends === 2, "a second playthrough raises its own end", s);

    s = await run(page, "stop");
    s = await frames(page, 200);
    expect(!s.playing && s.time === 0 && s.length > 0, "stop rewinds and keeps the video", s);
    await run(page, "volume 0.25");
    const volume = await page.evaluate(() => Object.values(Module.aed360Video.players)[0].v.volume);
    expect(Math.abs(volume - 0.25) < 1e-6, "the first track's volume reaches the element", volume);
    expect(s.errors.length === 0, "no errors on the way", s);

    await run(page, "remove");
    const left = await page.evaluate(() => ({players: Object.keys(Module.aed360Video.players).length,
                                              elements: document.querySelectorAll("video").length}));
    expect(left.players === 0 && left.elements === 0, "a destroyed player leaves no element behind", left);
  },

  async errors(browser, base) {
    const page = await openPage(browser, base);
    const table = [
      {what: "an empty path", load: "", says: /no video to open/},
      {what: "a missing address", load: `${base}/data/missing.mp4`, says: /./},
      {what: "a file that is no video", load: `${base}/data/garbage.mp4`, says: /decoded|not supported/},
      {what: "a missing stored file", load: "/persistent/videos/none.mp4", says: /no video file \/persistent\/videos\/none\.mp4/},
    ];
    let seen = 0;
    for (const row of table) {
      let s = await run(page, `load ${row.load} play`);
      expect(s.errors.length === seen, `${row.what}: the error waits for the next frame`, s);
      s = await until(page, (x) => x.errors.length > seen, 10);
      expect(s.errors.length === seen + 1, `${row.what}: reported once`, s);
      expect(row.says.test(s.errors[seen] || ""), `${row.what}: the message says why`, s.errors[seen]);
      expect(!s.playing && s.length === 0, `${row.what}: nothing plays`, s);
      seen = s.errors.length;
      s = await frames(page, 200);
      expect(s.errors.length === seen, `${row.what}: not reported again`, s);
    }
    // After failures the player still plays.
    await run(page, `load ${base}/data/clip.mp4 play`);
    const s = await until(page, (x) => x.time > 0.3, 10);
    expect(s.playing && s.time > 0.3 && s.errors.length === seen, "a good video plays after the failures", s);
  },

  // A video the storage keeps as a file of the page's file system.
  async "stored-file"(browser, base) {
    const page = await openPage(browser, base);
    await page.evaluate(async (url) => {
      const bytes = new Uint8Array(await (await fetch(url)).arrayBuffer());
      Module.FS.mkdirTree("/persistent/videos");
      Module.FS.writeFile("/persistent/videos/clip.mp4", bytes);
    }, `${base}/data/clip.mp4`);
    await run(page, "load /persistent/videos/clip.mp4 play");
    let s = await until(page, (x) => x.time > 0.3, 10);
    expect(Math.abs(s.length - 2) < 0.1 && s.playing && s.texture, "a stored file plays through an object URL", s);
    const src = await page.evaluate(() => Object.values(Module.aed360Video.players)[0].v.src);
    expect(src.startsWith("blob:"), "the element plays an object URL", src);
    // The stored file's URL is the storage's: it stays until the file changes.
    await run(page, `load ${base}/data/clip.mp4 hold`);
    s = await until(page, (x) => x.length > 0, 10);
    const now = await page.evaluate(() => Object.values(Module.aed360Video.players)[0].v.src);
    expect(now === `${base}/data/clip.mp4`, "an address is played as it is", now);
  },
};

(async () => {
  const playwright = playwrightForCase(cases, caseName);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "video-check-"));
  if (!makeClip(folder)) {
    console.log("SKIPPED: needs ffmpeg with libx264");
    process.exit(SKIP);
  }
  const server = await startServer(folder);
  const base = "http://127.0.0.1:" + server.address().port;
  const browser = await playwright.chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--autoplay-policy=user-gesture-required"],
  });
  try {
    await cases[caseName](browser, base);
  } catch (e) {
    caseStopped(e);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
  reportAndExit(caseName);
})();
