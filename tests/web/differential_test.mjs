// The browser program's core against the native one: the runner built for node (the same
// sources, compiled as for the page) and the native tsbox-script run the same random sessions;
// every snapshot's pixels and text, every beep, the messages and the exit status must be equal.
// The Windows runner is compared the same way: given an .exe, the second runner runs under wine.
//
//   node tests/web/differential_test.mjs [--scripts DIR] TSBOX_SCRIPT OTHER_RUNNER [SESSIONS]
//       [FIRST_SEED]
//
// OTHER_RUNNER is tsbox-script.js (run by this node) or tsbox-script.exe (run by wine, or by
// the program named in WINE). --scripts runs the key scripts of DIR (*.keys) first. Sessions are
// made from their seed alone, so a failure is repeated by its seed. Prints one line per failing
// session and "N passed, N failed"; exits 1 when any failed.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { decodePng } from './png.mjs';

const positional = [];
let scriptsDir = null;
for (let i = 2; i < process.argv.length; ++i) {
  if (process.argv[i] === '--scripts') scriptsDir = process.argv[++i];
  else positional.push(process.argv[i]);
}
const [nativeRunner, otherRunner, sessionsArg = '300', firstSeedArg = '1'] = positional;
if (!nativeRunner || !otherRunner || (scriptsDir === undefined)) {
  console.error('usage: node differential_test.mjs [--scripts DIR] TSBOX_SCRIPT OTHER_RUNNER ' +
    '[SESSIONS] [FIRST_SEED]');
  process.exit(2);
}

// How the second runner is started: the node build by this node; the Windows build by wine,
// with its files named through wine's drive Z: (the machine's root).
const windowsPath = (file) => 'Z:' + path.resolve(file).replaceAll('/', '\\');
const other = otherRunner.endsWith('.exe')
  ? { name: 'wine', command: process.env.WINE || 'wine',
      args: (script, out) => [otherRunner, windowsPath(script), windowsPath(out)] }
  : { name: 'node', command: process.execPath,
      args: (script, out) => [otherRunner, script, out] };
const sessions = Number(sessionsArg);
const firstSeed = Number(firstSeedArg);
const kParallel = Number(process.env.TSBOX_DIFFERENTIAL_JOBS) || 2;

// A small generator with a seed of its own (mulberry32), the same on every machine.
function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  return { below, pick: (table) => table[below(table.length)] };
}

// Numbers a user might type, the worked examples among them, and hostile ones: the edges of the
// single range, overflow, text that is no number.
const numbers = [
  '2', '.4', '30', '1', '3', '25', '0', '-1', '1E30', '1E-30', '-1E30', '3.4E38', '1E39', '-0',
  '21', '22', '-32768', '32767', '40000', '1 000', '1,2', 'abc', '+', '.', '1E', '7.5D1', '',
  '99999', '-.5', '1E-45', '0.5', '12345678', '56.6', '.3', '8', '50', '90', '4', '12.345',
  '99.995', '0.125', '1234.5', '2.5', '3.5', '.0001234', '1.5e2', '123456',
];
const editing = [
  '<Left>', '<Right>', '<Home>', '<End>', '<Ins>', '<Del>', '<BS>', '<Esc>', '<Tab>', '<Ctrl+Left>',
  '<Ctrl+Right>', '<Ctrl+End>', '<Up>', '<Down>', '<F11>', '<F12>', '<Code 1>', '<Code 200>', 'x',
  'd', 'D', '<Enter>', '<Enter>', '<Enter>', '<Enter>',
];
const functionKeys = [
  '<F1>', '<F2>', '<F3>', '<F4>', '<F5>', '<F6>', '<F7>', '<F8>', '<F9>', '<Shift+F1>',
  '<Ctrl+F2>', '<Alt+F5>', '<F1>', '<F2>', '<F4>', '<F5>', '<F6>',
];

export function randomSession(seed) {
  const g = generator(seed);
  const lines = [`# session ${seed}`];
  const batches = 1 + g.below(80);
  let snaps = 0;
  for (let i = 0; i < batches; ++i) {
    const kind = g.below(10);
    if (kind < 5) lines.push(g.pick(numbers) + '<Enter>');
    else if (kind < 8) lines.push(g.pick(editing));
    else lines.push(g.pick(functionKeys));
    const snap = g.below(10);
    if (snap < 3) lines.push(`!snap s${snaps++}`);
    else if (snap === 3) lines.push(`!page ${g.below(2)} s${snaps++}`);
  }
  lines.push(`!snap s${snaps++}`);
  const ending = g.below(6);
  if (ending === 0) lines.push('<F10>');
  else if (ending === 1) lines.push('<F1>', '<Ctrl+C>');
  return lines.join('\n') + '\n';
}

function run(command, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (d) => { stdout += d; });
    child.stderr.on('data', (d) => { stderr += d; });
    child.on('error', reject);
    child.on('close', (status) => resolve({ status, stdout, stderr }));
  });
}

