// The game in a real browser: Debian's Chromium, headless, driven through the
// DevTools protocol by playwright-core, the page served from build/web/ on
// this machine. A phone-shaped page with touch: the page loads and draws, a
// tap starts the run, a drag steers (both seen in the trace the game prints to
// the console), a setting changed in the page is still there after a reload,
// and a reload in the middle of a run leaves a store that loads. Prints the
// start-to-first-frame time and, with --figures, the frame times of level 1 at
// 720x1280.
//
//   node web/browser-test.cjs [--figures [--size WxH]] [--shot FILE]
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');

const root = path.resolve(__dirname, '..');
const webDir = path.join(root, 'build/web');
const deps = process.env.RUNNER_WEB_DEPS || path.join(root, 'build/web-deps');
const { chromium } = require(path.join(deps, 'node/node_modules/playwright-core'));
const argv = process.argv.slice(2);
const figures = argv.includes('--figures');
const sizeAt = argv.indexOf('--size');
const figureSize = (sizeAt >= 0 ? argv[sizeAt + 1] : '720x1280').split('x').map(Number);
const shotAt = argv.indexOf('--shot');
const shotFile = shotAt >= 0 ? argv[shotAt + 1] : path.join(root, 'build/web-test/first-frame.png');

let passed = 0;
let failed = 0;
function check(ok, what, detail) {
  if (ok) {
    passed++;
    console.log('ok    ' + what);
  } else {
    failed++;
    console.log('FAIL  ' + what + (detail ? '\n      ' + detail : ''));
  }
}

// The pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced).
function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + data[9]);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, px };
}

// How many distinct colours (of 4096 bins) a picture has: a blank or
// one-coloured canvas has one or two; the game's first screen has hundreds.
function colourCount(png) {
  const bins = new Set();
  for (let i = 0; i < png.px.length; i += png.channels)
    bins.add(((png.px[i] >> 4) << 8) | ((png.px[i + 1] >> 4) << 4) | (png.px[i + 2] >> 4));
  return bins.size;
}

function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'index.html';
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) { /* next */ }
  }
  return '';
}

// The trace lines the game printed (JSON lines on the console), from `from` on.
function traceSince(lines, from) {
  const out = [];
  for (let i = from; i < lines.length; i++) {
    if (lines[i][0] !== '{') continue;
    try {
      out.push(JSON.parse(lines[i]));
    } catch (e) { /* not a trace line */ }
  }
  return out;
}

async function waitFor(page, what, fn, arg, timeoutMs) {
  try {
    await page.waitForFunction(fn, arg, { timeout: timeoutMs || 20000, polling: 50 });
    return true;
  } catch (e) {
    return false;
  }
}


// A finger on the page, in the game's 720x1280 design pixels: the phone page
// below is 360x640 CSS pixels, so half of those.
// Waits at least `ms` and at least `frames` game frames: a loaded machine
// draws slowly, and the game counts its time in frames.
async function settle(page, ms, frames) {
  const start = await page.evaluate(() => window.runnerFrameCount);
  await sleep(ms);
  await waitFor(page, 'frames', (n) => window.runnerFrameCount >= n, start + frames);
}

class Finger {
  constructor(page, cdp, scale) {
    this.page = page;
    this.cdp = cdp;
    this.scale = scale;
  }
  async send(type, x, y) {
    const touchPoints = type === 'touchEnd' ? [] : [{ x: x * this.scale, y: y * this.scale, id: 1 }];
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async tap(x, y) {
    await this.send('touchStart', x, y);
    await settle(this.page, 60, 2);
    await this.send('touchEnd', x, y);
  }
  async drag(x0, y0, x1, y1, steps) {
    await this.send('touchStart', x0, y0);
    for (let i = 1; i <= steps; i++) {
      await settle(this.page, 30, 1);
      await this.send('touchMove', x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps);
    }
    await settle(this.page, 30, 1);
    await this.send('touchEnd', x1, y1);
  }
}
// The first trace line from `from` on that `pred` accepts, waiting up to 15 s for it.
async function traceHas(lines, from, pred) {
  for (let waited = 0; waited < 15000; waited += 50) {
    const found = traceSince(lines, from).find(pred);
    if (found) return found;
    await sleep(50);
  }
  return undefined;
}
function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// The saved store as the page keeps it in IndexedDB (what a reload reads).
async function storedPrefs(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/libsdl');
    open.onerror = () => resolve({ error: 'no database' });
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve({ error: 'no file store' });
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA')
        .get('/libsdl/RunnerStudio/Runner/prefs.json');
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry) return resolve({ error: 'no prefs.json' });
        resolve({ text: new TextDecoder().decode(entry.contents) });
      };
      get.onerror = () => resolve({ error: 'cannot read prefs.json' });
    };
  }));
}

