// What tsbox-script promises about its files and its input, asked of the native runner and of the
// runner built for node alike: one table of cases, each run against both.
//
//   node tests/web/runner_promises_test.mjs TSBOX_SCRIPT TSBOX_SCRIPT_JS
//
// - A signal (SIGTERM, SIGINT, SIGHUP) sent while a snapshot is being written, during a script
//   of 400 snapshots over old snapshot pairs, ends the run as the signal does, leaves no temporary file, and leaves every pair whole: the
//   old picture with the old text, or a new picture with a new text.
// - OUTDIR renamed and replaced by a link to another directory during the run: nothing is
//   written through the link; the run goes on in the directory it opened.
// - A script from a FIFO and from a pipe on standard input is read as a file is.
// - OUTDIR a plain file is refused in the same words.
// Prints one line per case and runner; exits 1 when any failed.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { decodePng } from './png.mjs';

const [nativeRunner, nodeRunner] = process.argv.slice(2);
if (!nativeRunner || !nodeRunner) {
  console.error('usage: node runner_promises_test.mjs TSBOX_SCRIPT TSBOX_SCRIPT_JS');
  process.exit(2);
}
const runners = [
  { name: 'native', command: [nativeRunner] },
  { name: 'node', command: [process.execPath, nodeRunner] },
];

const kNames = 20;
// 400 snapshots over 20 names, the screen changing between them.
const longScript = ['<F1>'];
for (let i = 0; i < 400; ++i) {
  longScript.push(`!snap s${i % kNames}`, i % 3 === 0 ? '2<Enter>' : '<Esc>');
}
const longText = longScript.join('\n') + '\n';
const shortText = '!snap start\n<F1>\n2<Enter>\n.4<Enter>\n!snap vas\n<Code 7>\n<F10>\n';
const kOldText = 'an old snapshot\n';
const kOldPicture = Buffer.from('not the picture of this run\n');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function start(runner, args, input) {
  const [command, ...first] = runner.command;
  const child = spawn(command, [...first, ...args], { stdio: ['pipe', 'pipe', 'pipe'] });
  let stdout = '';
  let stderr = '';
  child.stdout.on('data', (d) => { stdout += d; });
  child.stderr.on('data', (d) => { stderr += d; });
  child.stdin.on('error', () => {});
  if (input !== undefined) child.stdin.end(input);
  else child.stdin.end();
  const done = new Promise((resolve, reject) => {
    child.on('error', reject);
    child.on('close', (status, signal) => resolve({ status, signal, stdout, stderr }));
  });
  return { child, done };
}

async function waitFor(condition, what, ms = 20000) {
  const deadline = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await sleep(1);
  }
}

const temporaries = (dir) => fs.readdirSync(dir).filter((f) => f.endsWith('.tmp'));
const isNewText = (text) => text.split('\n').length === 26 && text.endsWith('\n');

// The problems with the snapshot pairs in dir: a pair split between old and new, or a new file
// that is not whole.
function pairProblems(dir) {
  const problems = [];
  for (let i = 0; i < kNames; ++i) {
    const png = fs.readFileSync(path.join(dir, `s${i}.png`));
    const text = fs.readFileSync(path.join(dir, `s${i}.txt`), 'latin1');
    const oldPicture = png.equals(kOldPicture);
    const oldText = text === kOldText;
    if (oldPicture !== oldText) {
      problems.push(`s${i}: ${oldPicture ? 'old' : 'new'} picture with ${oldText ? 'old' : 'new'} text`);
      continue;
    }
    if (oldPicture) continue;
    if (!isNewText(text)) problems.push(`s${i}.txt is not whole`);
    try {
      const p = decodePng(png);
      if (p.width !== 720 || p.height !== 348) problems.push(`s${i}.png is ${p.width} x ${p.height}`);
    } catch (e) {
      problems.push(`s${i}.png: ${e.message}`);
    }
  }
  return problems;
}

function signalCase(signal, round) {
  return {
    name: `${signal} during 400 snapshots (round ${round})`,
    async run(runner, work) {
      const out = path.join(work, 'out');
      fs.mkdirSync(out);
      for (let i = 0; i < kNames; ++i) {
        fs.writeFileSync(path.join(out, `s${i}.png`), kOldPicture);
        fs.writeFileSync(path.join(out, `s${i}.txt`), kOldText);
      }
      const script = path.join(work, 'long.keys');
      fs.writeFileSync(script, longText);
      const { child, done } = start(runner, [script, out]);
      // The signal is sent as soon as a temporary file appears after a few pairs are new, so
      // that it falls while a pair is being written or renamed.
      let seen = 0;
      const watcher = fs.watch(out, (event, file) => {
        if (String(file).endsWith('.tmp') && ++seen === 6 + 3 * round) child.kill(signal);
      });
      const r = await done;
      watcher.close();
      const problems = [];
      if (r.signal !== signal) problems.push(`ended with ${r.signal ?? `status ${r.status}`}, not ${signal}`);
      const left = temporaries(out);
      if (left.length) problems.push(`temporary files left: ${left.join(' ')}`);
      problems.push(...pairProblems(out));
      return problems;
    },
  };
}

