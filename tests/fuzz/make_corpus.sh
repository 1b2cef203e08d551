#!/usr/bin/env bash
# Writes the seed corpus of the fuzz targets into tests/fuzz/corpus/<target>/ (committed; run
# again after changing a target's input encoding). Usage: tests/fuzz/make_corpus.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
corpus="$here/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"/{session_fuzz,script_fuzz,number_fuzz}

seed() { cat >"$corpus/$1/$2"; }          # seed TARGET NAME < bytes
times() { local i; for ((i = 0; i < $1; i++)); do printf '%b' "$2"; done; }

# --- session_fuzz: one byte a key (see session_fuzz.cpp); \0 ends a batch ---
F1='\x80' F2='\x81' F4='\x83' F5='\x84' F6='\x85' F8='\x87' F9='\x88' F10='\x89'
SF1='\x8a' CF5='\x98' AF9='\xa6' F11='\x14' F12='\x15'
LEFT='\x01' RIGHT='\x02' HOME='\x04' END='\x05' INS='\x06' DEL='\x07' BS='\x08' TAB='\x09'
UP='\x0b' DOWN='\x0c' CLEFT='\x0e' CRIGHT='\x0f' CEND='\x10' ESC='\x1b'
Z='\0000' # a 0 byte (that takes no following digit with it)
# Each calculation ends its batch, so the next one's keys arrive at the next wait.
vented="${F1}2\n.4\n30\n\n\n\n${Z}"
sealed="${F2}2\n.4\n30\n1\n\n${Z}"
spl="${F4}.2\n10\n50\n88\n${Z}"
port="${F5}1\n30\n4\n2\n${Z}"
sizes="${F6}2\n\n\n${Z}"
printf '%b' "$vented" | seed session_fuzz vented-design
printf '%b' "${F1}${Z}2\n${Z}.4\n${Z}30\n${Z}\n${Z}\n${Z}\n" | seed session_fuzz vented-in-batches
printf '%b' "$sealed" | seed session_fuzz sealed-design
printf '%b' "$vented$spl" | seed session_fuzz maximum-output
printf '%b' "${vented}${port}d${Z}1\n30\n0\n3\n${Z}\n${Z}${sizes}d${Z}\n10\n12\n${Z}\n" |
    seed session_fuzz calculators
printf '%b' "${F8}${Z}${F1}50\n.4\n30\n\n\n\n${Z}${F8}${Z}${sealed}" | seed session_fuzz litres-and-feet
printf '%b' "${vented}${sealed}${F9}${Z}${vented}${F9}${Z}${F9}${Z}${sealed}" |
    seed session_fuzz designs-and-clears
{ printf '%b' "$F1$Z"; times 300 1; printf '\n'; } | seed session_fuzz long-entry
printf '%b' "${F1}${Z}123456${HOME}9${END}${LEFT}${LEFT}${INS}77${INS}${DEL}${CLEFT}${CRIGHT}${BS}${TAB}8${CEND}${ESC}2\n.4\n30\n\n\n\n" |
    seed session_fuzz editing-keys
printf '%b' "${F1}${Z}x\n${Z}1e40\n${Z}2\n.4\n30\n-1\n${Z}\n99\n${Z}7\n\n" | seed session_fuzz refused-entries
# Entries on row 24: refused ones scroll the screen.
{ printf '%b' "$vented${F1}${Z}\n\n\n\n"; times 40 "x\n${Z}"; printf '%b' '7\n\n'; } |
    seed session_fuzz row-24-scrolling
{ printf '%b' "$F1$Z"; times 6000 1; } | seed session_fuzz type-ahead-flood
times 50 "$vented" | seed session_fuzz many-designs
times 3000 "${F9}${F1}" | seed session_fuzz function-key-flood
times 200 "${F1}${Z}2${F2}${Z}${F9}${Z}" | seed session_fuzz function-keys-at-each-wait
# Function keys pressed during entries, and during a curve (pressed with the last Enter).
printf '%b' "${F1}${Z}2${F2}${Z}.4\n${F1}${F5}${Z}1\n${F6}${F9}${Z}30\n${SF1}${CF5}${AF9}${F11}${F12}${UP}${DOWN}${Z}${vented}" |
    seed session_fuzz nested-function-keys
printf '%b' "${F1}${Z}2\n.4\n30\n\n\n${Z}\n${F2}${Z}2\n.4\n30\n1\n${Z}\n${F1}${F9}${Z}${F10}" |
    seed session_fuzz keys-during-curves