// The first difference between the two runs' outputs, or null.
function compareOutputs(a, b, dirA, dirB) {
  for (const k of ['status', 'stdout', 'stderr']) {
    if (a[k] !== b[k]) {
      const said = k === 'status' && b.stderr ? ` (it said ${JSON.stringify(b.stderr.slice(0, 300))})` : '';
      return `${k}: ${JSON.stringify(a[k])} natively, ${JSON.stringify(b[k])} under ${other.name}${said}`;
    }
  }
  const filesA = fs.readdirSync(dirA).sort();
  const filesB = fs.readdirSync(dirB).sort();
  if (filesA.join() !== filesB.join()) return `files: ${filesA.join(' ')} / ${filesB.join(' ')}`;
  for (const f of filesA) {
    const x = fs.readFileSync(path.join(dirA, f));
    const y = fs.readFileSync(path.join(dirB, f));
    if (f.endsWith('.txt')) {
      if (!x.equals(y)) return `${f}: the text differs`;
    } else if (f.endsWith('.png')) {
      const p = decodePng(x);
      const q = decodePng(y);
      if (p.width !== q.width || p.height !== q.height || p.channels !== q.channels) {
        return `${f}: ${p.width} x ${p.height} x ${p.channels} / ${q.width} x ${q.height} x ${q.channels}`;
      }
      if (!p.data.equals(q.data)) {
        let i = 0;
        while (p.data[i] === q.data[i]) ++i;
        return `${f}: the pixels differ, the first at x ${i % p.width}, y ${Math.floor(i / p.width)}`;
      }
    }
  }
  return null;
}

// One session (a seed's, or a committed script's text) by both runners.
async function session(seed, work, text = randomSession(seed)) {
  const dir = fs.mkdtempSync(path.join(work, `s${String(seed).replace(/\W/g, '_')}-`));
  const script = path.join(dir, 'session.keys');
  fs.writeFileSync(script, text);
  const outA = path.join(dir, 'native');
  const outB = path.join(dir, other.name);
  let [a, b] = await Promise.all([
    run(nativeRunner, [script, outA]),
    run(other.command, other.args(script, outB)),
  ]);
  // tsbox-script never ends with 1; under wine a 1 is wine's own failure to run the program (a
  // busy machine's start-up), so that run is made once more. A fault of the program fails twice.
  if (other.name === 'wine' && b.status === 1 && a.status !== 1) {
    console.log(`seed ${seed}: wine ended with 1 (${JSON.stringify(b.stderr.slice(0, 200))}); run again`);
    fs.rmSync(outB, { recursive: true, force: true });
    b = await run(other.command, other.args(script, outB));
  }
  let problem = null;
  if (a.status !== 0 && a.status !== 130) problem = `the native run ended with ${a.status}: ${a.stderr}`;
  else problem = compareOutputs(a, b, outA, outB);
  if (problem) return { seed, problem, script: text };
  const snapshots = fs.readdirSync(outA).filter((f) => f.endsWith('.png')).length;
  fs.rmSync(dir, { recursive: true, force: true });
  return { seed, problem: null, snapshots, beeps: (a.stdout.match(/^beep$/gm) || []).length };
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tsbox-differential-'));
  // The committed scripts first (named by their file), then the seeds.
  const committed = scriptsDir
    ? fs.readdirSync(scriptsDir).filter((f) => f.endsWith('.keys')).sort()
    : [];
  const seeds = [...committed, ...Array.from({ length: sessions }, (_, i) => firstSeed + i)];
  const failures = [];
  let passed = 0;
  let snapshots = 0;
  let beeps = 0;
  let next = 0;
  const started = Date.now();
  const worker = async () => {
    while (next < seeds.length) {
      const seed = seeds[next++];
      const r = typeof seed === 'string'
        ? await session(seed, work, fs.readFileSync(path.join(scriptsDir, seed), 'utf8'))
        : await session(seed, work);
      if (r.problem) {
        failures.push(r);
        console.log(`FAILED ${typeof r.seed === 'string' ? 'script' : 'seed'} ${r.seed}: ${r.problem}`);
      } else {
        passed += 1;
        snapshots += r.snapshots;
        beeps += r.beeps;
      }
    }
  };
  await Promise.all(Array.from({ length: kParallel }, worker));
  if (failures.length) {
    const keep = path.join(work, 'failed-scripts');
    fs.mkdirSync(keep, { recursive: true });
    for (const f of failures) {
      const name = typeof f.seed === 'string' ? f.seed : `seed-${f.seed}.keys`;
      fs.writeFileSync(path.join(keep, name), f.script);
    }
    console.log(`the failing scripts are in ${keep}`);
  } else {
    fs.rmSync(work, { recursive: true, force: true });
  }
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  const scripts = committed.length ? `${committed.length} scripts and ` : '';
  console.log(`differential: ${scripts}seeds ${firstSeed}..${firstSeed + sessions - 1}, ` +
    `native against ${other.name}: ` +
    `${snapshots} snapshots and ${beeps} beeps equal, ${seconds} s`);
  console.log(`${passed} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
