// The browser tests' harness: the content server on a free loopback port
// with the page and a small sample content, chromium as a phone, and the
// headless driver as the reference. A case is a list of steps in the
// driver's script words; each runs through the headless application first
// (its dumps are what the page must show), then in the browser by touch.
//
// usage: node FILE_test.mjs --tool AED360_CONTENT --app AED360 --page DIR --work DIR [--only NAME]
// Exits 0 when every case passed, 1 at a failure, 77 when chromium cannot start.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';

export const SKIP = 77;
const kPageWait = 60000;  // the first load compiles the module
const kStepWait = 15000;
const kCaseWait = 180000;  // a case that hangs (a browser gone) fails, and the next runs
const kRunWait = 540000;   // below ctest's limit, so that a hung run still says why

function options(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    out[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ['tool', 'app', 'page', 'work'])
    if (!out[name]) throw new Error(`--${name} is missing`);
  return out;
}

// The driver's tree dump as a map from "Root/child/..." to {text, flags};
// `base` is the path of the dumped object's parent. Fades ([alpha ...]) are
// left out: they are moments, not what a page shows.
export function parseTree(text, base = '') {
  const nodes = new Map();
  const stack = [];
  for (const line of text.split('\n')) {
    if (!line.trim() || line.endsWith(' (inactive)')) continue;
    const m = /^( *)(.*?)((?: \[[^\]]*\])*)(?: "((?:[^"\\]|\\.)*)")?$/.exec(line);
    const depth = m[1].length / 2;
    stack.length = depth;
    stack.push(m[2]);
    const key = (base ? base + '/' : '') + stack.join('/');
    if (nodes.has(key)) continue;  // the driver finds the first of two namesakes
    const flags = m[3].split(/ (?=\[)/).filter((f) => f && !f.startsWith('[alpha')).join(' ');
    const label = m[4] === undefined ? null : m[4].replace(/\\(.)/g, (_, c) => (c === 'n' ? '\n' : c));
    nodes.set(key, { text: label, flags });
  }
  return nodes;
}

// What differs between two parsed trees, one line each (empty when equal).
export function treeDifferences(expected, actual) {
  const out = [];
  for (const [key, want] of expected) {
    const got = actual.get(key);
    if (!got) out.push(`missing ${key}`);
    else if (got.text !== want.text) out.push(`${key}: text ${JSON.stringify(got.text)}, not ${JSON.stringify(want.text)}`);
    else if (got.flags !== want.flags) out.push(`${key}: "${got.flags}", not "${want.flags}"`);
  }
  for (const key of actual.keys()) if (!expected.has(key)) out.push(`unexpected ${key}`);
  return out;
}

function subtree(nodes, root) {
  const out = new Map();
  for (const [key, value] of nodes) if (key === root || key.startsWith(root + '/')) out.set(key, value);
  return out;
}

const parent = (p) => p.split('/').slice(0, -1).join('/');

// page.evaluate, failing when the page does not answer in time: a page whose
// main thread is stuck would otherwise hold the test until its time runs out.
const kAnswerWait = 10000;
async function ask(page, fn, arg) {
  let timer;
  const stuck = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`the page did not answer within ${kAnswerWait / 1000} s ` +
                                              '(its main thread is blocked)')), kAnswerWait);
  });
  return Promise.race([page.evaluate(fn, arg), stuck]).finally(() => clearTimeout(timer));
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A step: [verb, ...words]; texts in double quotes are kept whole, and
// "# label" at the end names a dump's screenshot.
function words(step) {
  return step.replace(/\s#.*$/, '').match(/"(?:[^"\\]|\\.)*"|\S+/g);
}

// The small sample made once per work folder (the sample tool's own videos).
export function sampleContent(tool, work) {
  const content = path.join(work, 'content');
  if (fs.existsSync(path.join(content, 'version.txt'))) return content;
  const made = spawnSync(tool, ['sample', content, '--only', 'ExtraOspedaliero_Zoll_it,ExtraOspedaliero_Zoll_en',
    '--duration', '1'], { encoding: 'utf8' });
  if (made.status !== 0) throw new Error(`the sample content was not made:\n${made.stdout}${made.stderr}`);
  return content;
}

// `aed360-content serve` on a free loopback port, with the page under /app/
// when `page` names one; its request log in `logFile`.
function startServer(tool, content, page, logFile) {
  return new Promise((resolve, reject) => {
    const log = fs.openSync(logFile, 'w');
    const args = ['serve', content, '--port', '0', ...(page ? ['--page', page] : [])];
    const server = spawn(tool, args, { stdio: ['ignore', 'pipe', log] });
    let out = '';
    const timer = setTimeout(() => reject(new Error(`the content server printed no address: ${out}`)), 20000);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ url: m[0], log: logFile, stop: () => server.kill('SIGTERM') });
      }
    });
    server.on('exit', (code) => reject(new Error(`the content server ended (${code}): ${out}`)));
  });
}

