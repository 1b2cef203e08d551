// tsbox-script under node: node tsbox-script.js SCRIPT OUTDIR, tsbox-script's command line.
//
// The program (tsbox-script-program.js and its .wasm) runs in a worker thread. node takes
// signals only on this thread, and only while this thread is free, so this thread stays free:
// it keeps the native runner's promise that SIGTERM, SIGINT and SIGHUP remove a snapshot's
// temporary files and then end the process as the signal does, and that a signal never falls
// between the renames of a snapshot pair. What the two threads share (node_host.js uses it):
//
//   Int32 0      the hold: 0 free, 1 held by the program, 2 held and a signal waits, 3 ending
//   Int32 1      1 once this thread has begun to end the process
//   Int32 2, 3   the byte lengths of the paths of the two temporary files that exist (0: none)
//   byte 64 on   the two paths, 8192 bytes each
'use strict';
const fs = require('fs');
const path = require('path');
const { Worker } = require('worker_threads');

const kFree = 0;
const kHeld = 1;
const kSignalled = 2;
const kEnding = 3;
const kHeader = 64;
const kPathBytes = 8192;
const kSlots = 2;
// How long a signal waits for a hold to end. A hold covers a few file operations; should the
// program have died during one, the signal still ends the process.
const kHoldWaitMs = 10000;
const kFaultStatus = 70;

const memory = new SharedArrayBuffer(kHeader + kSlots * kPathBytes);
const state = new Int32Array(memory, 0, kHeader / 4);

function removeTemporaries() {
  for (let slot = 0; slot < kSlots; ++slot) {
    const length = Atomics.load(state, 2 + slot);
    if (length <= 0) continue;
    const bytes = Buffer.from(memory, kHeader + slot * kPathBytes, length);
    try {
      fs.unlinkSync(Buffer.from(bytes));
    } catch (e) {
      // already gone
    }
  }
}

// Waits until the program holds nothing, then ends it: true when this call is the one that ends
// the process.
function takeOver() {
  const deadline = Date.now() + kHoldWaitMs;
  for (;;) {
    const now = Atomics.load(state, 0);
    if (now === kFree) {
      if (Atomics.compareExchange(state, 0, kFree, kEnding) === kFree) return true;
    } else if (now === kHeld) {
      Atomics.compareExchange(state, 0, kHeld, kSignalled);
    } else if (now === kSignalled) {
      const left = deadline - Date.now();
      if (left <= 0) {
        Atomics.store(state, 0, kEnding);
        return true;
      }
      Atomics.wait(state, 0, kSignalled, left);
    } else if (now === kEnding) {
      // The program let go of its hold for this signal (or a signal before it is ending things).
      return Atomics.exchange(state, 1, 1) === 0;
    }
  }
}

function endBy(signal) {
  if (!takeOver()) return;
  Atomics.store(state, 1, 1);
  removeTemporaries();
  // With no listener left node gives the signal its usual ending.
  process.removeAllListeners(signal);
  process.kill(process.pid, signal);
  process.exit(128 + require('os').constants.signals[signal]);
}

const worker = new Worker(path.join(__dirname, 'tsbox-script-program.js'), {
  argv: process.argv.slice(2),
  workerData: { tsboxSignals: memory },
});
for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) process.on(signal, () => endBy(signal));
let fault = null;
worker.on('error', (error) => {
  fault = error;
});
worker.on('exit', (status) => {
  if (fault) {
    const message = String(fault && fault.message ? fault.message : fault).replace(
      /[\x00-\x1f\x7f]/g, (c) => '\\x' + c.charCodeAt(0).toString(16).padStart(2, '0'));
    fs.writeSync(2, `tsbox-script: internal fault: ${message}\n`);
    process.exit(kFaultStatus);
  }
  process.exit(status);
});
