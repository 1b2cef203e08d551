// The browser program's core against the native one: the runner built for node (the same
// sources, compiled as for the page) and the native tsbox-script run the same random sessions;
// every snapshot's pixels and text, every beep, the messages and the exit status must be equal.
//
//   node tests/web/differential_test.mjs TSBOX_SCRIPT TSBOX_SCRIPT_JS [SESSIONS] [FIRST_SEED]
//
// Sessions are made from their seed alone, so a failure is repeated by its seed. Prints one line
// per failing session and "N passed, N failed"; exits 1 when any failed.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { decodePng } from './png.mjs';

const [nativeRunner, nodeRunner, sessionsArg = '300', firstSeedArg = '1'] = process.argv.slice(2);
if (!nativeRunner || !nodeRunner) {
  console.error('usage: node differential_test.mjs TSBOX_SCRIPT TSBOX_SCRIPT_JS [SESSIONS] [FIRST_SEED]');
  process.exit(2);
}
const sessions = Number(sessionsArg);
const firstSeed = Number(firstSeedArg);
const kParallel = 2;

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
    if (a[k] !== b[k]) return `${k}: ${JSON.stringify(a[k])} natively, ${JSON.stringify(b[k])} under node`;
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

async function session(seed, work) {
  const dir = fs.mkdtempSync(path.join(work, `s${seed}-`));
  const script = path.join(dir, 'session.keys');
  fs.writeFileSync(script, randomSession(seed));
  const outA = path.join(dir, 'native');
  const outB = path.join(dir, 'node');
  const [a, b] = await Promise.all([
    run(nativeRunner, [script, outA]),
    run(process.execPath, [nodeRunner, script, outB]),
  ]);
  let problem = null;
  if (a.status !== 0 && a.status !== 130) problem = `the native run ended with ${a.status}: ${a.stderr}`;
  else problem = compareOutputs(a, b, outA, outB);
  if (problem) return { seed, problem, script: fs.readFileSync(script, 'utf8') };
  const snapshots = fs.readdirSync(outA).filter((f) => f.endsWith('.png')).length;
  fs.rmSync(dir, { recursive: true, force: true });
  return { seed, problem: null, snapshots, beeps: (a.stdout.match(/^beep$/gm) || []).length };
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tsbox-differential-'));
  const seeds = Array.from({ length: sessions }, (_, i) => firstSeed + i);
  const failures = [];
  let passed = 0;
  let snapshots = 0;
  let beeps = 0;
  let next = 0;
  const started = Date.now();
  const worker = async () => {
    while (next < seeds.length) {
      const r = await session(seeds[next++], work);
      if (r.problem) {
        failures.push(r);
        console.log(`FAILED seed ${r.seed}: ${r.problem}`);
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
    for (const f of failures) fs.writeFileSync(path.join(keep, `seed-${f.seed}.keys`), f.script);
    console.log(`the failing scripts are in ${keep}`);
  } else {
    fs.rmSync(work, { recursive: true, force: true });
  }
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.log(`differential: seeds ${firstSeed}..${firstSeed + sessions - 1}, native against node: ` +
    `${snapshots} snapshots and ${beeps} beeps equal, ${seconds} s`);
  console.log(`${passed} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
