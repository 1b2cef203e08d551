// The runner built for node, in the worker thread that tsbox-script.js (node_launcher.js) starts
// it in. node delivers SIGTERM, SIGINT and SIGHUP to the launcher's thread only, so what a signal
// handler does in the native runner is shared between the two threads through the memory that
// the launcher hands over as workerData.tsboxSignals (the layout is node_launcher.js's):
//   - a hold (the native runner's blocked signals): while the program creates, renames or
//     removes a snapshot's temporary files, a signal waits; the launcher acts on it once the
//     hold ends;
//   - the temporary files that exist, by full path, for the launcher to remove before it ends
//     the process as the signal does.
// Run by itself (node tsbox-script-program.js) there is no launcher: nothing is shared and a
// signal ends node at once.
mergeInto(LibraryManager.library, {
  $tsboxHost: {
    kFree: 0,
    kHeld: 1,
    kSignalled: 2,
    kEnding: 3,
    kHeader: 64,
    kPathBytes: 8192,
    depth: 0,
    memory: undefined,
    shared: function() {
      if (tsboxHost.memory === undefined) {
        tsboxHost.memory = null;
        try {
          var data = require('worker_threads').workerData;
          if (data && data.tsboxSignals instanceof SharedArrayBuffer) {
            tsboxHost.memory = data.tsboxSignals;
          }
        } catch (e) {
        }
      }
      return tsboxHost.memory;
    },
    state: function() {
      var memory = tsboxHost.shared();
      return memory ? new Int32Array(memory, 0, tsboxHost.kHeader / 4) : null;
    },
    // The launcher has taken a signal and ends the process: nothing more may happen here.
    waitForTheEnd: function(state) {
      for (;;) Atomics.wait(state, 0, tsboxHost.kEnding);
    },
  },

  tsbox_node_hold__deps: ['$tsboxHost'],
  tsbox_node_hold: function() {
    var state = tsboxHost.state();
    if (!state || tsboxHost.depth++ > 0) return;
    var was = Atomics.compareExchange(state, 0, tsboxHost.kFree, tsboxHost.kHeld);
    if (was !== tsboxHost.kFree) tsboxHost.waitForTheEnd(state);
  },

  tsbox_node_release__deps: ['$tsboxHost'],
  tsbox_node_release: function() {
    var state = tsboxHost.state();
    if (!state || --tsboxHost.depth > 0) return;
    var was = Atomics.compareExchange(state, 0, tsboxHost.kHeld, tsboxHost.kFree);
    if (was === tsboxHost.kSignalled) {
      // A signal came during the hold: the launcher waits for this moment.
      Atomics.store(state, 0, tsboxHost.kEnding);
      Atomics.notify(state, 0);
      tsboxHost.waitForTheEnd(state);
    }
  },

  // Notes (live) or forgets the temporary file name in the directory dir (a file descriptor).
  // Called during a hold.
  tsbox_node_share_temporary__deps: ['$tsboxHost', '$FS'],
  tsbox_node_share_temporary: function(slot, dir, name, live) {
    var memory = tsboxHost.shared();
    if (!memory) return;
    var state = new Int32Array(memory, 0, tsboxHost.kHeader / 4);
    var lengthAt = 2 + slot;
    if (!live) {
      Atomics.store(state, lengthAt, 0);
      return;
    }
    var stream = FS.getStream(dir);
    var path = Buffer.from((stream ? stream.path : '.') + '/' + UTF8ToString(name));
    var bytes = new Uint8Array(memory, tsboxHost.kHeader + slot * tsboxHost.kPathBytes,
                               tsboxHost.kPathBytes);
    if (path.length > bytes.length) {
      Atomics.store(state, lengthAt, 0);
      return;
    }
    bytes.set(path);
    Atomics.store(state, lengthAt, path.length);
  },

  // Makes the directory dir (a file descriptor) be used through what it is, not through its
  // path: its name becomes /proc/self/fd/N, which the system resolves to the directory that was
  // opened even when its path now names something else. 1 when that works, 0 when the system
  // has no such names (the path is then used, and checked).
  tsbox_node_pin_directory__deps: ['$FS'],
  tsbox_node_pin_directory: function(dir) {
    var stream = FS.getStream(dir);
    if (!stream || stream.nfd === undefined) return 0;
    var fs = require('fs');
    var pinned = '/proc/self/fd/' + stream.nfd;
    try {
      var opened = fs.fstatSync(stream.nfd);
      var named = fs.statSync(pinned);
      if (!named.isDirectory() || named.ino !== opened.ino || named.dev !== opened.dev) return 0;
    } catch (e) {
      return 0;
    }
    stream.path = pinned;
    if (stream.node) stream.node.path = pinned;
    return 1;
  },

  // Reads the file descriptor as a stream, from where it stands: a FIFO, a pipe or a device
  // cannot be read at an offset.
  tsbox_node_read_as_stream__deps: ['$FS'],
  tsbox_node_read_as_stream: function(fd) {
    var stream = FS.getStream(fd);
    if (stream) stream.seekable = false;
  },
});