const linkCase = {
  name: 'OUTDIR replaced by a link during the run',
  async run(runner, work) {
    const out = path.join(work, 'out');
    const moved = path.join(work, 'out.moved');
    const elsewhere = path.join(work, 'elsewhere');
    fs.mkdirSync(out);
    fs.mkdirSync(elsewhere);
    const script = path.join(work, 'long.keys');
    fs.writeFileSync(script, longText);
    const { child, done } = start(runner, [script, out]);
    await waitFor(() => fs.readdirSync(out).some((f) => f.endsWith('.txt')), 'the first snapshot');
    // Held still while its directory is swapped, so that the swap falls inside the run.
    child.kill('SIGSTOP');
    fs.renameSync(out, moved);
    fs.symlinkSync(elsewhere, out);
    child.kill('SIGCONT');
    const r = await done;
    const problems = [];
    const through = fs.readdirSync(elsewhere);
    if (through.length) problems.push(`written through the link: ${through.join(' ')}`);
    if (r.status !== 0) problems.push(`status ${r.status ?? r.signal}: ${r.stderr.trim()}`);
    const names = fs.readdirSync(moved).sort();
    if (names.length !== 2 * kNames) problems.push(`the directory it opened holds ${names.join(' ')}`);
    for (let i = 0; i < kNames && names.length === 2 * kNames; ++i) {
      if (!isNewText(fs.readFileSync(path.join(moved, `s${i}.txt`), 'latin1'))) {
        problems.push(`s${i}.txt is not whole`);
      }
    }
    return problems;
  },
};

// The short script read from somewhere other than a file: the same files, messages and status
// as from a file.
function inputCase(name, args) {
  return {
    name,
    async run(runner, work) {
      const file = path.join(work, 'short.keys');
      fs.writeFileSync(file, shortText);
      const expected = await start(runner, [file, path.join(work, 'from-file')]).done;
      const out = path.join(work, 'out');
      const r = await args(runner, work, out);
      const problems = [];
      if (r.status !== 0) problems.push(`status ${r.status ?? r.signal}: ${r.stderr.trim()}`);
      if (r.stdout !== expected.stdout) problems.push(`stdout ${JSON.stringify(r.stdout)}`);
      for (const f of ['start.png', 'start.txt', 'vas.png', 'vas.txt']) {
        const a = fs.readFileSync(path.join(work, 'from-file', f));
        let b = null;
        try {
          b = fs.readFileSync(path.join(out, f));
        } catch {
          // missing
        }
        if (!b || !a.equals(b)) problems.push(`${f} differs from the run from a file`);
      }
      return problems;
    },
  };
}

const fifoCase = inputCase('the script from a FIFO', async (runner, work, out) => {
  const fifo = path.join(work, 'script.fifo');
  const made = spawn('mkfifo', [fifo], { stdio: 'inherit' });
  await new Promise((resolve) => made.on('close', resolve));
  const run = start(runner, [fifo, out]);
  // Written in two pieces, a moment apart, as a slow writer would.
  const writer = fs.createWriteStream(fifo);
  writer.on('error', () => {}); // the runner may have given up on it
  writer.write(shortText.slice(0, 10));
  await sleep(50);
  writer.end(shortText.slice(10));
  return run.done;
});

const pipeCase = inputCase('the script from a pipe on standard input', (runner, work, out) =>
  start(runner, ['-', out], shortText).done);

// OUTDIR where a plain file is: refused before anything runs, in the same words.
const notADirectoryCase = {
  name: 'OUTDIR a plain file',
  async run(runner, work) {
    const file = path.join(work, 'short.keys');
    fs.writeFileSync(file, shortText);
    const r = await start(runner, [file, file]).done;
    const want = `tsbox-script: cannot create output directory ${file}: Not a directory\n`;
    const problems = [];
    if (r.status !== 2) problems.push(`status ${r.status ?? r.signal}`);
    if (r.stderr !== want) problems.push(`says ${JSON.stringify(r.stderr)}`);
    return problems;
  },
};

const cases = [
  ...['SIGTERM', 'SIGINT', 'SIGHUP'].flatMap((s) => [signalCase(s, 0), signalCase(s, 1)]),
  linkCase,
  fifoCase,
  pipeCase,
  notADirectoryCase,
];

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tsbox-runner-promises-'));
  let failed = 0;
  let n = 0;
  for (const c of cases) {
    for (const runner of runners) {
      const dir = path.join(work, String(++n));
      fs.mkdirSync(dir);
      let problems;
      try {
        problems = await c.run(runner, dir);
      } catch (e) {
        problems = [String(e && e.stack ? e.stack : e)];
      }
      if (problems.length) {
        failed += 1;
        console.log(`FAILED ${runner.name}: ${c.name}: ${problems.join('; ')}`);
      } else {
        console.log(`ok     ${runner.name}: ${c.name}`);
        fs.rmSync(dir, { recursive: true, force: true });
      }
    }
  }
  if (failed) console.log(`what the failed cases left is in ${work}`);
  else fs.rmSync(work, { recursive: true, force: true });
  console.log(`runner promises: ${cases.length * runners.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