# --- script_fuzz: script text ---
printf '%s\n' '# a vented and a sealed design' '!snap startup' '<F1>' '2<Enter>' '.4<Enter>' \
    '30<Enter>' '<Enter>' '<Enter>' '<Enter>' '!snap vented' '<F2>' '<Enter><Enter><Enter>1<Enter>' \
    '<Enter>' '!page 0 p0' '!page 1 p1' | seed script_fuzz whole-designs
printf '%s\r\n' '   # indented' '' '  12  ' '!snap a.b-c_1' '	!page 1 hidden' '<Code 35>x' |
    seed script_fuzz crlf-and-blanks
printf '%s\n' '<Enter><Esc><Tab><BS><Ctrl+C><Del><Ins><Home><End><Left><Right><Up><Down>' \
    '<PgUp><PgDn><Ctrl+Left><Ctrl+Right><Ctrl+End><Ctrl+Home><lt><Space><Code 1><Code 255>' \
    '<F1><F10><F11><F12><Shift+F1><Ctrl+F5><Alt+F10><Shift+F12><Ctrl+F11><Alt+F12>' |
    seed script_fuzz named-keys
printf '%s\n' 'ok' '<Bogus>' | seed script_fuzz unknown-key
printf '%s\n' '12<Enter' | seed script_fuzz unclosed-key
printf '%s\n' '!snap' '!page 2 x' '!snap a/b' | seed script_fuzz bad-directives
printf '!snap %s\n' "$(times 251 n)" | seed script_fuzz longest-name
printf '!snap %s\n' "$(times 252 n)" | seed script_fuzz name-too-long
printf '<F1\033]0;title\007>\n' | seed script_fuzz control-bytes
printf 'a\000b\n' | seed script_fuzz nul-byte
printf '<Code 00035><Code 0><Code 256>\n' | seed script_fuzz code-numbers
{ printf '%s\n' '<F1>'; times 6000 '1'; printf '\n!snap flood\n'; } | seed script_fuzz flood
times 1129 '<F1>\n2<Enter>\n.4<Enter>\n30<Enter>\n<Enter>\n<Enter>\n<Enter>\n' |
    seed script_fuzz many-designs # 65,482 bytes
{ times 6000 '!snap s\n'; } | seed script_fuzz many-snapshots
printf '\xc3\xa9t\xc3\xa9 \xc2\x9b1m \xed\xa0\x80 \xf0\x9f\x94\x8a \xff\n' | seed script_fuzz utf8-text

# --- number_fuzz: the text read as a number; its first 7 bytes also a single, an int16 and a
# field shape ---
number() { printf '%s' "$2" | seed number_fuzz "$1"; } # number NAME TEXT
number three-and-a-half '3.5    '
number minus-half '-.5    '
number large '1.5e+38'
number near-largest '3.4e38 '
number beyond-largest '3.5e38 '
number d-exponent '1D-45  '
number below-smallest '1e-46  '
number blanks-inside '  1 2 .5'
number integer-rounding-up '32767.5'
number integer-rounding-down '-32768.5'
number integer-too-large '32768  '
number sign-alone '+      '
number point-alone '.      '
number exponent-alone 'E5     '
number two-points '1.2.3  '
number half-cent '9.995  '
number half-of-last '0.005  '
number minus-zero-text '-0     '
number exponent-without-digits '1e     '
number twenty-digits '12345678901234567890'
number spaced-out ' -  7 d 2'
# singles by their bytes (little-endian), then an int16 and a shape byte
printf '\xff\xff\x7f\x7f\xff\x7f\x17' | seed number_fuzz bytes-largest-single
printf '\x01\x00\x00\x00\x00\x80\x00' | seed number_fuzz bytes-smallest-subnormal
printf '\x00\x00\x80\x7f\x01\x00\x30' | seed number_fuzz bytes-infinity
printf '\x00\x00\xc0\x7f\x00\x00\x31' | seed number_fuzz bytes-nan
printf '\x00\x00\x00\x80\xff\xff\x01' | seed number_fuzz bytes-minus-zero
printf '\xc3\xf5\x1f\x41\x39\x30\x31' | seed number_fuzz bytes-9.995
printf '\x00\x00\x00\x3f\x00\x00\x19' | seed number_fuzz bytes-half
printf '\x00\x24\x74\x49\x14\x00\x02' | seed number_fuzz bytes-million
