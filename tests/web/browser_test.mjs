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
import { fileURLToPath } from 'node:url';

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
  // The tones the page starts.
  counts.tones = [];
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

async function openPage(browser, site, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 1600, height: 1000 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    acceptDownloads: true,
  });
  await context.addInitScript(instrumentPage);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await withTimeout(page.goto(site.url + (options.query || '')), kLoadTimeoutMs, 'loading the page');
  await idle(page);
  return { context, page, errors };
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

async function test(name, body) {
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

async function startupLit() {
  const script = path.join(os.tmpdir(), `tsbox-startup-${process.pid}.keys`);
  fs.writeFileSync(script, '!snap startup\n');
  const native = runNative(script);
  fs.rmSync(script);
  const lit = snapshotLit(path.join(native.out, 'startup.png'));
  fs.rmSync(native.out, { recursive: true, force: true });
  return lit;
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
            count: document.querySelectorAll('canvas').length,
          };
        });
        if (!r.focused) throw new Error('the canvas does not have the focus');
        if (r.outline !== 'none') throw new Error(`outline ${r.outline}`);
        if (r.rendering !== 'pixelated') throw new Error(`image-rendering ${r.rendering}`);
        if (r.count !== 1) throw new Error(`${r.count} canvases`);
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
        // 1500 x 1200 has room for 2 x 3 (1440 x 1044).
        if (r.width !== 1440 || r.height !== 1044) {
          throw new Error(`full screen in ${r.room}: the screen is ${r.width} x ${r.height}`);
        }
        await page.keyboard.press('F11');
        await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
        await expectCanvasEquals(page, startup, 'after full screen and back');
        const { beeps } = await state(page);
        if (beeps !== 0) throw new Error(`${beeps} beeps`);
      } finally {
        await context.close();
      }
    });

    await test('the screen is fitted in device pixels and again on resize', async () => {
      const cases = [
        // viewport, device pixel ratio, the screen's size in CSS pixels
        [{ width: 800, height: 600 }, 1, [720, 348]],
        [{ width: 1600, height: 1200 }, 1, [1440, 1044]],
        [{ width: 800, height: 620 }, 2, [720, 522]], // 1600 x ~1160 device pixels: 2 x 3
        [{ width: 2200, height: 1500 }, 1, [2160, 1392]], // 3 x 4
      ];
      for (const [viewport, ratio, expected] of cases) {
        const { context, page } = await openPage(browser, site, { viewport, deviceScaleFactor: ratio });
        try {
          const size = () => page.evaluate(() => {
            const r = document.getElementById('screen').getBoundingClientRect();
            return [r.width, r.height];
          });
          const got = await size();
          if (got[0] !== expected[0] || got[1] !== expected[1]) {
            throw new Error(`${viewport.width} x ${viewport.height} at ${ratio}: ${got}, expected ${expected}`);
          }
          // Smaller: 1 x 1 at a ratio of 1, 2 x 2 device pixels a pixel at 2; 720 x 348 either way.
          await page.setViewportSize({ width: 760, height: 500 });
          await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().height === 348);
          const small = await size();
          if (small[0] !== 720 || small[1] !== 348) throw new Error(`after the resize: ${small}`);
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
