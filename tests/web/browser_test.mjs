// The page in headless chromium. Parity: every committed key script is typed at the page, one
// script line's keys in one synchronous burst as the runner delivers them, and after each !snap
// the canvas must equal tsbox-script's PNG for the same script pixel for pixel; beeps and the exit
// status must agree, and every key must come back cancelled. Then the page's own behaviour (its
// commands, the end of a run and a new one, leaving, the scale) and its figures: the first frame
// after navigation, the download, key to canvas, and what runs at rest.
//
//   node tests/web/browser_test.mjs SITE_DIR TSBOX_SCRIPT [SCRIPTS_DIR]
//
// Prints one line per test and "N passed, N failed"; exits 1 when any failed.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launchBrowser, serveSite } from './browser.mjs';
import { characterEvent, parseKeyScript } from './keyscript.mjs';
import { decodePng, litPixels } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [siteDir, runner, scriptsDir = path.join(here, 'scripts')] = process.argv.slice(2);
if (!siteDir || !runner) {
  console.error('usage: node browser_test.mjs SITE_DIR TSBOX_SCRIPT [SCRIPTS_DIR]');
  process.exit(2);
}

const kWidth = 720;
const kHeight = 348;
const kLoadTimeoutMs = 20000;
const kIdleTimeoutMs = 20000;

// --- in the page ---------------------------------------------------------------------------

// Counts what could keep running while the program waits: timers, animation frames, messages;
// and records when the canvas was last drawn. Installed before the page's own scripts.
function instrumentPage() {
  const counts = { timers: 0, frames: 0, messages: 0, puts: 0, lastPut: 0 };
  window.__tsboxTest = counts;
  const wrap = (object, name, counter) => {
    const original = object[name];
    object[name] = function (...args) {
      counts[counter] += 1;
      return original.apply(this, args);
    };
  };
  wrap(window, 'setTimeout', 'timers');
  wrap(window, 'setInterval', 'timers');
  wrap(window, 'requestAnimationFrame', 'frames');
  wrap(MessagePort.prototype, 'postMessage', 'messages');
  // The tones the page starts, and when it made its audio context.
  counts.tones = [];
  counts.audioMadeAt = null;
  if (window.AudioContext) {
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
      constructor(...args) {
        super(...args);
        if (counts.audioMadeAt === null) counts.audioMadeAt = performance.now();
      }
    };
  }
  const Context = window.AudioContext;
  if (Context) {
    const create = Context.prototype.createOscillator;
    Context.prototype.createOscillator = function (...args) {
      const oscillator = create.apply(this, args);
      counts.tones.push(oscillator);
      counts.audio = this;
      return oscillator;
    };
  }
  // What the page's own policy refused, the keys as they reached the page, what the live region
  // said, how often the page asked for full screen.
  counts.violations = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    counts.violations.push(`${e.violatedDirective} ${e.blockedURI}`);
  });
  counts.keyAt = [];
  window.addEventListener('keydown', (e) => counts.keyAt.push(e.timeStamp), true);
  counts.said = [];
  document.addEventListener('DOMContentLoaded', () => {
    const say = document.getElementById('screen-say');
    if (!say) return;
    new MutationObserver((records) => {
      for (const r of records) for (const n of r.addedNodes) counts.said.push(n.textContent);
    }).observe(say, { childList: true });
  });
  counts.fullScreenAsks = 0;
  const ask = Element.prototype.requestFullscreen;
  Element.prototype.requestFullscreen = function (...args) {
    counts.fullScreenAsks += 1;
    return ask.apply(this, args);
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    counts.puts += 1;
    counts.lastPut = performance.now();
    return put.apply(this, args);
  };
}

function readCanvas() {
  const canvas = document.getElementById('screen');
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const n = canvas.width * canvas.height;
  const lit = new Uint8Array(n);
  let other = 0;
  for (let i = 0; i < n; ++i) {
    const r = pixels[4 * i], g = pixels[4 * i + 1], b = pixels[4 * i + 2], a = pixels[4 * i + 3];
    if (r === 255 && g === 176 && b === 0 && a === 255) lit[i] = 1;
    else if (r !== 0 || g !== 0 || b !== 0 || a !== 255) other += 1;
  }
  let text = '';
  for (let i = 0; i < n; i += 8192) text += String.fromCharCode.apply(null, lit.subarray(i, i + 8192));
  return { width: canvas.width, height: canvas.height, other, lit: btoa(text) };
}

// One burst of keydown events, dispatched in one synchronous call; true for each event that was
// not cancelled.
function dispatchKeys(events) {
  const canvas = document.getElementById('screen');
  return events.map((e) => canvas.dispatchEvent(new KeyboardEvent('keydown', {
    ...e, bubbles: true, cancelable: true, composed: true,
  })));
}

// --- helpers -------------------------------------------------------------------------------

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what}: no answer in ${ms} ms`)), ms);
    }),
  ]);
}

function idle(page) {
  return withTimeout(page.evaluate(() => window.tsbox.idle()), kIdleTimeoutMs, 'tsbox.idle()');
}

// options: viewport, deviceScaleFactor, touch (an emulated phone or tablet), query, url (instead
// of the site's), offline, noWait (do not wait for idle()), javaScriptEnabled.
async function openPage(browser, site, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 1600, height: 1000 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    hasTouch: !!options.touch,
    isMobile: !!options.touch,
    javaScriptEnabled: options.javaScriptEnabled !== false,
    serviceWorkers: options.serviceWorkers || 'block',
    acceptDownloads: true,
  });
  if (options.offline) await context.setOffline(true);
  await context.addInitScript(instrumentPage);
  const page = await context.newPage();
  const errors = [];
  const requests = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('request', (r) => requests.push(r.url()));
  if (options.route) await options.route(page);
  const url = (options.url || site.url) + (options.query || '');
  await withTimeout(page.goto(url), kLoadTimeoutMs, 'loading the page');
  if (!options.noWait) await idle(page);
  return { context, page, errors, requests };
}

function runNative(scriptFile) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'tsbox-parity-'));
  const r = spawnSync(runner, [scriptFile, out], { encoding: 'utf8' });
  if (r.error) throw r.error;
  return {
    out,
    status: r.status,
    beeps: (r.stdout.match(/^beep$/gm) || []).length,
    endedByScript: /^end of script$/m.test(r.stderr),
  };
}

function snapshotLit(file) {
  const image = decodePng(fs.readFileSync(file));
  if (image.width !== kWidth || image.height !== kHeight) throw new Error(`${file}: wrong size`);
  return litPixels(image);
}

// Where two lit-pixel masks differ: null when they are equal.
function difference(expected, got) {
  let count = 0;
  let first = -1;
  for (let i = 0; i < expected.length; ++i) {
    if (expected[i] !== got[i]) {
      count += 1;
      if (first < 0) first = i;
    }
  }
  if (count === 0) return null;
  return `${count} pixels differ, the first at x ${first % kWidth}, y ${Math.floor(first / kWidth)}`;
}

async function expectCanvasEquals(page, expectedLit, what) {
  const canvas = await page.evaluate(readCanvas);
  if (canvas.width !== kWidth || canvas.height !== kHeight) {
    throw new Error(`${what}: the canvas is ${canvas.width} x ${canvas.height}`);
  }
  if (canvas.other) throw new Error(`${what}: ${canvas.other} pixels neither amber nor black`);
  const diff = difference(expectedLit, Buffer.from(canvas.lit, 'base64'));
  if (diff) throw new Error(`${what}: ${diff}`);
}

// tsbox.text() against the runner's NAME.txt: 25 rows of 80 characters, line for line.
async function expectTextEquals(page, file, what) {
  const expected = fs.readFileSync(file, 'latin1').split('\n').slice(0, 25);
  const got = await page.evaluate(() => window.tsbox.text());
  if (!Array.isArray(got) || got.length !== 25) throw new Error(`${what}: text() gave ${JSON.stringify(got)}`);
  for (let r = 0; r < 25; ++r) {
    if (got[r] !== expected[r]) {
      throw new Error(`${what}: text row ${r + 1} is ${JSON.stringify(got[r])}, the runner's ${JSON.stringify(expected[r])}`);
    }
  }
}

