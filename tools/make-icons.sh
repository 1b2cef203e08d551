#!/usr/bin/env bash
# Makes the program's icon from its own screen: a vented design's curve on its graph, cut from
# tsbox-script snapshots, in the window's amber on black, at the sizes of the hicolor theme.
#
#   tools/make-icons.sh TSBOX_SCRIPT [OUTDIR]   (default OUTDIR: data/icons)
#
# writes OUTDIR/NxN/apps/tsbox.png for N = 16 22 24 32 48 64 128 256. From 128 up the icon is the
# 128 x 128 piece of the screen itself, each pixel a solid block; below, each icon pixel takes a
# block of the piece: bright where the curve passes through it, the grid's dots a faint glow.
# Needs netpbm and perl (tools/packages/test.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
script=${1:?usage: $0 TSBOX_SCRIPT [OUTDIR]}
out=${2:-"$here/data/icons"}
readonly LEFT=140 TOP=70 PIECE=128 SIZES="16 22 24 32 48 64 128 256"

work=$(mktemp -d "${TMPDIR:-/tmp}/tsbox-icons.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The graph at start-up, and with the curve of the README's first design.
"$script" - "$work" 2>/dev/null <<'KEYS'
!snap frame
<F1>2<Enter>.4<Enter>30<Enter><Enter><Enter><Enter>
!snap design
KEYS
for name in frame design; do
    pngtopnm "$work/$name.png" | pamcut -left $LEFT -top $TOP -width $PIECE -height $PIECE |
        pnmtoplainpnm >"$work/$name.pgm"
done

read -r -d '' ICON <<'PERL' || true
use strict;
use warnings;
my ($frameFile, $designFile, $n) = @ARGV;
my @AMBER = (255, 176, 0);

# A plain PGM as rows of 0/1 (lit when above half).
sub readPgm {
    my ($file) = @_;
    open(my $f, '<', $file) or die "$file: $!\n";
    local $/;
    my @t = grep { length } split /\s+/, join ' ', map { s/#.*//r } split /\n/, <$f>;
    my ($magic, $w, $h, $max) = splice @t, 0, 4;
    die "$file: not a plain PGM\n" unless $magic eq 'P2';
    return [map { [map { $_ > $max / 2 ? 1 : 0 } @t[$_ * $w .. $_ * $w + $w - 1]] } 0 .. $h - 1];
}
my $frame = readPgm($frameFile);
my $design = readPgm($designFile);
my $p = scalar @$design;

print "P3\n$n $n\n255\n";
for my $y (0 .. $n - 1) {
    my @row;
    for my $x (0 .. $n - 1) {
        # The block of the piece that this icon pixel stands for.
        my ($x0, $x1) = (int($x * $p / $n), int(($x + 1) * $p / $n) - 1);
        my ($y0, $y1) = (int($y * $p / $n), int(($y + 1) * $p / $n) - 1);
        $x1 = $x0 if $x1 < $x0;
        $y1 = $y0 if $y1 < $y0;
        my ($curve, $grid, $all) = (0, 0, 0);
        for my $sy ($y0 .. $y1) {
            for my $sx ($x0 .. $x1) {
                $all++;
                if ($design->[$sy][$sx] && !$frame->[$sy][$sx]) { $curve++ }
                elsif ($design->[$sy][$sx]) { $grid++ }
            }
        }
        # A block of one screen pixel is simply lit or dark; a larger one is lit where the curve
        # passes and glows faintly with its share of grid dots.
        my $level = $all == 1 ? $curve + $grid : $curve ? 1 : 2.5 * $grid / $all;
        $level = 1 if $level > 1;
        push @row, map { int($_ * $level + 0.5) } @AMBER;
    }
    print join(' ', @row), "\n";
}
PERL

for n in $SIZES; do
    mkdir -p "$out/${n}x$n/apps"
    if [ "$n" -ge $PIECE ]; then
        perl -e "$ICON" -- "$work/frame.pgm" "$work/design.pgm" $PIECE |
            pamscale -filter point -xyfit "$n" "$n" 2>/dev/null
    else
        perl -e "$ICON" -- "$work/frame.pgm" "$work/design.pgm" "$n"
    fi | pnmtopng -compression 9 >"$out/${n}x$n/apps/tsbox.png"
done
