// The page around the program (built into the program's script, ahead of it): the wait the
// program blocks in, the picture, the beep, full screen, saving the screen, the end of a run and
// a new one; and what lets everyone use it: keys that can be tapped, typing through a phone's
// own keyboard, the screen's text as text (a text view, a copy, spoken announcements), the focus,
// and the messages when the program cannot load or fails. The page's test interface,
// window.tsbox:
//   tsbox.idle()      a promise, resolved once the program waits for a key with none left unread
//                     (or the run has ended);
//   tsbox.text()      the visible page's 25 rows of 80 characters, as tsbox-script writes them;
//   tsbox.beeps       how many beeps this run has sounded;
//   tsbox.exitStatus  null while the run goes on, then its status (0 after F10, 130 after Ctrl+C,
//                     70 when the program failed).
// Nothing here runs while the program waits: no timer, no animation loop.

var TsboxPage = (function () {
  'use strict';
  document.documentElement.classList.add('js');
  var notStarted = document.getElementById('no-script-file');
  if (notStarted) notStarted.remove();
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var drawnCanvas = document.getElementById('screen-drawn');
  var drawnContext = drawnCanvas.getContext('2d', { alpha: false });
  var stage = document.getElementById('stage');
  var pictureBox = document.getElementById('picture');
  var ended = document.getElementById('run-ended');
  var endedText = document.getElementById('run-ended-text');
  var message = document.getElementById('message');
  var errorBox = document.getElementById('screen-error');
  var textView = document.getElementById('text-view');
  var textOut = document.getElementById('screen-text');
  var say = document.getElementById('screen-say');
  var keysPanel = document.getElementById('keys');
  var input = document.getElementById('screen-input');

  var kRows = 25;
  var kColumns = 80;
  var kFaultStatus = 70;
  var blankRow = new Array(kColumns + 1).join(' ');

  var api = { beeps: 0, exitStatus: null };
  var wake = null; // resolves the program's wait for a key
  var idleWaiters = [];
  var runOver = false;
  var failed = false; // the program stopped for good (an abort or a trap)
  var started = false; // the program was loaded and started
  var newRun = null; // resolves the wait for a new run
  var typed = false; // something was typed in this run
  var firstFrame = true;
  var audio = null; // made after the first key or touch: a page may sound only after a gesture
  var audioPlanned = false;
  var beepFreeAt = 0;
  var beepsSounding = 0;
  var savedUrl = null;
  var rows = [];
  for (var r = 0; r < kRows; ++r) rows.push(blankRow);
  var said = rows.slice(); // the prompt area's rows as last announced

  // How long the busy program may keep the processor, in ms (below one display frame). The
  // address may ask for less: ?slice=0 yields at every step, which the tests use to see the
  // program carry on across many turns of the browser's loop.
  var asked = new URLSearchParams(window.location.search).get('slice');
  var sliceMs = asked !== null && asked !== '' && Number(asked) >= 0 && Number(asked) <= 8 ?
    Number(asked) : 8;

  var yieldChannel = new MessageChannel();
  var yielded = null;
  yieldChannel.port1.onmessage = function () {
    var resume = yielded;
    yielded = null;
    if (resume) resume();
  };

  function isIdle() {
    return runOver || wake !== null;
  }

  function settle() {
    if (!isIdle()) return;
    var waiters = idleWaiters;
    idleWaiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  }

  api.idle = function () {
    if (isIdle()) return Promise.resolve();
    return new Promise(function (resolve) { idleWaiters.push(resolve); });
  };
  api.text = function () { return rows.slice(); };
  window.tsbox = api;

  function store(key, value) {
    try { window.localStorage.setItem('tsbox.' + key, value); } catch (e) { /* not kept */ }
  }
  function stored(key) {
    try { return window.localStorage.getItem('tsbox.' + key); } catch (e) { return null; }
  }

  // --- sound ----------------------------------------------------------------------------------

  // The audio device is held only while a beep sounds: a running context keeps the browser's
  // audio thread busy even in silence.
  function ensureAudio() {
    if (audio !== null) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    try {
      audio = Context ? new Context() : false;
    } catch (e) {
      audio = false; // no sound on this machine: the beep stays silent
    }
    if (audio) audio.suspend().catch(function () {});
  }

  // Making the audio context takes tens of milliseconds: it is made after the frame that shows
  // the key it rides on, never inside that key's handling.
  function planAudio() {
    if (audio !== null || audioPlanned) return;
    audioPlanned = true;
    requestAnimationFrame(function () { setTimeout(ensureAudio, 0); });
  }

  function sound() {
    var tone = 0.12, ramp = 0.005;
    var start = Math.max(audio.currentTime, beepFreeAt);
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.frequency.value = 800;
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(0.25, start + ramp);
    gain.gain.setValueAtTime(0.25, start + tone - ramp);
    gain.gain.linearRampToValueAtTime(0, start + tone);
    oscillator.connect(gain);
    gain.connect(audio.destination);
    // A pause after the tone keeps repeated beeps apart.
    beepFreeAt = start + tone + 0.04;
    oscillator.onended = function () {
      beepsSounding -= 1;
      if (beepsSounding === 0) audio.suspend().catch(function () {});
    };
    oscillator.start(start);
    oscillator.stop(start + tone);
  }

  function showMessage(text) {
    message.textContent = text;
  }

  // --- the screen's text ------------------------------------------------------------------------

  function spoken(text) {
    return text.replace(/\s+/g, ' ').trim();
  }

  // The live region: each announcement is added as its own line (the last few are kept).
  function announce(text) {
    if (!text) return;
    var line = document.createElement('p');
    line.textContent = text;
    say.appendChild(line);
    while (say.childNodes.length > 12) say.removeChild(say.firstChild);
  }

  // What a sighted user would read next in the prompt area (rows 20 to 24): a new prompt, the
  // results, "Redo from start", "Done", "Ready". A row that grew says only what was added (the
  // typed digits, a result beside its entry); a row that scrolled up is not said again.
  function announceChanges() {
    var news = [];
    for (var i = 19; i < 24; ++i) {
      var now = rows[i].replace(/ +$/, '');
      var before = said[i].replace(/ +$/, '');
      if (now === before) continue;
      var moved = false;
      for (var j = i + 1; j < 24; ++j) {
        if (said[j].replace(/ +$/, '') === now) moved = true;
      }
      if (!moved && now !== '') {
        if (before !== '' && now.indexOf(before) === 0) news.push(now.slice(before.length));
        else if (before.indexOf(now) !== 0) news.push(now);
      }
    }
    said = rows.slice();
    var text = spoken(news.join(' '));
    if (text) announce(text);
  }

  function functionKeyLabel(n) {
    var start = 2 + 8 * (n - 1);
    return spoken(rows[kRows - 1].slice(start, start + 8));
  }

  function showText(text) {
    var lines = text.split('\n');
    for (var i = 0; i < kRows; ++i) rows[i] = lines[i] || blankRow;
    textOut.textContent = rows.join('\n');
    functionKeys.forEach(function (b) {
      var label = functionKeyLabel(b.number);
      if (label && label !== b.labelText.textContent) {
        b.labelText.textContent = label;
        b.button.setAttribute('aria-label', 'F' + b.number + ' ' + label);
      }
    });
  }

  function copyText() {
    var text = rows.join('\n') + '\n';
    var done = function () { showMessage('The screen\'s text was copied.'); };
    var fallback = function () {
      var area = document.createElement('textarea');
      area.value = text;
      area.setAttribute('readonly', '');
      area.className = 'visually-hidden';
      document.body.appendChild(area);
      area.select();
      var ok = false;
      try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
      area.remove();
      if (ok) done();
      else showMessage('The browser did not let the page copy; select the text view instead.');
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, fallback);
    } else {
      fallback();
    }
  }

  // --- keys -----------------------------------------------------------------------------------

  // The keys that can be tapped, by the script language's names, with the keydown a hardware
  // key sends.
  var tapKeys = {
    '<Enter>': ['Enter', { key: 'Enter', code: 'Enter' }],
    '<BS>': ['Backspace', { key: 'Backspace', code: 'Backspace' }],
    '<Del>': ['Del', { key: 'Delete', code: 'Delete' }],
    '<Left>': ['Left', { key: 'ArrowLeft', code: 'ArrowLeft' }],
    '<Right>': ['Right', { key: 'ArrowRight', code: 'ArrowRight' }],
    '<Home>': ['Home', { key: 'Home', code: 'Home' }],
    '<End>': ['End', { key: 'End', code: 'End' }],
    '<Esc>': ['Esc', { key: 'Escape', code: 'Escape' }],
    '.': ['.', { key: '.', code: 'Period' }, 'point'],
    '-': ['-', { key: '-', code: 'Minus' }, 'minus'],
    'E': ['E', { key: 'E', code: 'KeyE', shiftKey: true }, 'exponent'],
    'D': ['D', { key: 'D', code: 'KeyD', shiftKey: true }, 'more'],
  };
  for (var d = 0; d <= 9; ++d) tapKeys[String(d)] = [String(d), { key: String(d), code: 'Digit' + d }];
  for (var f = 1; f <= 10; ++f) tapKeys['<F' + f + '>'] = ['F' + f, { key: 'F' + f, code: 'F' + f }];

  function sendKey(event) {
    return canvas.dispatchEvent(new KeyboardEvent('keydown', Object.assign({
      bubbles: true, cancelable: true, composed: true,
    }, event)));
  }

  function keepFocus(b) {
    // A tap or click on a key must not take the keyboard away from the screen.
    b.addEventListener('mousedown', function (e) { e.preventDefault(); });
  }

  var functionKeys = [];
  function makeKey(row, name, label) {
    var k = tapKeys[name];
    var b = document.createElement('button');
    b.type = 'button';
    b.setAttribute('data-key', name);
    var top = document.createElement('span');
    top.textContent = k[0];
    b.appendChild(top);
    var bottom = null;
    if (label !== undefined) {
      bottom = document.createElement('span');
      bottom.className = 'label';
      bottom.textContent = label;
      b.appendChild(bottom);
    }
    b.setAttribute('aria-label', k[0] + (label ? ' ' + label : k[2] ? ' (' + k[2] + ')' : ''));
    keepFocus(b);
    b.addEventListener('pointerdown', planAudio);
    b.addEventListener('click', function () { sendKey(k[1]); });
    row.appendChild(b);
    return { button: b, labelText: bottom };
  }

  // F3 and F7 do nothing in the program and have no key here.
  var keyLine = { 1: 'VENTED', 2: 'SEALED', 4: 'SPL', 5: 'PORT', 6: 'SIZES', 8: 'CU FT',
    9: 'CLEAR', 10: 'EXIT' };
  var functionRow = document.getElementById('function-keys');
  Object.keys(keyLine).forEach(function (n) {
    var made = makeKey(functionRow, '<F' + n + '>', keyLine[n]);
    made.number = Number(n);
    functionKeys.push(made);
  });
  var entryRow = document.getElementById('entry-keys');
  '1 2 3 4 5 6 7 8 9 0 . - E D'.split(' ').forEach(function (name) { makeKey(entryRow, name); });
  var editRow = document.getElementById('edit-keys');
  ['<BS>', '<Del>', '<Left>', '<Right>', '<Home>', '<End>', '<Esc>', '<Enter>'].forEach(
    function (name) { editRow.insertBefore(makeKey(editRow, name).button, input); });

  // Text from a phone's own keyboard: keys with a meaning go to the screen as they are; input
  // events (which carry no key) go character by character. The field keeps no text.
  function forwardKey(e) {
    if (e.key === 'Unidentified' || e.key === 'Process' || e.isComposing || e.keyCode === 229) {
      return;
    }
    if (e.key === 'Tab') return; // Tab leaves the field, as everywhere on the page
    var taken = !sendKey({ key: e.key, code: e.code, shiftKey: e.shiftKey, ctrlKey: e.ctrlKey,
      altKey: e.altKey, metaKey: e.metaKey, repeat: e.repeat });
    if (taken) e.preventDefault();
  }
  // Text pasted into the field goes in too, up to a screenful of entries at a time.
  var kTextLimit = 4096;
  function sendText(text) {
    text = text.replace(/\r\n?/g, '\n');
    if (text.length > kTextLimit) {
      showMessage('Only the first ' + kTextLimit + ' characters of the text were typed.');
      text = text.slice(0, kTextLimit);
    }
    for (var i = 0; i < text.length; ++i) {
      var c = text.charAt(i);
      if (c === '\n') sendKey(tapKeys['<Enter>'][1]);
      else sendKey({ key: c, code: '' });
    }
  }
  input.addEventListener('keydown', forwardKey);
  input.addEventListener('beforeinput', function (e) {
    var kind = e.inputType;
    var handled = true;
    if (kind === 'insertText' || kind === 'insertReplacementText') sendText(e.data || '');
    else if (kind === 'insertFromPaste' || kind === 'insertFromDrop') {
      // Pasted lines keep their ends (the field would drop them): each one an Enter.
      sendText(e.dataTransfer ? e.dataTransfer.getData('text/plain') : e.data || '');
    }
    else if (kind === 'insertLineBreak' || kind === 'insertParagraph') sendText('\n');
    else if (kind === 'deleteContentBackward') sendKey(tapKeys['<BS>'][1]);
    else if (kind === 'deleteContentForward') sendKey(tapKeys['<Del>'][1]);
    else handled = false;
    if (handled && e.cancelable) e.preventDefault();
  });
  // What could not be cancelled (a composition's end) is taken from the field afterwards.
  input.addEventListener('input', function (e) {
    if (e.isComposing || input.value === '') return;
    var text = input.value;
    input.value = '';
    sendText(text);
  });
  input.addEventListener('compositionend', function () {
    var text = input.value;
    input.value = '';
    sendText(text);
  });
  input.addEventListener('pointerdown', planAudio);

  // The key that leaves the screen (Ctrl+M, the program's rule): the focus goes to the page's
  // first button after the screen.
  function leaveScreen() {
    var next = document.getElementById('show-keys');
    next.focus();
    showMessage('The screen has left the keys to the page: click it, or the black around it, to type again.');
  }
  window.addEventListener('keydown', function (e) {
    if (e.target !== canvas) return;
    if (failed) {
      // The program has stopped: its keys are the browser's again, but for Enter's new start.
      e.stopImmediatePropagation();
      if (e.key === 'Enter' && !e.repeat) {
        e.preventDefault();
        restart();
      }
      return;
    }
  }, true);

  // --- focus ----------------------------------------------------------------------------------

  // The whole black stage belongs to the program: a press anywhere on it gives the program the
  // keys (the notice's button keeps its own click).
  stage.addEventListener('mousedown', function (e) {
    if (e.target.closest && e.target.closest('button, a, #screen-error, #run-ended')) return;
    e.preventDefault();
    canvas.focus();
  });
  stage.addEventListener('pointerdown', planAudio);
  canvas.addEventListener('focus', function () { stage.classList.add('has-keys'); });
  canvas.addEventListener('blur', function () { stage.classList.remove('has-keys'); });

  // --- the panels -------------------------------------------------------------------------------

  function toggle(buttonId, key, isShown, show) {
    var b = document.getElementById(buttonId);
    keepFocus(b);
    var set = function (on) {
      show(on);
      b.setAttribute('aria-pressed', on ? 'true' : 'false');
    };
    var kept = stored(key);
    set(kept === null ? isShown : kept === 'shown');
    b.addEventListener('click', function () {
      var on = b.getAttribute('aria-pressed') !== 'true';
      set(on);
      store(key, on ? 'shown' : 'hidden');
    });
  }
  var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  toggle('show-keys', 'keys', touch, function (on) { keysPanel.hidden = !on; });
  toggle('show-text', 'text', false, function (on) { textView.classList.toggle('closed', !on); });
  // Whole pixels: the picture only in whole-number scales (cropped in a room smaller than the
  // screen), for those who want every screen pixel the same block of device pixels.
  var wholePixels = false;
  toggle('whole-pixels', 'whole-pixels', false, function (on) {
    wholePixels = on;
    if (started) window.dispatchEvent(new Event('resize')); // fitted again by the program
  });

  // --- failures ---------------------------------------------------------------------------------

  function describe(what) {
    var text = String(what && what.message ? what.message : what);
    return text.length > 200 ? text.slice(0, 200) + '…' : text;
  }

  function showError(html) {
    errorBox.innerHTML = html;
    errorBox.hidden = false;
  }

  function escapeHtml(text) {
    return text.replace(/[&<>"]/g, function (c) {
      return { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' }[c];
    });
  }

  function restart() {
    typed = false;
    window.location.reload();
  }

  // The program could not be loaded (its .wasm missing, blocked or broken), or stopped in an
  // abort or a trap: the page says so, stops taking keys and settles idle().
  function programFailed(what) {
    if (failed) return;
    failed = true;
    typed = false;
    var reason = escapeHtml(describe(what));
    if (!started) {
      if (window.location.protocol === 'file:') {
        showError('<strong>The program cannot start from this file.</strong> Opened from the ' +
          'disk, this page may not load its program, <code>tsbox.wasm</code>. Open ' +
          '<code>tsbox.html</code> instead (the whole program in one file, made to be opened ' +
          'from the disk), or serve this folder and open it from the server: ' +
          '<code>python3 -m http.server -b 127.0.0.1 -d FOLDER</code>, then ' +
          '<code>http://127.0.0.1:8000/</code>. (' + reason + ')');
      } else {
        showError('<strong>The program could not be loaded.</strong> Its file ' +
          '<code>tsbox.wasm</code> is missing, was blocked or is damaged (' + reason + '). ' +
          'Reload the page; if that does not help, put the whole site (index.html, tsbox.js, ' +
          'tsbox.wasm and the rest) back in one folder, and let this site run WebAssembly.');
      }
    } else {
      endedText.textContent = 'The program failed and has stopped (' + describe(what) +
        '; status ' + kFaultStatus + ').';
      document.getElementById('new-run').textContent = 'Start again (Enter)';
      ended.hidden = false;
      announce(endedText.textContent);
    }
    runOver = true;
    wake = null;
    api.exitStatus = kFaultStatus;
    settle();
  }
  Module.onAbort = programFailed;
  // The program's loading, the page's own, so that every way it can fail is seen: tsbox.wasm
  // beside tsbox.js (or, in the single file, the gzipped bytes already in the page).
  var programUrl = new URL('tsbox.wasm', (document.currentScript && document.currentScript.src) ||
    window.location.href).href;
  function unpack(text) {
    var raw = atob(text);
    var packed = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) packed[i] = raw.charCodeAt(i);
    if (typeof DecompressionStream !== 'function') {
      throw new Error('this browser cannot unpack the program (it has no DecompressionStream)');
    }
    var stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }
  Module.instantiateWasm = function (imports, receive) {
    var bytes = Module.wasmGzip ? Promise.resolve(Module.wasmGzip).then(unpack) :
      fetch(programUrl, { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) throw new Error('tsbox.wasm: ' + response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      });
    bytes.then(function (b) { return WebAssembly.instantiate(b, imports); }).then(
      function (result) { receive(result.instance, result.module); }, programFailed);
    return {};
  };
  Module.onRuntimeInitialized = function () { started = true; };
  function fromTheProgram(error) {
    return error instanceof WebAssembly.RuntimeError ||
      (error && typeof error.stack === 'string' && /wasm-function|\.wasm:/.test(error.stack));
  }
  // Before the program started, any uncaught failure is its loading's (a fetch of tsbox.wasm
  // refused by the network rejects without an abort).
  window.addEventListener('error', function (e) {
    if (!started || fromTheProgram(e.error)) programFailed(e.error || e.message);
  });
  window.addEventListener('unhandledrejection', function (e) {
    if (!started || fromTheProgram(e.reason)) programFailed(e.reason);
  });

  // --- the program's side -----------------------------------------------------------------------

  var page = {
    sliceMs: sliceMs,

    waitForKey: function () {
      announceChanges();
      return new Promise(function (resolve) {
        wake = resolve;
        settle();
      });
    },

    keyTaken: function () {
      typed = true;
      planAudio();
      if (wake) {
        var resume = wake;
        wake = null;
        resume(); // the program goes on after this burst of events
      }
    },

    yieldToBrowser: function () {
      return new Promise(function (resolve) {
        yielded = resolve;
        yieldChannel.port2.postMessage(0);
      });
    },

    present: function (pixels, width, height) {
      var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      context.putImageData(new ImageData(data, width, height), 0, 0);
      if (firstFrame) {
        firstFrame = false;
        performance.mark('tsbox-first-frame');
      }
    },

    showText: showText,
    leaveScreen: leaveScreen,

    wholePixels: function () { return wholePixels; },

    // Where the picture goes in the room (its top left corner x, y in device pixels), and
    // whether the program draws it at its device size on a canvas of its own, the room's size
    // (roomWidth x roomHeight device pixels: any scale that is not a whole number, sharp, or
    // averaged below 1), or not (the screen's canvas scaled by the browser in whole blocks of
    // device pixels).
    fitted: function (drawn, x, y, roomWidth, roomHeight) {
      // A browser centring the picture itself would put an odd margin's half pixel elsewhere.
      var ratio = window.devicePixelRatio || 1;
      pictureBox.style.marginLeft = x / ratio + 'px';
      pictureBox.style.marginTop = y / ratio + 'px';
      canvas.classList.toggle('drawn', drawn !== 0);
      drawnCanvas.hidden = drawn === 0;
      if (!drawn) roomWidth = roomHeight = 1; // its memory given back
      if (drawnCanvas.width !== roomWidth || drawnCanvas.height !== roomHeight) {
        drawnCanvas.width = roomWidth;
        drawnCanvas.height = roomHeight;
      }
      drawnCanvas.style.width = roomWidth / ratio + 'px';
      drawnCanvas.style.height = roomHeight / ratio + 'px';
    },

    // The rectangle x, y, w, h of the room's pixels (width x height) changed.
    presentDrawn: function (pixels, width, height, x, y, w, h) {
      var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      drawnContext.putImageData(new ImageData(data, width, height), 0, 0, x, y, w, h);
    },

    beep: function () {
      api.beeps += 1;
      // The first refusal may come before the audio was made: it is made now.
      ensureAudio();
      // A held key beeps at the repeat rate: never more than one beep waiting.
      if (!audio || beepsSounding >= 2) return;
      beepsSounding += 1;
      audio.resume().then(sound, function () {
        beepsSounding -= 1; // the browser will not sound yet
      });
    },

    runEnded: function (status) {
      runOver = true;
      typed = false;
      api.exitStatus = status;
      // The program has given the screen back: it is dark until the next run.
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
      drawnContext.fillStyle = '#000';
      drawnContext.fillRect(0, 0, drawnCanvas.width, drawnCanvas.height);
      showText('');
      said = rows.slice();
      endedText.textContent = 'The run has ended' +
        (status === 0 ? ' (status 0).' : status === 130 ? ' by Ctrl+C (status 130).' :
          ' (status ' + status + ').');
      ended.hidden = false;
      announce(endedText.textContent);
      settle();
    },

    waitForNewRun: function () {
      return new Promise(function (resolve) { newRun = resolve; });
    },

    requestNewRun: function () {
      if (failed) {
        restart();
        return;
      }
      if (!runOver || !newRun) return;
      var start = newRun;
      newRun = null;
      runOver = false;
      api.exitStatus = null;
      api.beeps = 0;
      ended.hidden = true;
      showMessage('');
      canvas.focus();
      start();
    },

    toggleFullScreen: function () {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function () {});
      } else {
        if (!stage.requestFullscreen) {
          showMessage('This browser cannot show the screen full screen.');
          return;
        }
        stage.requestFullscreen().then(function () { canvas.focus(); }, function () {
          showMessage('The browser did not let the screen go full screen.');
        });
      }
    },

    // The screen as a PNG download in the page's colours, as the program made and named it
    // (tsbox-YYYYMMDD-HHMMSS.png, a second one in the same second ...-2.png).
    saveScreen: function (name, png) {
      if (!name || !png) {
        showMessage('The screen could not be saved.');
        return;
      }
      if (savedUrl) URL.revokeObjectURL(savedUrl);
      savedUrl = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
      var link = document.createElement('a');
      link.href = savedUrl;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      showMessage('The screen was saved as ' + name + '.');
    },
  };

  function button(id, action) {
    var b = document.getElementById(id);
    keepFocus(b);
    b.addEventListener('click', function () {
      action();
      canvas.focus();
    });
  }
  button('new-run', function () { page.requestNewRun(); });
  button('full-screen', function () { if (!failed) Module._tsbox_toggle_full_screen(); });
  button('save-screen', function () { if (!failed) Module._tsbox_save_screen(); });
  button('copy-text', copyText);

  window.addEventListener('beforeunload', function (e) {
    if (!typed) return;
    e.preventDefault();
    e.returnValue = ''; // the browser asks whether to leave
  });

  // A served site works offline once loaded: its service worker keeps the files.
  if ('serviceWorker' in navigator && /^https?:$/.test(window.location.protocol) &&
      document.querySelector('link[rel="manifest"]')) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function () {});
    });
  }

  canvas.focus();
  return page;
})();
