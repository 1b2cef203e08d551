// The runner's key-script language (see the README), read into what a browser would send: each
// line of keys becomes the keydown events a user on a US layout would cause. A script whose
// comments include "# web: keypad" has its digits and point typed on the keypad.

const namedKeys = {
  Enter: { key: 'Enter', code: 'Enter' },
  Esc: { key: 'Escape', code: 'Escape' },
  Tab: { key: 'Tab', code: 'Tab' },
  BS: { key: 'Backspace', code: 'Backspace' },
  'Ctrl+C': { key: 'c', code: 'KeyC', ctrlKey: true },
  lt: { key: '<', code: 'Comma', shiftKey: true },
  Space: { key: ' ', code: 'Space' },
  Del: { key: 'Delete', code: 'Delete' },
  Ins: { key: 'Insert', code: 'Insert' },
  Home: { key: 'Home', code: 'Home' },
  End: { key: 'End', code: 'End' },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft' },
  Right: { key: 'ArrowRight', code: 'ArrowRight' },
  Up: { key: 'ArrowUp', code: 'ArrowUp' },
  Down: { key: 'ArrowDown', code: 'ArrowDown' },
  PgUp: { key: 'PageUp', code: 'PageUp' },
  PgDn: { key: 'PageDown', code: 'PageDown' },
  'Ctrl+Left': { key: 'ArrowLeft', code: 'ArrowLeft', ctrlKey: true },
  'Ctrl+Right': { key: 'ArrowRight', code: 'ArrowRight', ctrlKey: true },
  'Ctrl+End': { key: 'End', code: 'End', ctrlKey: true },
  'Ctrl+Home': { key: 'Home', code: 'Home', ctrlKey: true },
};

// The physical keys of the US layout for the printable characters that are not letters or digits:
// [code, shifted].
const usPunctuation = {
  ' ': ['Space', false], '!': ['Digit1', true], '"': ['Quote', true], '#': ['Digit3', true],
  '$': ['Digit4', true], '%': ['Digit5', true], '&': ['Digit7', true], "'": ['Quote', false],
  '(': ['Digit9', true], ')': ['Digit0', true], '*': ['Digit8', true], '+': ['Equal', true],
  ',': ['Comma', false], '-': ['Minus', false], '.': ['Period', false], '/': ['Slash', false],
  ':': ['Semicolon', true], ';': ['Semicolon', false], '<': ['Comma', true], '=': ['Equal', false],
  '>': ['Period', true], '?': ['Slash', true], '@': ['Digit2', true], '[': ['BracketLeft', false],
  '\\': ['Backslash', false], ']': ['BracketRight', false], '^': ['Digit6', true],
  '_': ['Minus', true], '`': ['Backquote', false], '{': ['BracketLeft', true],
  '|': ['Backslash', true], '}': ['BracketRight', true], '~': ['Backquote', true],
};

const keypadKeys = {
  '.': 'NumpadDecimal', '+': 'NumpadAdd', '-': 'NumpadSubtract', '*': 'NumpadMultiply',
  '/': 'NumpadDivide',
};

export function characterEvent(c, keypad = false) {
  if (keypad && c >= '0' && c <= '9') return { key: c, code: 'Numpad' + c };
  if (keypad && keypadKeys[c]) return { key: c, code: keypadKeys[c] };
  if (c >= 'a' && c <= 'z') return { key: c, code: 'Key' + c.toUpperCase() };
  if (c >= 'A' && c <= 'Z') return { key: c, code: 'Key' + c, shiftKey: true };
  if (c >= '0' && c <= '9') return { key: c, code: 'Digit' + c };
  const p = usPunctuation[c];
  if (!p) return null;
  return p[1] ? { key: c, code: p[0], shiftKey: true } : { key: c, code: p[0] };
}

function codeEvent(n) {
  if (n >= 32 && n <= 126) return characterEvent(String.fromCharCode(n));
  const control = { 3: 'Ctrl+C', 8: 'BS', 9: 'Tab', 13: 'Enter', 27: 'Esc' }[n];
  return control ? namedKeys[control] : null;
}

function functionKeyEvent(name) {
  const m = /^(Shift\+|Ctrl\+|Alt\+)?F([1-9]|1[0-2])$/.exec(name);
  if (!m) return null;
  const n = Number(m[2]);
  const event = { key: 'F' + n, code: 'F' + n };
  if (m[1] === 'Shift+') event.shiftKey = true;
  if (m[1] === 'Ctrl+') event.ctrlKey = true;
  if (m[1] === 'Alt+') event.altKey = true;
  return event;
}

// Items: { kind: 'snap', name }, { kind: 'page', page, name }, { kind: 'keys', events, text }, each
// with its line number. Throws for what the page cannot be sent (F11 and F12 are the page's
// own commands, with Shift, Ctrl or Alt too; control codes other than the named keys have no key
// on a keyboard). The named keys are checked against the runner's own table
// (tests/keyscript_copy_test.cpp).
export function parseKeyScript(text) {
  const lines = text.split('\n');
  const keypad = lines.some((l) => /^\s*#\s*web:\s*keypad\b/.test(l));
  const items = [];
  lines.forEach((raw, index) => {
    const lineNumber = index + 1;
    const line = raw.replace(/\r$/, '').replace(/^[ \t]+|[ \t]+$/g, '');
    if (line === '' || line.startsWith('#')) return;
    const fail = (message) => { throw new Error(`line ${lineNumber}: ${message}`); };
    if (line.startsWith('!')) {
      const w = line.split(/[ \t]+/);
      if (w[0] === '!snap' && w.length === 2) items.push({ kind: 'snap', name: w[1], line: lineNumber });
      else if (w[0] === '!page' && w.length === 3) {
        items.push({ kind: 'page', page: Number(w[1]), name: w[2], line: lineNumber });
      } else fail('malformed directive: ' + line);
      return;
    }
    const events = [];
    for (let i = 0; i < line.length; ++i) {
      const c = line[i];
      let event;
      if (c === '<') {
        const close = line.indexOf('>', i + 1);
        if (close < 0) fail("unclosed '<'");
        const name = line.slice(i + 1, close);
        i = close;
        if (/^((Shift|Ctrl|Alt)\+)?F1[12]$/.test(name)) fail(`<${name}> is the page's own command`);
        const code = /^Code (\d+)$/.exec(name);
        event = namedKeys[name] || functionKeyEvent(name) || (code && codeEvent(Number(code[1])));
        if (!event) fail(`<${name}> has no key the page could be sent`);
      } else if (c === '\t') {
        event = namedKeys.Tab;
      } else {
        event = characterEvent(c, keypad);
        if (!event) fail(`'${c}' has no key on a US layout`);
      }
      events.push(event);
    }
    items.push({ kind: 'keys', events, text: line, line: lineNumber });
  });
  return items;
}