export class Harness {
  constructor(argv = process.argv.slice(2)) {
    this.opts = options(argv);
    fs.mkdirSync(this.opts.work, { recursive: true });
    this.failures = 0;
  }

  async start() {
    if (!fs.existsSync(path.join(this.opts.page, 'index.html')))
      throw new Error(`there is no page in ${this.opts.page}: build it with cmake --preset web && ` +
                      'cmake --build build/web --target aed360_web');
    this.content = sampleContent(this.opts.tool, this.opts.work);
    this.server = await startServer(this.opts.tool, this.content, this.opts.page, path.join(this.opts.work, 'server.log'));
    let chromium;
    try {
      ({ chromium } = await import('playwright-core'));
    } catch (e) {
      throw new Error(`playwright-core is not installed (scripts/install-deps installs it): ${e.message}`);
    }
    const executablePath = process.env.AED360_CHROMIUM || '/usr/bin/chromium';
    try {
      this.browser = await chromium.launch({ executablePath, headless: true, args: ['--enable-unsafe-swiftshader'] });
    } catch (e) {
      console.log(`SKIP: chromium cannot start (${executablePath}): ${e.message.split('\n')[0]}`);
      this.server.stop();
      process.exit(SKIP);
    }
  }

  async stop() {
    if (this.browser) await this.browser.close();
    if (this.server) this.server.stop();
  }

  // The headless run of the steps: one dump per "dump" step, in order. A
  // "reload" or "reopen" step ends the run and starts the next on the same
  // data folder, as the page opened again starts on its stored preferences.
  reference(testCase, folder, serverUrl) {
    const data = path.join(folder, 'headless-data');
    fs.rmSync(data, { recursive: true, force: true });
    const segments = [[]];
    let offline = false;  // the browser stays offline across a reload
    let removed = [];     // stored files taken away before the next run
    for (const step of testCase.steps) {
      const [verb, ...rest] = words(step);
      if (verb === 'reload' || verb === 'reopen') {
        segments.push(offline ? ['set network off'] : []);
        segments.at(-1).removeBefore = removed;
        removed = [];
      } else if (verb === 'remove') removed.push(rest[0]);
      else if (verb === 'offline') {
        offline = true;
        segments.at(-1).push('set network off');
      }
      else if (verb === 'dump') segments.at(-1).push('run 1', `dump ${rest[0]}`);
      else if (verb === 'tap') segments.at(-1).push(`until active ${rest[0]} 15`, step);
      else segments.at(-1).push(step);
    }
    const dumps = [];
    segments.forEach((lines, n) => {
      for (const name of lines.removeBefore || []) fs.rmSync(path.join(data, 'videos', name));
      const script = path.join(folder, `headless-${n}.script`);
      fs.writeFileSync(script, lines.join('\n') + '\n');
      const run = spawnSync(this.opts.app, ['--headless', '--script', script, '--data-dir', data, '--server',
        serverUrl, '--frame-dt', '0.02', '--system-language', testCase.locale.slice(0, 2),
        ...(testCase.headless || [])], { encoding: 'utf8' });
      if (run.status !== 0) throw new Error(`the headless reference failed (${run.status}):\n${run.stdout}${run.stderr}`);
      const roots = lines.filter((l) => l.startsWith('dump ')).map((l) => words(l)[1]);
      // Each dump starts with its object's name at the left margin (then its
      // flags and text, if any).
      let current = -1;
      const texts = roots.map(() => '');
      const starts = (line, root) => {
        const name = root.split('/').at(-1);
        return line === name || line.startsWith(name + ' ');
      };
      for (const line of run.stdout.split('\n')) {
        if (!line.startsWith(' ') && current + 1 < roots.length && starts(line, roots[current + 1])) ++current;
        if (current >= 0) texts[current] += line + '\n';
      }
      roots.forEach((root, i) => dumps.push({ root, nodes: parseTree(texts[i], parent(root)) }));
    });
    return dumps;
  }