function storeLoads(stored) {
  if (stored.error) return stored.error;
  try {
    const doc = JSON.parse(stored.text);
    if (typeof doc !== 'object' || doc === null || Array.isArray(doc)) return 'not an object';
    JSON.parse(doc.Data);
    return '';
  } catch (e) {
    return 'not a store: ' + e.message;
  }
}

async function openPage(context, url, lines) {
  const page = await context.newPage();
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  await page.goto(url);
  return page;
}

function storeProblems(lines, from) {
  return lines.slice(from).filter((l) =>
    /Preferences|Progress will not be saved|could not (read|store) the saved progress/.test(l));
}

async function phoneTests(browser, base) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 },
                                             deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const lines = [];
  const url = base + '/index.html?args=--trace%20-';
  const page = await openPage(context, url, lines);
  const cdp = await context.newCDPSession(page);
  const finger = new Finger(page, cdp, 0.5);

  const drew = await waitFor(page, 'first frame', () => window.runnerFrameTimes.length >= 10);
  check(drew, 'the page loads and the game draws frames', lines.slice(-5).join('\n      '));
  if (!drew) return context;
  const first = await page.evaluate(() => [window.runnerStarted, window.runnerFirstFrame,
                                            window.runnerCompiled]);
  console.log('      first frame drawn ' + first[1].toFixed(0) + ' ms after the page was asked for' +
              ' (code compiled at ' + first[2].toFixed(0) + ' ms, code and assets in at ' +
              first[0].toFixed(0) + ' ms)');
  const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
  check(canvas[0] === 720 && canvas[1] === 1280,
        'the canvas fills the portrait page at the device pixel ratio', 'canvas ' + canvas.join('x'));
  await sleep(300);
  const shot = await page.screenshot({ path: shotFile });
  const colours = colourCount(decodePng(shot));
  check(colours > 100, 'the first screen is drawn (not blank): ' + colours + ' colours in ' +
        path.relative(root, shotFile));

  let mark = lines.length;
  await finger.tap(360, 700);
  const started = await traceHas(lines, mark, (t) => t.kind === 'event' && t.name === 'StartRun');
  check(started, 'a touch tap on the start hint starts the run (StartRun in the trace)');

  mark = lines.length;
  await settle(page, 300, 5);
  await finger.drag(360, 900, 560, 900, 8);
  await settle(page, 200, 5);
  const drag = traceSince(lines, mark).filter((t) => t.kind === 'ui' && t.object === 'Input Surface')
    .map((t) => t.event);
  await page.screenshot({ path: path.join(path.dirname(shotFile), 'running.png') });
  check(drag.includes('beginDrag') && drag.includes('endDrag'),
        'a touch drag steers (the steering surface is dragged, in the trace)', JSON.stringify(drag));
  const scrolled = await page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale]);
  check(scrolled[0] === 0 && scrolled[1] === 0 && scrolled[2] === 1,
        'the drag neither scrolls nor zooms the page', JSON.stringify(scrolled));

  // A reload in the middle of the run: the store the page kept still loads.
  mark = lines.length;
  await page.reload();
  const back = await waitFor(page, 'reload', () => window.runnerFrameTimes.length >= 10);
  const problems = storeProblems(lines, mark);
  const loads = storeLoads(await storedPrefs(page));
  check(back && problems.length === 0 && loads === '',
        'after a reload in the middle of a run the page starts again on a store that loads',
        [loads].concat(problems).join('\n      '));
  console.log('      warm reload: first frame ' +
              (await page.evaluate(() => window.runnerFirstFrame)).toFixed(0) + ' ms');

  // Progress made in the page: vibration switched off in the settings panel.
  await settle(page, 500, 20);
  const toggle = async () => {
    const from = lines.length;
    await finger.tap(636, 1150);  // the gear
    await settle(page, 700, 40);  // the panel fades in
    await finger.tap(470, 796);  // the vibration row
    const t = await traceHas(lines, from, (e) => e.kind === 'stored' &&
                                                 e.name === 'Settings.VibrationEnabled');
    return t ? t.value : undefined;
  };
  const off = await toggle();
  check(off === false, 'the settings panel switches vibration off (stored)', 'stored ' + off);
  await page.evaluate(() => new Promise((r) => { Module.runnerSynced = r; setTimeout(r, 10000); }));
  mark = lines.length;
  await page.reload();
  await waitFor(page, 'reload', () => window.runnerFrameTimes.length >= 10);
  await settle(page, 500, 20);
  const again = await toggle();
  check(again === true, 'after a reload vibration is still off: switching it again turns it on',
        'stored ' + again);
  check(storeProblems(lines, mark).length === 0, 'the reloaded store gave no problem',
        storeProblems(lines, mark).join('\n      '));

  // Hiding the page pauses the game and saves.
  mark = lines.length;
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const paused = traceSince(lines, mark).some((t) => t.kind === 'app' && t.op === 'pause');
  check(paused, 'hiding the page pauses the game (app pause in the trace)');
  return context;
}

