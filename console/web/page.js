// The page around the program (built into the program's script, ahead of it): the wait the
// program blocks in, the picture, the beep, full screen, saving the screen, the end of a run and
// a new one, and the page's test interface, window.tsbox:
//   tsbox.idle()      a promise, resolved once the program waits for a key with none left unread
//                     (or the run has ended);
//   tsbox.beeps       how many beeps this run has sounded;
//   tsbox.exitStatus  null while the run goes on, then its status (0 after F10, 130 after Ctrl+C).
// Nothing here runs while the program waits: no timer, no animation loop.

var TsboxPage = (function () {
  'use strict';
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var ended = document.getElementById('run-ended');
  var endedText = document.getElementById('run-ended-text');
  var message = document.getElementById('message');

  var api = { beeps: 0, exitStatus: null };
  var wake = null; // resolves the program's wait for a key
  var idleWaiters = [];
  var runOver = false;
  var newRun = null; // resolves the wait for a new run
  var typed = false; // something was typed in this run
  var firstFrame = true;
  var audio = null; // made at the first key: browsers let a page sound only after a gesture
  var beepFreeAt = 0;
  var beepsSounding = 0;
  var savedStamp = '';
  var savedCount = 0;
  var savedUrl = null;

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
  window.tsbox = api;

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

  function two(n) {
    return (n < 10 ? '0' : '') + n;
  }

  var page = {
    sliceMs: sliceMs,

    waitForKey: function () {
      return new Promise(function (resolve) {
        wake = resolve;
        settle();
      });
    },

    keyTaken: function () {
      typed = true;
      ensureAudio();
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

    beep: function () {
      api.beeps += 1;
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
      endedText.textContent = 'The run has ended' +
        (status === 0 ? ' (status 0).' : status === 130 ? ' by Ctrl+C (status 130).' :
          ' (status ' + status + ').');
      ended.hidden = false;
      settle();
    },

    waitForNewRun: function () {
      return new Promise(function (resolve) { newRun = resolve; });
    },

    requestNewRun: function () {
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
        var stage = document.getElementById('stage');
        if (!stage.requestFullscreen) {
          showMessage('This browser cannot show the screen full screen.');
          return;
        }
        stage.requestFullscreen().then(function () { canvas.focus(); }, function () {
          showMessage('The browser did not let the screen go full screen.');
        });
      }
    },

    // The screen as a PNG download in the page's colours, named as the window names its
    // pictures: tsbox-YYYYMMDD-HHMMSS.png, a second one in the same second ...-2.png.
    saveScreen: function () {
      var d = new Date();
      var stamp = '' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
        two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
      savedCount = stamp === savedStamp ? savedCount + 1 : 1;
      savedStamp = stamp;
      var name = 'tsbox-' + stamp + (savedCount > 1 ? '-' + savedCount : '') + '.png';
      canvas.toBlob(function (blob) {
        if (!blob) {
          showMessage('The screen could not be saved.');
          return;
        }
        if (savedUrl) URL.revokeObjectURL(savedUrl);
        savedUrl = URL.createObjectURL(blob);
        var link = document.createElement('a');
        link.href = savedUrl;
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        showMessage('The screen was saved as ' + name + '.');
      }, 'image/png');
    },
  };

  function button(id, action) {
    var b = document.getElementById(id);
    // A click must not take the keyboard away from the screen.
    b.addEventListener('mousedown', function (e) { e.preventDefault(); });
    b.addEventListener('click', function () {
      action();
      canvas.focus();
    });
  }
  button('new-run', function () { page.requestNewRun(); });
  button('full-screen', function () { Module._tsbox_toggle_full_screen(); });
  button('save-screen', function () { Module._tsbox_save_screen(); });

  window.addEventListener('beforeunload', function (e) {
    if (!typed) return;
    e.preventDefault();
    e.returnValue = ''; // the browser asks whether to leave
  });

  canvas.focus();
  return page;
})();