  // A phone: portrait viewport, high density, touch, the case's language;
  // little free space where the case asks for it.
  async phone(testCase, folder) {
    const context = await this.browser.newContext({
      viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true,
      locale: testCase.locale,
    });
    if (testCase.freeMB !== undefined)
      await context.addInitScript((free) => {
        const usage = 4096;
        navigator.storage.estimate = async () => ({ quota: usage + free * 1048576, usage });
      }, testCase.freeMB);
    const consoleLog = fs.createWriteStream(path.join(folder, 'console.log'));
    consoleLog.lines = [];
    // Every page of the context (a reload opens another) writes to one log.
    context.on('page', (page) => {
      page.on('console', (m) => {
        consoleLog.lines.push(m.text());
        consoleLog.write(`${m.type()}: ${m.text()}\n`);
      });
      page.on('pageerror', (e) => consoleLog.write(`pageerror: ${e.message}\n`));
    });
    return { context, page: await context.newPage(), consoleLog };
  }

  // Closes the tab and opens the page in a new one (the data folder is one
  // tab's at a time): the new tab starts on what the first had stored, with
  // nothing of that tab's own (its session, its memory) carried over.
  async reopen(context, page, query) {
    await page.close();
    const next = await context.newPage();
    await this.open(next, query);
    return next;
  }

  async open(page, query) {
    await page.goto(this.server.url + 'app/' + query);
    await page.waitForFunction(() => window.aed360 && window.aed360.ready === true, null, { timeout: kPageWait });
  }

  // The page fills the portrait viewport; its drawing buffer is the CSS size
  // times the pixel ratio, that ratio at most 2 and the whole at most about
  // 1.5 million pixels.
  async checkCanvas(page) {
    const c = await ask(page, () => {
      const canvas = document.querySelector('canvas');
      if (!canvas) return null;
      const box = canvas.getBoundingClientRect();
      return { css: [box.width, box.height], buffer: [canvas.width, canvas.height],
        viewport: [innerWidth, innerHeight], ratio: devicePixelRatio };
    });
    if (!c) throw new Error('the page has no canvas');
    const what = JSON.stringify(c);
    if (Math.abs(c.css[0] - c.viewport[0]) > 1 || Math.abs(c.css[1] - c.viewport[1]) > 1)
      throw new Error(`the canvas does not fill the viewport: ${what}`);
    const ratio = Math.min(c.buffer[0] / c.css[0], c.buffer[1] / c.css[1]);
    if (ratio > 2.01 || c.buffer[0] * c.buffer[1] > 1.6e6) throw new Error(`the drawing buffer is not capped: ${what}`);
    const fits = Math.min(c.ratio, 2, Math.sqrt(1.5e6 / (c.css[0] * c.css[1])));
    if (ratio < fits * 0.9) throw new Error(`the drawing buffer is below the pixel ratio it could have: ${what}`);
  }