async function state(page) {
  return page.evaluate(() => ({ beeps: window.tsbox.beeps, exitStatus: window.tsbox.exitStatus }));
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

// --- the tests -----------------------------------------------------------------------------

const results = [];
const figures = [];

// TSBOX_TEST_ONLY=WORDS runs only the tests whose names hold them (while working on one).
const only = process.env.TSBOX_TEST_ONLY;

async function test(name, body) {
  if (only && !name.includes(only)) return;
  try {
    const note = await body();
    results.push({ name, ok: true });
    console.log(`ok     ${name}${note ? ` (${note})` : ''}`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAILED ${name}: ${e.message}`);
  }
}

async function parity(browser, site, scriptFile, query) {
  const items = parseKeyScript(fs.readFileSync(scriptFile, 'utf8'));
  const native = runNative(scriptFile);
  const { context, page, errors } = await openPage(browser, site, { query });
  try {
    let snaps = 0;
    let keys = 0;
    for (const item of items) {
      const { exitStatus } = await state(page);
      const ended = exitStatus !== null;
      if (item.kind === 'page') {
        throw new Error(`line ${item.line}: the page shows only the visible page (!page)`);
      }
      if (item.kind === 'snap') {
        const png = path.join(native.out, item.name + '.png');
        if (!fs.existsSync(png)) {
          if (!ended) throw new Error(`line ${item.line}: the runner had ended, the page had not`);
          continue;
        }
        if (ended) throw new Error(`line ${item.line}: the page had ended, the runner had not`);
        await expectCanvasEquals(page, snapshotLit(png), `line ${item.line} !snap ${item.name}`);
        await expectTextEquals(page, path.join(native.out, item.name + '.txt'),
          `line ${item.line} !snap ${item.name}`);
        snaps += 1;
        continue;
      }
      if (ended) continue; // the runner had ended there too: its snapshots say so
      const notCancelled = await page.evaluate(dispatchKeys, item.events);
      const left = item.events.filter((_, i) => notCancelled[i]).map((e) => e.key);
      if (left.length) throw new Error(`line ${item.line}: keys not cancelled: ${left.join(' ')}`);
      keys += item.events.length;
      await idle(page);
    }
    const s = await state(page);
    if (s.beeps !== native.beeps) {
      throw new Error(`${s.beeps} beeps in the page, ${native.beeps} from the runner`);
    }
    const expectedStatus = native.endedByScript ? null : native.status;
    if (s.exitStatus !== expectedStatus) {
      throw new Error(`exit status ${s.exitStatus} in the page, ${expectedStatus} expected`);
    }
    if (errors.length) throw new Error(`the page reported: ${errors.join('; ')}`);
    parity.snapshots += snaps;
    return `${snaps} snapshots, ${keys} keys, ${s.beeps} beeps, status ${s.exitStatus}`;
  } finally {
    await context.close();
    fs.rmSync(native.out, { recursive: true, force: true });
  }
}
parity.snapshots = 0;

// The runner's screen after a key script's lines (none: the screen at start-up), as lit pixels.
function runnerLit(lines = '') {
  const script = path.join(os.tmpdir(), `tsbox-snap-${process.pid}.keys`);
  fs.writeFileSync(script, `${lines}!snap shot\n`);
  const native = runNative(script);
  fs.rmSync(script);
  const lit = snapshotLit(path.join(native.out, 'shot.png'));
  fs.rmSync(native.out, { recursive: true, force: true });
  return lit;
}

async function startupLit() {
  return runnerLit();
}

// The fit rule: the largest picture of the shape 720 : 522 in a room of w x h device pixels,
// centred (the smaller half of an odd margin left and above).
function fitRule(w, h) {
  const [pw, ph] = w * 29 <= h * 40 ? [w, Math.floor((2 * w * 29 + 40) / 80)] : [Math.floor((2 * h * 40 + 29) / 58), h];
  return { x: Math.floor((w - pw) / 2), y: Math.floor((h - ph) / 2), width: pw, height: ph };
}

// One axis of a picture d device pixels long over s screen pixels: device pixel i covers the
// screen from i * s / d to (i + 1) * s / d; each screen pixel it covers, with how much of it (in
// units of 1 / d screen pixel, adding up to s).
function coverage(s, d) {
  const spans = [];
  for (let i = 0; i < d; ++i) {
    const from = i * s;
    const to = (i + 1) * s;
    const parts = [];
    for (let j = Math.floor(from / d); j * d < to; ++j) parts.push([j, Math.min(to, (j + 1) * d) - Math.max(from, j * d)]);
    spans.push(parts);
  }
  return spans;
}

// The shown picture (a screenshot's device pixels) against the screen's lit pixels: in the fit
// rule's box, every device pixel amber, black or a blend between them, lit as much as the part of
// the screen it covers is lit (so a screen pixel is a whole block of device pixels with at most
// one blended row and column to its neighbours, all of one width: no uneven pixels); where both
// scales are at least 2, the device pixel at the centre of each screen pixel's block exactly that
// pixel's colour; the device pixels around the box black. Returns what is wrong, or null.
function checkShown(shot, box, lit) {
  const at = (x, y) => {
    const i = (y * shot.width + x) * shot.channels;
    return [shot.data[i], shot.data[i + 1], shot.data[i + 2]];
  };
  const faults = [];
  const fault = (text) => { if (faults.length < 3) faults.push(text); };
  const across = coverage(kWidth, box.width);
  const down = coverage(kHeight, box.height);
  const whole = kWidth * kHeight;
  let wrong = 0;
  for (let j = 0; j < box.height; ++j) {
    for (let i = 0; i < box.width; ++i) {
      let sum = 0;
      for (const [y, wy] of down[j]) for (const [x, wx] of across[i]) sum += wy * wx * lit[y * kWidth + x];
      const level = 255 * sum / whole;
      const [r, g, b] = at(box.x + i, box.y + j);
      if (Math.abs(r - level) > 1.5 || Math.abs(g - 176 * r / 255) > 1.5 || b > 1) {
        wrong += 1;
        fault(`device pixel ${i}, ${j} of the picture is ${[r, g, b]}, lit ${(level / 255).toFixed(3)}`);
      }
    }
  }
  if (box.width >= 2 * kWidth && box.height >= 2 * kHeight) {
    for (let y = 0; y < kHeight; ++y) {
      for (let x = 0; x < kWidth; ++x) {
        const [r, g, b] = at(box.x + Math.floor((x + 0.5) * box.width / kWidth), box.y + Math.floor((y + 0.5) * box.height / kHeight));
        const want = lit[y * kWidth + x] ? [255, 176, 0] : [0, 0, 0];
        if (r !== want[0] || g !== want[1] || b !== want[2]) {
          wrong += 1;
          fault(`the centre of screen pixel ${x}, ${y} is ${[r, g, b]}, not ${want}`);
        }
      }
    }
  }
  for (let i = -1; i <= box.width; ++i) {
    for (const j of [-1, box.height]) {
      if (at(box.x + i, box.y + j).some((c) => c !== 0)) { wrong += 1; fault(`device pixel ${i}, ${j} beside the picture is lit`); }
    }
  }
  for (let j = 0; j < box.height; ++j) {
    for (const i of [-1, box.width]) {
      if (at(box.x + i, box.y + j).some((c) => c !== 0)) { wrong += 1; fault(`device pixel ${i}, ${j} beside the picture is lit`); }
    }
  }
  return wrong ? `${wrong} device pixels wrong: ${faults.join('; ')}` : null;
}

// The picture as shown, in device pixels, checked against the screen's lit pixels.
async function expectShown(page, lit, what) {
  const room = await page.evaluate(() => {
    const r = document.getElementById('room').getBoundingClientRect();
    return { ratio: devicePixelRatio, left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const left = Math.round(room.left * room.ratio);
  const top = Math.round(room.top * room.ratio);
  const fit = fitRule(Math.floor(room.width * room.ratio), Math.floor(room.height * room.ratio));
  const box = { ...fit, x: left + fit.x, y: top + fit.y };
  const shot = decodePng(await page.screenshot({ scale: 'device', type: 'png' }));
  const wrong = checkShown(shot, box, lit);
  if (wrong) throw new Error(`${what}, a picture of ${box.width} x ${box.height} at ${box.x}, ${box.y}: ${wrong}`);
  return `${box.width} x ${box.height}`;
}

async function main() {
  const site = await serveSite(siteDir);
  const browser = await launchBrowser();
  const startup = await startupLit();
  try {
    const scripts = fs.readdirSync(scriptsDir).filter((f) => f.endsWith('.keys')).sort();
    for (const f of scripts) {
      await test(`parity ${f}`, () => parity(browser, site, path.join(scriptsDir, f)));
    }
    // Again with the program giving the processor back at every step: each curve then spans
    // hundreds of turns of the browser's loop, and idle() must wait for all of them.
    for (const f of scripts) {
      await test(`parity ${f}, yielding at every step`,
        () => parity(browser, site, path.join(scriptsDir, f), '?slice=0'));
    }

    await test('the canvas has the focus on load, without a focus ring', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        const r = await page.evaluate(() => {
          const canvas = document.getElementById('screen');
          const style = getComputedStyle(canvas);
          return {
            focused: document.activeElement === canvas,
            outline: style.outlineStyle,
            rendering: style.imageRendering,
            shown: [...document.querySelectorAll('canvas:not([hidden])')].map((c) => c.id).join(' '),
          };
        });
        if (!r.focused) throw new Error('the canvas does not have the focus');
        if (r.outline !== 'none') throw new Error(`outline ${r.outline}`);
        if (r.rendering !== 'pixelated') throw new Error(`image-rendering ${r.rendering}`);
        // 1600 x 1000 is no whole-number scale: the picture drawn over the screen's canvas.
        if (r.shown !== 'screen screen-drawn') throw new Error(`the canvases shown: ${r.shown}`);
      } finally {
        await context.close();
      }
    });

    await test("keys the program has no use for are left to the browser", async () => {
      const { context, page } = await openPage(browser, site);
      try {
        const kept = [
          { key: 'w', code: 'KeyW', ctrlKey: true }, { key: 't', code: 'KeyT', ctrlKey: true },
          { key: 'n', code: 'KeyN', ctrlKey: true }, { key: 'Tab', code: 'Tab', ctrlKey: true },
          { key: 'F4', code: 'F4', metaKey: true }, { key: 'ArrowLeft', code: 'ArrowLeft', altKey: true },
          { key: 'r', code: 'KeyR', ctrlKey: true }, { key: 'Shift', code: 'ShiftLeft', shiftKey: true },
          { key: 'é', code: 'Digit2' },
        ];
        const notCancelled = await page.evaluate(dispatchKeys, kept);
        const taken = kept.filter((_, i) => !notCancelled[i]).map((e) => JSON.stringify(e));
        if (taken.length) throw new Error(`taken: ${taken.join(' ')}`);
        await expectCanvasEquals(page, startup, 'after them');
      } finally {
        await context.close();
      }
    });

    await test('F11 shows the screen full screen and back, scaled by the rule', async () => {
      const { context, page } = await openPage(browser, site, { viewport: { width: 1500, height: 1200 } });
      try {
        await page.keyboard.press('F11');
        await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
        const r = await page.evaluate(() => ({
          element: document.fullscreenElement.id,
          width: document.getElementById('screen').getBoundingClientRect().width,
          height: document.getElementById('screen').getBoundingClientRect().height,
          room: [window.innerWidth, window.innerHeight],
        }));
        if (r.element !== 'stage') throw new Error(`full screen: ${r.element}`);
        // The room is the whole screen less the focus frame's 4 pixels each side: 1492 x 1192, of
        // which the picture of the shape 720 : 522 takes 1492 x 1082.
        if (r.width !== 1492 || r.height !== 1082) {
          throw new Error(`full screen in ${r.room}: the screen is ${r.width} x ${r.height}`);
        }
        await expectShown(page, startup, 'full screen');
        await page.keyboard.press('F11');
        await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
        await expectCanvasEquals(page, startup, 'after full screen and back');
        await expectShown(page, startup, 'after full screen and back');
        const { beeps } = await state(page);
        if (beeps !== 0) throw new Error(`${beeps} beeps`);
      } finally {
        await context.close();
      }
    });

    await test('the screen is fitted in device pixels and again on resize', async () => {
      // The largest picture of the shape 720 : 522 in the room, in device pixels.
      const fitted = (page) => page.evaluate(() => {
        const ratio = devicePixelRatio;
        const room = document.getElementById('room').getBoundingClientRect();
        const r = document.getElementById('screen').getBoundingClientRect();
        const w = Math.floor(room.width * ratio);
        const h = Math.floor(room.height * ratio);
        const width = w * 29 <= h * 40 ? w : Math.floor(h * 40 / 29);
        return { got: [Math.round(r.width * ratio), Math.round(r.height * ratio)], expected: width };
      });
      const cases = [
        // viewport, device pixel ratio
        [{ width: 800, height: 600 }, 1], [{ width: 1600, height: 1200 }, 1],
        [{ width: 800, height: 620 }, 2], [{ width: 2200, height: 1500 }, 1],
      ];
      for (const [viewport, ratio] of cases) {
        const { context, page } = await openPage(browser, site, { viewport, deviceScaleFactor: ratio });
        try {
          const check = async (what) => {
            const f = await fitted(page);
            if (Math.abs(f.got[0] - f.expected) > 1) throw new Error(`${what}: ${f.got} device pixels, ${f.expected} wide expected`);
            return f.got;
          };
          const before = await check(`${viewport.width} x ${viewport.height} at ${ratio}`);
          await page.setViewportSize({ width: 760, height: 500 });
          await page.waitForFunction((w) => Math.round(document.getElementById('screen').getBoundingClientRect().width * devicePixelRatio) !== w, before[0]);
          await check('after the resize to 760 x 500');
        } finally {
          await context.close();
        }
      }
    });

    await test('F12 saves the screen as a PNG in the page\'s colours', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        const names = [];
        for (let i = 0; i < 2; ++i) {
          const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
          const name = download.suggestedFilename();
          if (!/^tsbox-\d{8}-\d{6}(-\d+)?\.png$/.test(name)) throw new Error(`named ${name}`);
          names.push(name);
          const image = decodePng(fs.readFileSync(await download.path()));
          if (image.width !== kWidth || image.height !== kHeight) throw new Error('wrong size');
          for (let p = 0; p < kWidth * kHeight; ++p) {
            const px = image.data.subarray(p * image.channels, p * image.channels + 3);
            const amber = px[0] === 255 && px[1] === 176 && px[2] === 0;
            const black = px[0] === 0 && px[1] === 0 && px[2] === 0;
            if (!amber && !black) throw new Error(`pixel ${p} is ${[...px]}`);
          }
          const diff = difference(startup, litPixels(image));
          if (diff) throw new Error(`the picture: ${diff}`);
        }
        if (names[0] === names[1]) throw new Error(`both named ${names[0]}`);
        const { beeps } = await state(page);
        if (beeps !== 0) throw new Error(`${beeps} beeps`);
        return names.join(', ');
      } finally {
        await context.close();
      }
    });

    await test('the end of a run, and a new one from start-up', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        const send = async (events) => {
          const notCancelled = await page.evaluate(dispatchKeys, events);
          if (notCancelled.some((x) => x)) throw new Error('a key was not cancelled');
          await idle(page);
        };
        await send([{ key: 'F1', code: 'F1' }, characterEvent('2'), { key: 'ArrowUp', code: 'ArrowUp' }]);
        let s = await state(page);
        if (s.beeps !== 1 || s.exitStatus !== null) throw new Error(`before F10: ${JSON.stringify(s)}`);
        await send([{ key: 'F10', code: 'F10' }, { key: 'Enter', code: 'Enter' }]);
        s = await state(page);
        if (s.exitStatus !== 0) throw new Error(`after F10: ${JSON.stringify(s)}`);
        const said = await page.evaluate(() => ({
          shown: !document.getElementById('run-ended').hidden,
          text: document.getElementById('run-ended').textContent,
        }));
        if (!said.shown || !/ended.*status 0/.test(said.text)) throw new Error(`the page says: ${said.text}`);
        // Enter starts a new run.
        await send([{ key: 'Enter', code: 'Enter' }]);
        s = await state(page);
        if (s.exitStatus !== null || s.beeps !== 0) throw new Error(`the new run: ${JSON.stringify(s)}`);
        await expectCanvasEquals(page, startup, 'the new run');
        // Ctrl+C in an entry line: status 130, and the button starts the next run.
        await send([{ key: 'F2', code: 'F2' }, { key: 'c', code: 'KeyC', ctrlKey: true }]);
        s = await state(page);
        if (s.exitStatus !== 130) throw new Error(`after Ctrl+C: ${JSON.stringify(s)}`);
        await page.click('#new-run');
        await idle(page);
        s = await state(page);
        if (s.exitStatus !== null) throw new Error(`after the button: ${JSON.stringify(s)}`);
        await expectCanvasEquals(page, startup, 'the run after the button');
      } finally {
        await context.close();
      }
    });

    await test('leaving the page after something was typed asks first', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        const asks = () => page.evaluate(() => {
          const e = new Event('beforeunload', { cancelable: true });
          window.dispatchEvent(e);
          return e.defaultPrevented;
        });
        if (await asks()) throw new Error('asks before anything was typed');
        await page.evaluate(dispatchKeys, [{ key: 'F1', code: 'F1' }]);
        await idle(page);
        if (!(await asks())) throw new Error('does not ask after a key');
        // F10 during the entry line ends the run after Enter.
        await page.evaluate(dispatchKeys, [{ key: 'F10', code: 'F10' }, { key: 'Enter', code: 'Enter' }]);
        await idle(page);
        if ((await state(page)).exitStatus !== 0) throw new Error('the run did not end');
        if (await asks()) throw new Error('still asks once the run has ended');
      } finally {
        await context.close();
      }
    });

    await test('nothing runs while the program waits', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Performance.enable');
        const metric = async () => {
          const { metrics } = await cdp.send('Performance.getMetrics');
          return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
        };
        const before = await page.evaluate(() => ({ ...window.__tsboxTest }));
        const m0 = await metric();
        await page.waitForTimeout(2000);
        const m1 = await metric();
        const after = await page.evaluate(() => ({ ...window.__tsboxTest }));
        for (const k of ['timers', 'frames', 'messages', 'puts']) {
          if (after[k] !== before[k]) throw new Error(`${after[k] - before[k]} ${k} at rest`);
        }
        const seconds = m1.Timestamp - m0.Timestamp;
        const busy = (m1.TaskDuration - m0.TaskDuration) / seconds;
        const script = (m1.ScriptDuration - m0.ScriptDuration) / seconds;
        figures.push(`CPU at rest: no timer, animation frame or message in 2 s; tasks ${(100 * busy).toFixed(2)} % of the time, script ${(100 * script).toFixed(2)} %`);
      } finally {
        await context.close();
      }
    });

    await test('a refused key beeps with an 800 Hz tone; the audio rests between beeps', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        // Real key presses: the page may sound only after a gesture of the user's.
        await page.keyboard.press('F1');
        await page.keyboard.press('ArrowUp');
        await idle(page);
        await page.waitForFunction(() => window.__tsboxTest.tones.length === 1, null, { timeout: 5000 });
        const frequency = await page.evaluate(() => window.__tsboxTest.tones[0].frequency.value);
        if (frequency !== 800) throw new Error(`a tone of ${frequency} Hz`);
        await page.waitForFunction(() => window.__tsboxTest.audio.state === 'suspended', null, { timeout: 5000 });
        const { beeps } = await state(page);
        if (beeps !== 1) throw new Error(`${beeps} beeps counted`);
      } finally {
        await context.close();
      }
    });

    // --- the page for everyone -----------------------------------------------------------------

    await test('F11 and F12 act once per press; the program\'s own keys keep their repeats', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        const downloads = [];
        page.on('download', (d) => downloads.push(d.suggestedFilename()));
        const held = (key) => [{ key, code: key }, ...Array.from({ length: 30 }, () => ({ key, code: key, repeat: true }))];
        const notCancelled = await page.evaluate(dispatchKeys, held('F12'));
        if (notCancelled.some((x) => x)) throw new Error('a repeat of F12 was left to the browser');
        await page.evaluate(dispatchKeys, held('F11'));
        await page.waitForTimeout(500);
        const asks = await page.evaluate(() => window.__tsboxTest.fullScreenAsks);
        if (downloads.length !== 1) throw new Error(`F12 held saved ${downloads.length} pictures`);
        if (asks !== 1) throw new Error(`F11 held asked for full screen ${asks} times`);
        if (await page.evaluate(() => !!document.fullscreenElement)) {
          await page.evaluate(() => document.exitFullscreen());
        }
        // A held digit types at the repeat rate.
        await page.evaluate(dispatchKeys, [{ key: 'F1', code: 'F1' },
          { key: '5', code: 'Digit5' }, { key: '5', code: 'Digit5', repeat: true },
          { key: '5', code: 'Digit5', repeat: true }]);
        await idle(page);
        const row = (await page.evaluate(() => window.tsbox.text()))[19];
        if (!row.startsWith('Vas (mechanical compliance) 555 ')) throw new Error(`row 20: ${row}`);
      } finally {
        await context.close();
      }
    });

    await test('an abort or a trap in the program ends the run with a notice, and keys go back to the browser', async () => {
      const failures = [
        // how the program is made to fail, the keys that make it, what the notice names
        ['abort', () => { TsboxPage.beep = () => abort('forced by the test'); }, [{ key: 'F1', code: 'F1' }, { key: 'ArrowUp', code: 'ArrowUp' }], /forced by the test/],
        ['trap', () => { TsboxPage.present = () => { throw new WebAssembly.RuntimeError('unreachable'); }; }, [{ key: 'F9', code: 'F9' }], /unreachable/],
      ];
      for (const [name, plant, keys, named] of failures) {
        const { context, page } = await openPage(browser, site);
        try {
          await page.evaluate(plant);
          await page.evaluate(dispatchKeys, keys);
          await idle(page);
          const r = await page.evaluate(() => ({
            status: window.tsbox.exitStatus,
            shown: !document.getElementById('run-ended').hidden,
            text: document.getElementById('run-ended').textContent,
          }));
          if (r.status !== 70) throw new Error(`${name}: status ${r.status}`);
          if (!r.shown || !named.test(r.text) || !/failed/.test(r.text)) throw new Error(`${name}: the page says ${JSON.stringify(r.text)}`);
          // Keys are no longer swallowed; Enter starts again from start-up.
          const left = await page.evaluate(dispatchKeys, [{ key: 'r', code: 'KeyR', ctrlKey: true }, { key: 'F5', code: 'F5' }]);
          if (!left.every((x) => x)) throw new Error(`${name}: keys still taken after the failure`);
          await Promise.all([page.waitForEvent('load'), page.evaluate(dispatchKeys, [{ key: 'Enter', code: 'Enter' }])]);
          await idle(page);
          await expectCanvasEquals(page, startup, `${name}: the new start`);
          if ((await state(page)).exitStatus !== null) throw new Error(`${name}: the new start has ended`);
        } finally {
          await context.close();
        }
      }
    });

    const devices = [
      ['a phone upright', { width: 390, height: 844 }, 3],
      ['a phone sideways', { width: 844, height: 390 }, 3],
      ['a tablet', { width: 820, height: 1180 }, 2],
    ];
    const touchScript = path.join(os.tmpdir(), `tsbox-touch-${process.pid}.keys`);
    fs.writeFileSync(touchScript, [
      '<F1>', '2<Enter>', '.4<Enter>', '30<Enter>', '<Enter>', '<Enter>', '<Enter>', '!snap vented',
      '<F5>', '<Enter>', '<Enter>', '3<Enter>', '4<Enter>', '!snap port', 'D', '!snap again',
      '<Esc>1<BS>2<Left><Right><Home><End><Del><Enter>', '<Enter>', '3E0<Enter>', '4E-0<Enter>',
      '!snap port2', '<Enter>', '<F6>', '<Enter>', '!snap box', '<Enter>', '<F8>', '!snap litres',
      '<F9>', '!snap cleared', '<F10>', '',
    ].join('\n'));
    const touchNative = runNative(touchScript);
    const touchItems = fs.readFileSync(touchScript, 'utf8').split('\n').filter((l) => l !== '');
    // The keys of one script line: <Name> or one character each.
    const keysOf = (line) => line.match(/<[^>]+>|./g);

    // Types the touch script at the page by taps on its keys, or with the device's keyboard
    // (input events into #screen-input, Enter from that keyboard, the function keys tapped), and
    // compares each snapshot's canvas and text with the runner's.
    async function touchSession(page, how) {
      let snaps = 0;
      for (const line of touchItems) {
        if (line.startsWith('!snap ')) {
          const name = line.slice(6);
          await expectCanvasEquals(page, snapshotLit(path.join(touchNative.out, name + '.png')), `!snap ${name}`);
          await expectTextEquals(page, path.join(touchNative.out, name + '.txt'), `!snap ${name}`);
          snaps += 1;
          continue;
        }
        for (const key of keysOf(line)) {
          const typed = how === 'input' && !key.startsWith('<F') && (key.length === 1 || key === '<Enter>' || key === '<BS>');
          if (!typed) {
            await page.tap(`[data-key="${key}"]`);
          } else {
            await page.tap('#screen-input');
            if (key === '<Enter>') await page.keyboard.press('Enter');
            else if (key === '<BS>') await page.keyboard.press('Backspace');
            else {
              await page.dispatchEvent('#screen-input', 'keydown', { key: 'Unidentified' });
              await page.keyboard.insertText(key);
            }
            const kept = await page.inputValue('#screen-input');
            if (kept !== '') throw new Error(`the typing field keeps ${JSON.stringify(kept)}`);
          }
        }
        await idle(page);
      }
      return snaps;
    }

    for (const [device, viewport, ratio] of devices) {
      for (const how of ['taps', 'input']) {
        await test(`${device}: a whole session typed with ${how === 'taps' ? 'the keys on the page' : 'the device\'s own keyboard'} equals the runner`, async () => {
          const { context, page, errors } = await openPage(browser, site, { viewport, deviceScaleFactor: ratio, touch: true });
          try {
            const layout = await page.evaluate(() => {
              const r = document.getElementById('screen').getBoundingClientRect();
              const small = [...document.querySelectorAll('#keys button, #keys input, #bar button')]
                .filter((b) => b.getClientRects().length)
                .map((b) => [b.getAttribute('data-key') || b.id, b.getBoundingClientRect()])
                .filter(([, box]) => box.width < 44 || box.height < 44)
                .map(([name, box]) => `${name} ${box.width.toFixed(1)} x ${box.height.toFixed(1)}`);
              return { keysShown: !document.getElementById('keys').hidden, picture: [r.left, r.top, r.right, r.bottom], room: [innerWidth, innerHeight], small };
            });
            if (!layout.keysShown) throw new Error('the keys are not shown on a touch screen');
            if (layout.small.length) throw new Error(`key targets under 44 x 44: ${layout.small.join(', ')}`);
            const [l, t, r, b] = layout.picture;
            if (l < 0 || t < 0 || r > layout.room[0] + 0.01 || b > layout.room[1] + 0.01) {
              throw new Error(`the picture ${layout.picture} is not inside the viewport ${layout.room}`);
            }
            const snaps = await touchSession(page, how);
            const s = await state(page);
            if (s.exitStatus !== touchNative.status) throw new Error(`status ${s.exitStatus}, the runner's ${touchNative.status}`);
            if (errors.length) throw new Error(`the page reported: ${errors.join('; ')}`);
            const violations = await page.evaluate(() => window.__tsboxTest.violations);
            if (violations.length) throw new Error(`policy violations: ${violations.join('; ')}`);
            return `${snaps} snapshots`;
          } finally {
            await context.close();
          }
        });
      }
    }

    await test('the accessibility tree holds each calculation\'s prompts and results; the live region says them in order', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        const cdp = await context.newCDPSession(page);
        const tree = async () => {
          const { nodes } = await cdp.send('Accessibility.getFullAXTree');
          return nodes.map((n) => (n.name && n.name.value) || '').join('\n');
        };
        const segments = (rows) => rows.slice(19, 24).flatMap((r) => r.split(/ {2,}/)).map((x) => x.trim()).filter(Boolean);
        const checkpoints = [];
        for (const line of touchItems) {
          if (line.startsWith('!snap ')) {
            const rows = await page.evaluate(() => window.tsbox.text());
            const ax = await tree();
            const missing = segments(rows).filter((x) => !ax.includes(x));
            if (missing.length) throw new Error(`at ${line}: not in the accessibility tree: ${missing.join(' | ')}`);
            checkpoints.push(line);
            continue;
          }
          const events = parseKeyScript(line + '\n')[0].events;
          await page.evaluate(dispatchKeys, events);
          await idle(page);
        }
        const said = (await page.evaluate(() => window.__tsboxTest.said)).join('\n');
        const inOrder = ['Vas (mechanical compliance)', 'Qts (quality or Fo magnification factor)',
          'Fo (resonant frequency)', 'Vb (volume)', 'Accuracy of graph (0-20) 20 is default',
          'Tune port to', '3-db down point = 28.85hz', 'Done', 'Ready', 'Volume=', 'Port Height=',
          'Port Width=', 'Port Dimensions are, 3 Inches High, 4 Inches Wide And 14.90 Inches Long',
          "Hit 'D' To Calculate Again", 'The run has ended'];
        let at = 0;
        for (const phrase of inOrder) {
          const found = said.indexOf(phrase, at);
          if (found < 0) throw new Error(`the live region did not say ${JSON.stringify(phrase)} after position ${at}: ${JSON.stringify(said)}`);
          at = found + phrase.length;
        }
        // The screen's description names the key that leaves it.
        const described = await page.evaluate(() => {
          const ids = document.getElementById('screen').getAttribute('aria-describedby');
          return document.getElementById(ids).textContent;
        });
        if (!/Ctrl\+M/.test(described)) throw new Error(`the screen's description: ${described}`);
        return `${checkpoints.length} checkpoints, ${said.split('\n').length} announcements`;
      } finally {
        await context.close();
      }
    });

    await test('redo, an overflow and a Ctrl+C are said too', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        for (const line of ['<F1>', '1,2<Enter>', '1E39<Enter>', '<Ctrl+C>']) {
          await page.evaluate(dispatchKeys, parseKeyScript(line + '\n')[0].events);
          await idle(page);
        }
        const said = (await page.evaluate(() => window.__tsboxTest.said)).join('\n');
        const redo = said.split('Redo from start').length - 1;
        if (redo !== 2 || !said.includes('Overflow') || !/ended by Ctrl\+C/.test(said)) {
          throw new Error(`said: ${JSON.stringify(said)}`);
        }
      } finally {
        await context.close();
      }
    });

    await test('the picture is whole inside the viewport in the fit rule\'s shape at every size; zoom grows the text', async () => {
      const sizes = [
        // CSS viewport, device scale
        [{ width: 390, height: 844 }, 3], [{ width: 844, height: 390 }, 3], [{ width: 500, height: 300 }, 1],
        [{ width: 1280, height: 720 }, 1], [{ width: 2560, height: 1440 }, 1], [{ width: 1920, height: 1080 }, 2],
        [{ width: 640, height: 360 }, 2],
      ];
      const fonts = {};
      const notes = [];
      for (const [viewport, ratio] of sizes) {
        const { context, page } = await openPage(browser, site, { viewport, deviceScaleFactor: ratio });
        try {
          const r = await page.evaluate(() => {
            const canvas = document.getElementById('screen');
            const box = canvas.getBoundingClientRect();
            const room = document.getElementById('room').getBoundingClientRect();
            document.getElementById('show-text').click();
            const drawn = document.getElementById('screen-drawn');
            return {
              box: [box.left, box.top, box.width, box.height], room: [room.width, room.height],
              rendering: getComputedStyle(canvas).imageRendering,
              drawn: drawn.hidden ? null : [drawn.width, drawn.height],
              font: parseFloat(getComputedStyle(document.getElementById('screen-text')).fontSize),
              ratio: devicePixelRatio,
            };
          });
          const [left, top, width, height] = r.box;
          const what = `${viewport.width} x ${viewport.height} at ${ratio}`;
          if (left < 0 || top < 0 || left + width > viewport.width + 0.01 || top + height > viewport.height + 0.01) {
            throw new Error(`${what}: the picture ${r.box} is not inside the viewport`);
          }
          // The fit rule: the largest picture of the shape 720 : 522 that fits the room, in
          // device pixels (one device pixel of rounding).
          const w = Math.round(width * ratio);
          const h = Math.round(height * ratio);
          const roomW = Math.floor(r.room[0] * ratio);
          const roomH = Math.floor(r.room[1] * ratio);
          if (Math.abs(h * 720 - w * 522) > 720) throw new Error(`${what}: the picture is ${w} x ${h} device pixels, not of the shape 720 : 522`);
          if (w > roomW || h > roomH || (roomW - w > 1 && roomH - h > 1)) {
            throw new Error(`${what}: a picture of ${w} x ${h} in a room of ${roomW} x ${roomH} is not the largest`);
          }
          // At a whole-number scale the screen's canvas in whole blocks of device pixels; at any
          // other, the picture drawn at its device size (sharp, or averaged below 1) on a canvas
          // of the room's size.
          const whole = w % 720 === 0 && h % 348 === 0;
          if (!whole ? String(r.drawn) !== `${roomW},${roomH}` : r.drawn !== null || r.rendering !== 'pixelated') {
            throw new Error(`${what}: at ${w} x ${h} the drawn picture is ${r.drawn}, the screen's ${r.rendering}`);
          }
          fonts[what] = r.font * r.ratio;
          notes.push(`${what}: ${w} x ${h}`);
        } finally {
          await context.close();
        }
      }
      // Zoom: 640 x 360 at 2 is 1280 x 720 at 200 %; the text view's font has grown in device pixels.
      if (!(fonts['640 x 360 at 2'] > fonts['1280 x 720 at 1'])) {
        throw new Error(`the text view's font: ${fonts['640 x 360 at 2']} device pixels zoomed, ${fonts['1280 x 720 at 1']} not`);
      }
      return notes.join('; ');
    });

    await test('the picture as shown: sharp at every scale that is not whole, whole blocks at 2 x 3, averaged below 1, redrawn on a change and a resize', async () => {
      const keys = '<F5>\n2<Enter>\n30<Enter>\n';
      const afterKeys = runnerLit(keys);
      const cases = [
        // CSS viewport, device scale, whether keys are typed and the page resized
        [{ width: 1280, height: 720 }, 1, true], [{ width: 1920, height: 1080 }, 2, true],
        [{ width: 2560, height: 1440 }, 1, false], [{ width: 1000, height: 640 }, 1.5, false],
        [{ width: 1600, height: 1108 }, 1, false], [{ width: 500, height: 300 }, 1, false],
      ];
      const notes = [];
      for (const [viewport, ratio, more] of cases) {
        const { context, page, errors } = await openPage(browser, site, { viewport, deviceScaleFactor: ratio });
        try {
          const what = `${viewport.width} x ${viewport.height} at ${ratio}`;
          await page.focus('#screen');
          notes.push(`${what}: ${await expectShown(page, startup, what)}`);
          if (more) {
            await page.evaluate(dispatchKeys, parseKeyScript(keys).flatMap((item) => item.events || []));
            await idle(page);
            await expectShown(page, afterKeys, `${what}, after a port length`);
            const drawnSize = () => { const c = document.getElementById('screen-drawn'); return `${c.width} x ${c.height}`; };
            const before = await page.evaluate(drawnSize);
            await page.setViewportSize({ width: viewport.width - 37, height: viewport.height - 23 });
            await page.waitForFunction((was) => { const c = document.getElementById('screen-drawn'); return `${c.width} x ${c.height}` !== was; }, before);
            await expectShown(page, afterKeys, `${what}, resized to ${viewport.width - 37} x ${viewport.height - 23}`);
          }
          if (errors.length) throw new Error(`the page reported: ${errors.join('; ')}`);
        } finally {
          await context.close();
        }
      }
      return notes.join('; ');
    });

    await test('below one device pixel a screen pixel the picture is averaged: no octave line vanishes', async () => {
      const { context, page } = await openPage(browser, site, { viewport: { width: 300, height: 220 } });
      try {
        const lines = await page.evaluate(() => {
          // The picture's place on the room's canvas.
          const c = document.getElementById('screen-drawn');
          const screen = document.getElementById('screen').getBoundingClientRect();
          const room = document.getElementById('room').getBoundingClientRect();
          const [left, top] = [screen.left - room.left, screen.top - room.top].map(Math.round);
          const w = Math.round(screen.width);
          const h = Math.round(screen.height);
          const data = c.getContext('2d').getImageData(left, top, w, h).data;
          const bottom = Math.floor(240 * h / 348); // the graph's rows
          const column = (d) => {
            let sum = 0;
            for (let y = 0; y < bottom; ++y) sum += data[4 * (y * w + d)];
            return sum;
          };
          // The octave lines, 10 Hz to 640 Hz, at screen columns 40 + 113 k; beside each, blank
          // columns of the graph.
          return [0, 1, 2, 3, 4, 5, 6].map((k) => {
            const d = Math.min(w - 1, Math.floor((40 + 113 * k + 0.5) * w / 720));
            // (left of the 10 Hz line stand the decibel labels, right of 640 Hz nothing)
            const beside = (k === 0 ? [d + 4] : k === 6 ? [d - 4] : [d - 4, d + 4]).map(column);
            return { d, line: column(d), beside: Math.max(...beside), w };
          });
        });
        const faint = lines.filter((l) => !(l.line > 1.5 * l.beside + 255));
        if (faint.length) throw new Error(`octave lines lost at device columns ${faint.map((l) => `${l.d} (${l.line} against ${l.beside})`).join(', ')} of ${lines[0].w}`);
      } finally {
        await context.close();
      }
    });

    await test('whole pixels, when asked for, keeps to whole-number scales; the choice is kept', async () => {
      const { context, page } = await openPage(browser, site, { viewport: { width: 1280, height: 720 } });
      try {
        const size = () => page.evaluate(() => {
          const r = document.getElementById('screen').getBoundingClientRect();
          return `${r.width} x ${r.height}`;
        });
        const fitted = await size();
        await page.click('#whole-pixels');
        await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width === 720);
        if (await size() !== '720 x 348') throw new Error(`whole pixels: ${await size()}`);
        await page.reload();
        await idle(page);
        if (await size() !== '720 x 348') throw new Error(`after a reload: ${await size()}`);
        await page.click('#whole-pixels');
        await page.waitForFunction((f) => { const r = document.getElementById('screen').getBoundingClientRect(); return `${r.width} x ${r.height}` === f; }, fitted);
      } finally {
        await context.close();
      }
    });

    await test('the focus: the black around the picture gives the keys back, Tab is the program\'s, Ctrl+M leaves, a frame shows who has the keys', async () => {
      const { context, page } = await openPage(browser, site, { viewport: { width: 1600, height: 800 } });
      try {
        const where = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
        const frame = () => page.evaluate(() => getComputedStyle(document.getElementById('stage')).boxShadow);
        await page.keyboard.press('F1');
        await page.keyboard.press('Tab');
        await page.keyboard.press('1');
        await idle(page);
        if (await where() !== 'screen') throw new Error(`Tab moved the focus to ${await where()}`);
        const row = (await page.evaluate(() => window.tsbox.text()))[19];
        if (!row.startsWith('Vas (mechanical compliance) ' + ' '.repeat(8) + '1 ')) throw new Error(`Tab did not type blanks: ${row}`);
        if (!/rgb\(255, 176, 0\)/.test(await frame())) throw new Error(`no frame while the screen has the keys: ${await frame()}`);
        await page.keyboard.press('Control+m');
        if (await where() !== 'show-keys') throw new Error(`Ctrl+M left the focus on ${await where()}`);
        if (/rgb\(255, 176, 0\)/.test(await frame())) throw new Error('the frame stays after leaving');
        // A click on the black beside the picture, far from it.
        const stage = await page.evaluate(() => { const r = document.getElementById('stage').getBoundingClientRect(); return [r.left, r.top, r.height]; });
        await page.mouse.click(stage[0] + 10, stage[1] + stage[2] / 2);
        if (await where() !== 'screen') throw new Error(`a click beside the picture left the focus on ${await where()}`);
        // Ctrl+M with Caps Lock on: the key says "M", without Shift.
        await page.evaluate(dispatchKeys, [{ key: 'M', code: 'KeyM', ctrlKey: true }]);
        if (await where() !== 'show-keys') throw new Error(`Ctrl+M with Caps Lock left the focus on ${await where()}`);
        await page.mouse.click(stage[0] + 10, stage[1] + stage[2] / 2);
        const canvasBox = await page.evaluate(() => { const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
        const shadowInset = 3;
        if (canvasBox[0] < stage[0] + shadowInset || canvasBox[1] < stage[1] + shadowInset) throw new Error('the focus frame touches the picture');
      } finally {
        await context.close();
      }
    });

    await test('keys shown or hidden on a desktop, and the choice kept; the text view and its copy', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        await context.grantPermissions(['clipboard-read', 'clipboard-write']);
        const shown = () => page.evaluate(() => !document.getElementById('keys').hidden);
        if (await shown()) throw new Error('the keys are shown on a desktop by default');
        await page.click('#show-keys');
        if (!(await shown())) throw new Error('the button did not show the keys');
        await page.reload();
        await idle(page);
        if (!(await shown())) throw new Error('the choice was not kept');
        // The F8 key follows the unit its key-line slot shows.
        for (const unit of ['CU LT', 'CU FT']) {
          await page.click('[data-key="<F8>"]');
          await idle(page);
          const label = await page.getAttribute('[data-key="<F8>"]', 'aria-label');
          if (label !== `F8 ${unit}`) throw new Error(`the F8 key says ${label} after F8`);
        }
        await page.click('[data-key="<F2>"]');
        await idle(page);
        if (await page.evaluate(() => document.activeElement.id) !== 'screen') throw new Error('a click on a key took the focus');
        const rows = await page.evaluate(() => window.tsbox.text());
        const view = await page.evaluate(() => document.getElementById('screen-text').textContent);
        if (view !== rows.join('\n')) throw new Error('the text view is not the screen\'s text');
        await page.click('#copy-text');
        await page.waitForFunction(() => /copied/.test(document.getElementById('message').textContent));
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        if (copied !== rows.join('\n') + '\n') throw new Error(`copied ${JSON.stringify(copied.slice(0, 100))}`);
        // Text pasted into the typing field is typed, a line end an Enter.
        await page.focus('#screen-input');
        await page.evaluate(() => {
          const pasted = new DataTransfer();
          pasted.setData('text/plain', '3\r\n');
          document.getElementById('screen-input').dispatchEvent(new InputEvent('beforeinput',
            { inputType: 'insertFromPaste', dataTransfer: pasted, bubbles: true, cancelable: true }));
        });
        await idle(page);
        const afterPaste = await page.evaluate(() => window.tsbox.text());
        if (!afterPaste[19].startsWith('Vas (mechanical compliance) 3 ') || !afterPaste[20].startsWith('Qts')) {
          throw new Error(`after the paste: ${afterPaste[19]} / ${afterPaste[20]}`);
        }
        await page.focus('#screen');
        // Ctrl+C stays the program's: it ends the run from the entry line.
        await page.keyboard.press('Control+c');
        await idle(page);
        if ((await state(page)).exitStatus !== 130) throw new Error('Ctrl+C did not reach the program');
      } finally {
        await context.close();
      }
    });

    await test('every text on the page has a contrast of at least 4.5 : 1', async () => {
      const { context, page } = await openPage(browser, site);
      try {
        await page.click('#show-keys');
        await page.click('#show-text');
        await page.evaluate(() => document.getElementById('screen').blur());
        const worst = await page.evaluate(() => {
          const parse = (c) => c.match(/[\d.]+/g).map(Number);
          const lum = ([r, g, b]) => [r, g, b].map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; })
            .reduce((s, v, i) => s + v * [0.2126, 0.7152, 0.0722][i], 0);
          const background = (e) => {
            for (; e; e = e.parentElement) {
              const c = parse(getComputedStyle(e).backgroundColor);
              if (c.length < 4 || c[3] > 0) return c;
            }
            return [0, 0, 0];
          };
          const found = [];
          const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
          for (let n = walker.nextNode(); n; n = walker.nextNode()) {
            const e = n.parentElement;
            if (!n.textContent.trim() || !e.getClientRects().length || e.closest('.visually-hidden, .closed, [hidden], noscript')) continue;
            const fg = lum(parse(getComputedStyle(e).color));
            const bg = lum(background(e));
            const ratio = (Math.max(fg, bg) + 0.05) / (Math.min(fg, bg) + 0.05);
            found.push([ratio, n.textContent.trim().slice(0, 30)]);
          }
          const input = document.getElementById('screen-input');
          const ph = lum(parse(getComputedStyle(input, '::placeholder').color));
          found.push([(Math.max(ph, 0) + 0.05) / 0.05, 'the field\'s placeholder']);
          return found.sort((a, b) => a[0] - b[0]).slice(0, 3);
        });
        if (worst[0][0] < 4.5) throw new Error(`contrast ${worst[0][0].toFixed(2)} : 1 for "${worst[0][1]}"`);
        return `lowest ${worst[0][0].toFixed(1)} : 1`;
      } finally {
        await context.close();
      }
    });

    // A whole design typed at a page opened some other way, against the runner.
    async function designEqualsRunner(page) {
      for (const line of touchItems) {
        if (line.startsWith('!snap ')) {
          const name = line.slice(6);
          await expectCanvasEquals(page, snapshotLit(path.join(touchNative.out, name + '.png')), `!snap ${name}`);
          await expectTextEquals(page, path.join(touchNative.out, name + '.txt'), `!snap ${name}`);
          continue;
        }
        await page.evaluate(dispatchKeys, parseKeyScript(line + '\n')[0].events);
        await idle(page);
      }
    }

    await test('the single file tsbox.html opened from the disk, offline, makes no request and equals the runner', async () => {
      const file = path.resolve(siteDir, '..', 'tsbox.html');
      const { context, page, errors, requests } = await openPage(browser, site, { url: pathToFileURL(file).href, offline: true });
      try {
        await designEqualsRunner(page);
        const others = requests.filter((u) => u !== pathToFileURL(file).href);
        if (others.length) throw new Error(`requests: ${others.join(', ')}`);
        const violations = await page.evaluate(() => window.__tsboxTest.violations);
        if (violations.length || errors.length) throw new Error(`the page reported: ${[...violations, ...errors].join('; ')}`);
        const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
        if (/unsafe-inline|'unsafe-eval'|'self'/.test(policy) || !/script-src 'sha256-/.test(policy)) throw new Error(`policy: ${policy}`);
        const size = zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
        figures.push(`the single file: ${(size / 1024).toFixed(1)} KiB gzipped (${(fs.statSync(file).size / 1024).toFixed(0)} KiB as it is)`);
      } finally {
        await context.close();
      }
    });

    await test('the served site, once loaded, reloads and runs without a network; a new build replaces the cache', async () => {
      // A copy of the site with a server of its own, to be changed and stopped: the network goes
      // away with the server.
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tsbox-site-'));
      fs.cpSync(siteDir, copy, { recursive: true });
      const own = await serveSite(copy);
      const { context, page } = await openPage(browser, own, { serviceWorkers: 'allow' });
      let closed = false;
      const cacheNames = () => page.evaluate(() => caches.keys());
      try {
        const controlled = () => page.evaluate(async () => {
          await navigator.serviceWorker.ready;
          if (!navigator.serviceWorker.controller) {
            await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
          }
        });
        await controlled();
        // Installable: a manifest without errors, of the program's name, colours and icons;
        // nothing in the way but the test's private browsing.
        const cdp = await context.newCDPSession(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        const blocking = installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito');
        if (blocking.length) throw new Error(`not installable: ${blocking.join(', ')}`);
        const manifest = await cdp.send('Page.getAppManifest');
        const m = JSON.parse(manifest.data);
        if (manifest.errors.length || m.short_name !== 'tsbox' || m.display !== 'standalone' ||
            m.theme_color !== '#ffb000' || m.background_color !== '#000000' || !m.icons.some((i) => i.sizes === '256x256')) {
          throw new Error(`the manifest: ${JSON.stringify(manifest.errors)} ${manifest.data}`);
        }
        const first = await cacheNames();
        if (first.length !== 1 || !/^tsbox-[0-9a-f]{16}$/.test(first[0])) throw new Error(`caches: ${first}`);
        // A new build: its worker names another cache; once it takes over, the old one is gone.
        const worker = path.join(copy, 'sw.js');
        fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(first[0], 'tsbox-0123456789abcdef'));
        await withTimeout(page.evaluate(async () => {
          const taken = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
          await (await navigator.serviceWorker.getRegistration()).update();
          await taken;
        }), 10000, 'the new build\'s worker taking over');
        await page.waitForFunction(() => caches.keys().then((k) => k.join() === 'tsbox-0123456789abcdef'), null, { timeout: 10000 })
          .catch(async () => { throw new Error(`after a new build the caches are ${await cacheNames()}`); });
        await own.close();
        closed = true;
        await context.setOffline(true);
        await page.reload();
        await idle(page);
        await designEqualsRunner(page);
        return `${first[0]}, then the new build's`;
      } finally {
        await context.close();
        if (!closed) await own.close();
        fs.rmSync(copy, { recursive: true, force: true });
      }
    });

    await test('failures say so: a blocked program, the site opened from the disk, scripts off', async () => {
      const cases = [
        // what, how the page is opened, the message expected, where
        ['the wasm blocked', { route: (p) => p.route('**/tsbox.wasm', (r) => r.abort()) }, /could not be loaded.*tsbox\.wasm/s, '#screen-error'],
        ['the wasm missing', { route: (p) => p.route('**/tsbox.wasm', (r) => r.fulfill({ status: 404, body: '' })) }, /could not be loaded/, '#screen-error'],
        ['the wasm damaged', { route: (p) => p.route('**/tsbox.wasm', (r) => r.fulfill({ status: 200, contentType: 'application/wasm', body: Buffer.from('not a program') })) }, /could not be loaded/, '#screen-error'],
        ['the site opened from the disk', { url: pathToFileURL(path.join(siteDir, 'index.html')).href }, /tsbox\.html.*http\.server/s, '#screen-error'],
        ['the script missing', { route: (p) => p.route('**/tsbox.js', (r) => r.fulfill({ status: 404, body: '' })) }, /tsbox\.js.*could not be loaded/s, '#no-script-file'],
        ['scripts off', { javaScriptEnabled: false }, /needs JavaScript/, '.noscript'],
      ];
      for (const [what, options, expected, where] of cases) {
        const { context, page } = await openPage(browser, site, { ...options, noWait: true });
        try {
          await page.waitForSelector(where, { state: 'visible', timeout: 10000 })
            .catch(() => { throw new Error(`${what}: no ${where} shown`); });
          const text = await page.textContent(where);
          if (!expected.test(text)) throw new Error(`${what}: ${JSON.stringify(text)}`);
          if (where === '#screen-error' && await page.getAttribute(where, 'role') !== 'alert') throw new Error(`${what}: not an alert`);
          if (what === 'the script missing') {
            // nothing runs: only the notice
          } else if (what !== 'scripts off') {
            await withTimeout(page.evaluate(() => window.tsbox.idle()), 5000, `${what}: idle()`);
            if (await page.evaluate(() => window.tsbox.exitStatus) !== 70) throw new Error(`${what}: no status`);
          } else {
            const stage = await page.evaluate(() => document.getElementById('stage').getClientRects().length);
            if (stage) throw new Error('scripts off: the black stage is shown');
            await page.waitForTimeout(4500);
            if (await page.isVisible('#no-script-file')) throw new Error('scripts off: the missing script is blamed');
          }
        } finally {
          await context.close();
        }
      }
    });

    await test('under the page\'s own policy nothing is refused; the policy allows only the page\'s own files', async () => {
      const { context, page, errors } = await openPage(browser, site);
      try {
        await page.keyboard.press('F12').catch(() => {});
        await designEqualsRunner(page);
        const r = await page.evaluate(() => ({
          violations: window.__tsboxTest.violations,
          policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
          inline: document.querySelectorAll('script:not([src]), style, [style]').length,
        }));
        if (r.violations.length || errors.length) throw new Error(`reported: ${[...r.violations, ...errors].join('; ')}`);
        if (/unsafe-inline|'unsafe-eval'/.test(r.policy) || !/default-src 'none'/.test(r.policy)) throw new Error(`policy: ${r.policy}`);
      } finally {
        await context.close();
      }
    });

    await test('the first key reaches the canvas before the audio is made; the first refusal still beeps', async () => {
      const delays = [];
      for (let i = 0; i < 5; ++i) {
        const { context, page } = await openPage(browser, site);
        try {
          await page.keyboard.press('F1');
          await idle(page);
          const r = await page.evaluate(() => window.__tsboxTest);
          const delay = r.lastPut - r.keyAt[0];
          if (r.audioMadeAt !== null && r.audioMadeAt < r.lastPut) throw new Error('the audio was made before the first key reached the canvas');
          delays.push(delay);
        } finally {
          await context.close();
        }
      }
      figures.push(`first key to canvas: ${median(delays).toFixed(2)} ms median of 5 fresh pages (${Math.min(...delays).toFixed(2)}-${Math.max(...delays).toFixed(2)} ms)`);
      // The first key a refusal: the beep is not lost.
      const { context, page } = await openPage(browser, site);
      try {
        await page.keyboard.press('F1');
        await page.keyboard.press('ArrowUp');
        await page.waitForFunction(() => window.__tsboxTest.tones.length === 1, null, { timeout: 5000 });
      } finally {
        await context.close();
      }
    });

    await test('figures: first frame, download, key to canvas', async () => {
      const firstFrames = [];
      for (let i = 0; i < 5; ++i) {
        const { context, page } = await openPage(browser, site);
        firstFrames.push(await page.evaluate(() => performance.getEntriesByName('tsbox-first-frame')[0].startTime));
        await context.close();
      }
      figures.push(`first frame: ${median(firstFrames).toFixed(0)} ms after navigation (median of 5; ${Math.min(...firstFrames).toFixed(0)}-${Math.max(...firstFrames).toFixed(0)} ms)`);

      const files = fs.readdirSync(siteDir).filter((f) => fs.statSync(path.join(siteDir, f)).isFile());
      let raw = 0;
      let gzipped = 0;
      for (const f of files) {
        const data = fs.readFileSync(path.join(siteDir, f));
        raw += data.length;
        gzipped += zlib.gzipSync(data, { level: 9 }).length;
      }
      figures.push(`download: ${(gzipped / 1024).toFixed(0)} KB gzipped (${(raw / 1024).toFixed(0)} KB as served: ${files.join(', ')})`);

      const { context, page } = await openPage(browser, site);
      try {
        // The longest the page is held while the program draws a sealed curve at every column:
        // a heartbeat of messages of the test's own, between which the program runs. (F3, which
        // does nothing, goes first: the page makes its audio context at the first key.)
        await page.evaluate(dispatchKeys, [{ key: 'F3', code: 'F3' }]);
        await idle(page);
        const stall = await page.evaluate(async (events) => {
          const channel = new MessageChannel();
          let last = performance.now();
          let longest = 0;
          let beating = true;
          channel.port1.onmessage = () => {
            const now = performance.now();
            longest = Math.max(longest, now - last);
            last = now;
            if (beating) channel.port2.postMessage(0);
          };
          channel.port2.postMessage(0);
          const canvas = document.getElementById('screen');
          const t0 = performance.now();
          for (const e of events) {
            canvas.dispatchEvent(new KeyboardEvent('keydown', { ...e, bubbles: true, cancelable: true }));
          }
          await window.tsbox.idle();
          const total = performance.now() - t0;
          beating = false;
          return { longest, total };
        }, [{ key: 'F2', code: 'F2' }, ...'2\r.4\r30\r1\r0\r'.split('').map((c) =>
          (c === '\r' ? { key: 'Enter', code: 'Enter' } : characterEvent(c)))]);
        figures.push(`busy: a sealed design at every column takes ${stall.total.toFixed(0)} ms; the page is never held longer than ${stall.longest.toFixed(1)} ms`);

        await page.evaluate(dispatchKeys, [{ key: 'F1', code: 'F1' }]);
        await idle(page);
        const delays = [];
        let inFrame = 0;
        for (let i = 0; i < 30; ++i) {
          const key = i % 2 === 0 ? characterEvent(String(i % 10)) : { key: 'Backspace', code: 'Backspace' };
          const r = await page.evaluate(async (event) => {
            const canvas = document.getElementById('screen');
            const puts = window.__tsboxTest.puts;
            const t0 = performance.now();
            // The next animation frame after the key: the canvas must have been drawn by then.
            const frame = new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
            canvas.dispatchEvent(new KeyboardEvent('keydown', { ...event, bubbles: true, cancelable: true }));
            await window.tsbox.idle();
            const drawn = window.__tsboxTest.puts > puts ? window.__tsboxTest.lastPut - t0 : null;
            const frameAt = (await frame) - t0;
            return { drawn, beforeFrame: drawn !== null && drawn <= frameAt };
          }, key);
          if (r.drawn === null) throw new Error('a key did not reach the canvas');
          delays.push(r.drawn);
          if (r.beforeFrame) inFrame += 1;
        }
        if (inFrame !== delays.length) throw new Error(`${delays.length - inFrame} keys missed their frame`);
        figures.push(`key to canvas: ${median(delays).toFixed(2)} ms median, ${Math.max(...delays).toFixed(2)} ms at most (30 keys, each drawn before the next animation frame)`);
      } finally {
        await context.close();
      }
    });
  } finally {
    await browser.close();
    await site.close();
  }

  console.log(`parity: ${parity.snapshots} canvas snapshots equal to tsbox-script's`);
  for (const f of figures) console.log(`figure: ${f}`);
  const passed = results.filter((r) => r.ok).length;
  const failed = results.length - passed;
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