async function frameFigures(browser, base) {
  const context = await browser.newContext({
    viewport: { width: figureSize[0], height: figureSize[1] }, deviceScaleFactor: 1, hasTouch: true });
  const lines = [];
  const page = await openPage(context, base + '/index.html', lines);
  const cdp = await context.newCDPSession(page);
  const finger = new Finger(page, cdp, figureSize[0] / 720);
  await waitFor(page, 'first frame', () => window.runnerFrameTimes.length >= 10);
  await finger.tap(360, 700);
  await sleep(1000);
  const m = await page.evaluate(() => new Promise((resolve) => {
    window.runnerFrameTimes.length = 0;
    const stamps = [];
    function tick(t) {
      stamps.push(t);
      if (stamps.length < 301) requestAnimationFrame(tick);
      else resolve({ steps: window.runnerFrameTimes.slice(), stamps });
    }
    requestAnimationFrame(tick);
  }));
  const median = (a) => a.slice().sort((x, y) => x - y)[Math.floor(a.length / 2)];
  const intervals = m.stamps.slice(1).map((t, i) => t - m.stamps[i]);
  const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
  console.log('      level 1 at ' + canvas.join('x') + ': median frame ' + median(intervals).toFixed(1) +
              ' ms between frames, ' + median(m.steps).toFixed(1) + ' ms of it in the game (' +
              m.steps.length + ' frames)');
  await context.close();
}

async function main() {
  const exe = chromiumPath();
  if (!exe) {
    console.log('no chromium: the browser test is skipped');
    return 0;
  }
  if (!fs.existsSync(path.join(webDir, 'index.html'))) {
    console.log('FAIL  no build/web/index.html: run make web first');
    return 1;
  }
  fs.mkdirSync(path.dirname(shotFile), { recursive: true });
  const server = await serve(webDir);
  const base = 'http://127.0.0.1:' + server.address().port;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'runner-chromium-'));
  const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: exe, headless: true, args,
                                          env: { ...process.env, HOME: profile } });
  try {
    const context = await phoneTests(browser, base);
    await context.close();
    if (figures) await frameFigures(browser, base);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  return failed === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.log('FAIL  ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