  // Waits until the page's service worker is active, its shell stored: a
  // page that goes offline before then cannot be opened again offline.
  async shellStored(page) {
    const stored = await page.evaluate(() => Promise.race([
      navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 20000))]));
    if (!stored) throw new Error('the page\'s service worker did not become active within 20 s');
  }

  // Takes a stored file out of the browser's storage behind the page's back
  // (as the browser does when it evicts the site's data): every copy of the
  // name in the data folder's database.
  async removeStored(page, name) {
    const gone = await page.evaluate((file) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/persistent');
      open.onerror = () => reject(new Error(`cannot open the stored files: ${open.error}`));
      open.onsuccess = () => {
        const tx = open.result.transaction('FILE_DATA', 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        let count = 0;
        store.openCursor().onsuccess = (e) => {
          const cursor = e.target.result;
          if (!cursor) return;
          if (String(cursor.key).endsWith('/' + file)) {
            cursor.delete();
            ++count;
          }
          cursor.continue();
        };
        tx.oncomplete = () => { open.result.close(); resolve(count); };
        tx.onerror = () => reject(new Error(`cannot remove ${file}: ${tx.error}`));
      };
    }), name);
    if (!gone) throw new Error(`${name} is not in the browser's storage`);
  }

  async tree(page) {
    return parseTree(await ask(page, () => window.aed360.tree()));
  }

  // Waits until the object is in the active tree as an interactable button,
  // then taps its centre with a finger.
  async tap(page, target) {
    const deadline = Date.now() + kStepWait;
    for (;;) {
      const node = (await this.tree(page)).get(target);
      const at = await ask(page, (p) => window.aed360.centre(p), target);
      if (node && at && !node.flags.includes('not interactable')) {
        await page.touchscreen.tap(at.x, at.y);
        await sleep(150);  // no finger taps twice within a frame
        return;
      }
      if (Date.now() > deadline) throw new Error(`cannot tap ${target}: ${node ? node.flags || 'no centre' : 'not active'}`);
      await sleep(100);
    }
  }

  // Waits until the page's subtree is the headless one, or fails with the
  // differences; keeps a screenshot either way.
  async compare(page, dump, shot) {
    const deadline = Date.now() + kStepWait;
    let differences;
    for (;;) {
      differences = treeDifferences(dump.nodes, subtree(await this.tree(page), dump.root));
      if (!differences.length || Date.now() > deadline) break;
      await sleep(200);
    }
    await page.screenshot({ path: shot, timeout: kAnswerWait });
    if (differences.length)
      throw new Error(`${dump.root} differs from the headless application's (see ${shot}):\n  ` +
                      differences.slice(0, 20).join('\n  '));
  }

  async waitActive(page, target, seconds, active = true) {
    const deadline = Date.now() + Math.max(seconds * 1000, kStepWait);
    while ((await this.tree(page)).has(target) !== active) {
      if (Date.now() > deadline) throw new Error(`${target} did not become ${active ? 'active' : 'inactive'}`);
      await sleep(100);
    }
  }

  async runCase(testCase) {
    const folder = path.join(this.opts.work, testCase.name);
    fs.rmSync(folder, { recursive: true, force: true });
    fs.mkdirSync(folder, { recursive: true });
    // A case may name its own content server, elsewhere than the page's origin.
    const other = testCase.otherServer
      ? await startServer(this.opts.tool, this.content, null, path.join(folder, 'other-server.log'))
      : null;
    const serverUrl = other ? other.url : this.server.url;
    const phone = await this.phone(testCase, folder);
    const { context, consoleLog } = phone;
    let { page } = phone;
    let shots = 0;
    let offlineFrom = null;  // the server log's size when the browser went offline
    try {
      const dumps = this.reference(testCase, folder, serverUrl);
      const otherLog = path.join(folder, 'other-server.log');
      const referenceRequests = other ? fs.statSync(otherLog).size : 0;  // the headless run's
      const query = other ? `?server=${encodeURIComponent(other.url)}` : '';
      // A real quota below what the download needs, whatever the estimate says.
      if (testCase.quotaBytes !== undefined) {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(this.server.url).origin,
          quotaSize: testCase.quotaBytes });
      }
      await this.open(page, query);
      await this.checkCanvas(page);
      for (const step of testCase.steps) {
        const [verb, ...rest] = words(step);
        if (verb === 'tap') await this.tap(page, rest[0]);
        else if (verb === 'until' && rest[0] === 'active') await this.waitActive(page, rest[1], Number(rest[2] || 30));
        else if (verb === 'until' && rest[0] === 'inactive') await this.waitActive(page, rest[1], Number(rest[2] || 30), false);
        else if (verb === 'run') await sleep(Number(rest[0]) * 1000);
        else if (verb === 'remove') await this.removeStored(page, rest[0]);
        else if (verb === 'offline') {
          await this.shellStored(page);
          await context.setOffline(true);
          offlineFrom = fs.statSync(this.server.log).size;
        }
        else if (verb === 'reopen') page = await this.reopen(context, page, query);
        else if (verb === 'reload') {
          await page.reload();
          await page.waitForFunction(() => window.aed360 && window.aed360.ready === true, null, { timeout: kPageWait });
        }
        else if (verb === 'dump') {
          const dump = dumps[shots++];
          const label = step.includes('#') ? step.slice(step.indexOf('#') + 1).trim() : dump.root.split('/').at(-1);
          const name = `${String(shots).padStart(2, '0')}-${label}.png`;
          await this.compare(page, dump, path.join(folder, name));
        } else throw new Error(`the browser cannot take the step "${step}"`);
      }
      // Offline is offline: nothing of the page (nor its service worker) reached
      // the server. The browser's own update check of the worker's script is
      // not held by the emulated offline, and asks the page nothing.
      if (offlineFrom !== null) {
        const reached = fs.readFileSync(this.server.log).subarray(offlineFrom).toString().split('\n')
          .filter((l) => /^(GET|HEAD|POST|OPTIONS) /.test(l) && !/^GET \/app\/service-worker\.js /.test(l));
        if (reached.length) throw new Error(`the server was asked while offline:\n  ${reached.join('\n  ')}`);
      }
      const log = await ask(page, () => window.aed360.logText());
      fs.writeFileSync(path.join(folder, 'app.log'), log);
      for (const want of testCase.logs || [])
        if (!log.includes(want)) throw new Error(`the log has no "${want}" (see ${folder}/app.log)`);
      // The module compiled as it streamed in: the server sent it as application/wasm.
      const slow = consoleLog.lines.find((l) => /streaming compile failed|Incorrect response MIME type/i.test(l));
      if (slow) throw new Error(`the module was not compiled while streaming: ${slow}`);
      // A case names the errors it provokes (testCase.errors); any other is a fault.
      const provoked = testCase.errors || [];
      const errors = log.split('\n').filter((l) => l.startsWith('ERROR: ') && !provoked.some((e) => l.includes(e)));
      if (errors.length) throw new Error(`the page logged errors:\n  ${errors.join('\n  ')}`);
      for (const want of provoked)
        if (!log.includes(want)) throw new Error(`the log has no error "${want}" (see ${folder}/app.log)`);
      if (other) {
        const requests = fs.readFileSync(otherLog).subarray(referenceRequests).toString();
        if (!/^(GET|HEAD) \/\S+\.mp4 /m.test(requests))
          throw new Error(`the page did not ask the content server it was given for the video:\n${requests}`);
      }
    } finally {
      consoleLog.end();
      await context.close();
      if (other) other.stop();
    }
  }

  // Runs every case (or the one --only names) and exits with the result.
  async main(cases) {
    setTimeout(() => {
      console.log(`FAILED: the run took longer than ${kRunWait / 1000} s`);
      if (this.server) this.server.stop();
      process.exit(1);
    }, kRunWait).unref();
    try {
      await this.start();
      for (const testCase of cases) {
        if (this.opts.only && this.opts.only !== testCase.name) continue;
        // A case whose behaviour the page does not have yet runs only when
        // asked for (--only NAME, or AED360_WEB_AWAITED=1), and says so.
        if (testCase.awaits && !this.opts.only && !process.env.AED360_WEB_AWAITED) {
          console.log(`not run ${testCase.name}: the page does not yet have ${testCase.awaits}`);
          continue;
        }
        try {
          let timer;
          const hung = new Promise((_, reject) => {
            timer = setTimeout(() => reject(new Error(`the case took longer than ${kCaseWait / 1000} s`)), kCaseWait);
          });
          await Promise.race([this.runCase(testCase), hung]).finally(() => clearTimeout(timer));
          console.log(`ok ${testCase.name}`);
        } catch (e) {
          ++this.failures;
          console.log(`FAILED ${testCase.name}: ${e.message}`);
        }
      }
    } catch (e) {
      console.log(`FAILED: ${e.message}`);
      ++this.failures;
    } finally {
      await this.stop();
    }
    process.exit(this.failures ? 1 : 0);
  }
}
