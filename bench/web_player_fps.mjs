// The page's video player against a plain <video> page doing the same upload
// (web_player_fps.html), in Debian's chromium headless at a phone's size:
// frames drawn per second and the time each video upload blocks, at pixel
// ratio 1 and 2.625, mono and stereo; one run each.
//   node bench/web_player_fps.mjs --tool build/test/tools/aed360-content --page build/web/page [--seconds 4]
import fs from 'fs';
import os from 'os';
import path from 'path';
import { spawn, spawnSync } from 'child_process';
import { createRequire } from 'module';
import { fileURLToPath } from 'url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../tests/web/'));
const { loadPlaywright } = require('./browser_checks.js');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const args = process.argv.slice(2);
const opt = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const tool = opt('--tool', 'build/test/tools/aed360-content');
const pageDir = opt('--page', 'build/web/page');
const seconds = Number(opt('--seconds', '4'));

// Counts the frames (one clear each) and times every upload of a video element.
function measuring() {
  const proto = WebGL2RenderingContext.prototype;
  const stats = (window.__fps = { clears: 0, uploads: 0, uploadMs: 0, from: 0 });
  const clear = proto.clear;
  proto.clear = function (...a) { stats.clears++; return clear.apply(this, a); };
  const upload = proto.texImage2D;
  proto.texImage2D = function (...a) {
    if (!(a[a.length - 1] instanceof HTMLVideoElement)) return upload.apply(this, a);
    const t = performance.now();
    const r = upload.apply(this, a);
    stats.uploads++;
    stats.uploadMs += performance.now() - t;
    return r;
  };
}

async function measure(page) {
  await page.evaluate(() => Object.assign(window.__fps, { clears: 0, uploads: 0, uploadMs: 0, from: performance.now() }));
  await sleep(seconds * 1000);
  return page.evaluate(() => {
    const s = window.__fps, t = (performance.now() - s.from) / 1000;
    return { fps: s.clears / t, uploadsPerSecond: s.uploads / t, uploadMs: s.uploads ? s.uploadMs / s.uploads : 0 };
  });
}

async function tap(page, target) {
  const end = Date.now() + 20000;
  for (;;) {
    const at = await page.evaluate((q) => window.aed360.centre(q), target);
    if (at && at.x !== undefined) { await page.touchscreen.tap(at.x, at.y); await sleep(300); return; }
    if (Date.now() > end) throw new Error('cannot tap ' + target);
    await sleep(200);
  }
}

// The training's page up to the video on the phone (or in the viewer).
async function appRun(page, base, stereo) {
  await page.goto(base + 'app/');
  await page.waitForFunction(() => window.aed360 && window.aed360.centre, null, { timeout: 30000 });
  for (const t of ['Canvas_MO/page2/englishButton', 'Canvas_MO/page2/StartButton',
    'Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn', 'Canvas_MO/Page_DaeSelector/daeZollBtn']) await tap(page, t);
  await page.waitForFunction(() => /stored/.test(window.aed360.tree()), null, { timeout: 60000 });
  await tap(page, 'Canvas_MO/Page_DaeSelector/daeZollBtn');
  await tap(page, stereo ? 'Canvas_MO/Page_Device/vrBtn' : 'Canvas_MO/Page_Device/mobileBtn');
  await sleep(1500);  // past the still before the video
}

const playwright = loadPlaywright();
if (!playwright || !fs.existsSync('/usr/bin/chromium')) {
  console.log('needs npm playwright-core and /usr/bin/chromium');
  process.exit(77);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'web-player-fps-'));
const content = path.join(work, 'content');
const made = spawnSync(tool, ['sample', content, '--only', 'ExtraOspedaliero_Zoll_en', '--duration', '60'],
  { encoding: 'utf8' });
if (made.status !== 0) throw new Error('no sample: ' + made.stderr);
const page = path.join(work, 'page');
fs.cpSync(pageDir, page, { recursive: true });
fs.copyFileSync(path.join(here, 'web_player_fps.html'), path.join(page, 'plain.html'));
const server = spawn(tool, ['serve', content, '--port', '0', '--page', page], { stdio: ['ignore', 'pipe', 'ignore'] });
const base = await new Promise((resolve) => {
  let out = '';
  server.stdout.on('data', (c) => { out += c; const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(out); if (m) resolve(m[0]); });
});
const browser = await playwright.chromium.launch({ executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
const rows = [];
try {
  for (const ratio of [1, 2.625])
    for (const stereo of [false, true]) {
      const row = { ratio, view: stereo ? 'stereo' : 'mono' };
      for (const which of ['plain', 'player']) {
        const context = await browser.newContext({ viewport: stereo ? { width: 915, height: 412 } : { width: 412, height: 915 },
          deviceScaleFactor: ratio, hasTouch: true, isMobile: true, locale: 'en-US' });
        await context.addInitScript(measuring);
        const tab = await context.newPage();
        try {
          if (which === 'plain') {
            await tab.goto(`${base}app/plain.html?stereo=${stereo ? 1 : 0}&video=${base}ExtraOspedaliero_Zoll_en.mp4`);
            await sleep(1500);
          } else {
            await appRun(tab, base, stereo);
          }
          row[which] = await measure(tab);
        } catch (e) {
          row[which] = { error: String(e.message || e).split('\n')[0] };
        }
        await context.close();
      }
      rows.push(row);
      console.log(JSON.stringify(row));
    }
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
const cell = (m) => (m.error ? 'n/a' : !m.uploadsPerSecond ? 'no video shown' : `${m.fps.toFixed(1)} fps, ${m.uploadsPerSecond.toFixed(1)} uploads/s, ${m.uploadMs.toFixed(2)} ms`);
console.log('\n| pixel ratio | view | plain <video> page | the page\'s player |\n|---|---|---|---|');
for (const r of rows) console.log(`| ${r.ratio} | ${r.view} | ${cell(r.plain)} | ${cell(r.player)} |`);
