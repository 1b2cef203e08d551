#!/usr/bin/env bash
# Makes the program's icon from its own screen: the curve of the README's first vented design and
# the graph's 0 dB line, taken from tsbox-script snapshots, drawn in the window's amber on a black
# screen tile, at the sizes of the hicolor theme.
#
#   tools/make-icons.sh TSBOX_SCRIPT [OUTDIR]   (default OUTDIR: data/icons)
#
# writes OUTDIR/NxN/apps/tsbox.png for N = 16 22 24 32 48 64 128 256, all of one drawing: a
# transparent margin of N/16, a black tile with rounded corners and a faint amber edge (the
# screen), the graph's octave lines faint, its 0 dB line half bright, and the curve
# in full amber. The curve's stroke is N/24 wide, never under 2 pixels, so that at 16 and 24
# pixels it is relatively heavier and still reads. The curve and the lines are where the screen
# has them: each column's curve point is the middle of the pixels the design lit there, and the
# lines are found as the frame's lit row and columns. Edges are smoothed by 4 x 4 samples a pixel.
# Needs netpbm and perl (tools/packages/test.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
script=${1:?usage: $0 TSBOX_SCRIPT [OUTDIR]}
out=${2:-"$here/data/icons"}
readonly SIZES="16 22 24 32 48 64 128 256"

work=$(mktemp -d "${TMPDIR:-/tmp}/tsbox-icons.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The graph at start-up, and with the curve of the README's first design.
"$script" - "$work" 2>/dev/null <<'KEYS'
!snap frame
<F1>2<Enter>.4<Enter>30<Enter><Enter><Enter><Enter>
!snap design
KEYS
for name in frame design; do
    pngtopnm "$work/$name.png" | pnmtoplainpnm >"$work/$name.pgm"
done

read -r -d '' ICON <<'PERL' || true
use strict;
use warnings;
use POSIX qw(floor ceil);
my ($frameFile, $designFile, $n, $rgbFile, $alphaFile) = @ARGV;
my @AMBER = (255, 176, 0);
# The piece of the screen the icon shows: from below 20 Hz to above 80 Hz, from +5 dB to the
# graph's floor, where the curve rises and levels off at 0 dB.
my ($X0, $X1, $Y0, $Y1) = (112, 452, 40, 244);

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

# The curve: in each column, the middle of the pixels the design lit and the frame did not.
my @curve;
for my $x ($X0 .. $X1) {
    my @rows = grep { $design->[$_][$x] && !$frame->[$_][$x] } 0 .. 247;
    next unless @rows;
    my $sum = 0;
    $sum += $_ for @rows;
    push @curve, [$x + 0.5, $sum / @rows + 0.5];
}
die "no curve on the screen\n" if @curve < 10;
# The frame's solid line (0 dB) is the row lit all across; the octaves' dotted lines are the
# columns of the piece with many lit pixels (the decibel rows are left out: at icon sizes they
# would only darken the screen's black).
my ($zeroDb, @gridColumns);
for my $y ($Y0 .. $Y1) {
    my $lit = grep { $frame->[$y][$_] } 40 .. 718;
    $zeroDb = $y if $lit > 600;
}
for my $x ($X0 .. $X1) {
    my $lit = grep { $frame->[$_][$x] } 0 .. 247;
    push @gridColumns, $x if $lit > 40;
}
die "no 0 dB line on the screen\n" unless defined $zeroDb;

# The icon's geometry, in icon pixels.
my $margin = $n / 16;
my ($tileLo, $tileHi) = ($margin, $n - $margin);
my $radius = $n * 0.1;
my $edge = $n >= 48 ? $n / 64 : 0.75;
my $inset = $n * 0.16;                       # the piece's place inside the tile
my ($pLo, $pHi) = ($tileLo + $inset * 0.6, $tileHi - $inset * 0.6);
my $stroke = $n / 24 < 2 ? 2 : $n / 24;
my $thin = $stroke / 2 < 1 ? 1 : $stroke / 2;
my $hair = $n / 128 < 0.75 ? 0.75 : $n / 128;
sub toIcon { my ($x, $y) = @_; return ($pLo + ($x - $X0) / ($X1 - $X0) * ($pHi - $pLo),
    $pLo + ($y - $Y0) / ($Y1 - $Y0) * ($pHi - $pLo)) }
my @path = map { [toIcon(@$_)] } @curve;
my ($zl, $zy) = toIcon($X0, $zeroDb + 0.5);
my ($zr) = toIcon($X1, $zeroDb + 0.5);

# Coverage by 4 x 4 samples a pixel: each layer keeps a bit per sample.
my $S = 4;
my (@tile, @edgeMask, @curveMask, @zeroMask, @gridMask);
sub insideTile {
    my ($x, $y, $shrink) = @_;
    my ($lo, $hi, $r) = ($tileLo + $shrink, $tileHi - $shrink, $radius - $shrink);
    return 0 if $x < $lo || $x > $hi || $y < $lo || $y > $hi;
    my $cx = $x < $lo + $r ? $lo + $r : $x > $hi - $r ? $hi - $r : $x;
    my $cy = $y < $lo + $r ? $lo + $r : $y > $hi - $r ? $hi - $r : $y;
    return ($x - $cx) ** 2 + ($y - $cy) ** 2 <= $r * $r;
}
sub segmentDistance2 {
    my ($px, $py, $ax, $ay, $bx, $by) = @_;
    my ($dx, $dy) = ($bx - $ax, $by - $ay);
    my $len2 = $dx * $dx + $dy * $dy;
    my $t = $len2 > 0 ? (($px - $ax) * $dx + ($py - $ay) * $dy) / $len2 : 0;
    $t = 0 if $t < 0;
    $t = 1 if $t > 1;
    my ($qx, $qy) = ($ax + $t * $dx - $px, $ay + $t * $dy - $py);
    return $qx * $qx + $qy * $qy;
}
# Marks in $mask the samples within $width / 2 of the segment A-B.
sub strokeSegment {
    my ($mask, $width, $ax, $ay, $bx, $by) = @_;
    my $h = $width / 2;
    my ($x0, $x1) = (floor(($ax < $bx ? $ax : $bx) - $h), ceil(($ax > $bx ? $ax : $bx) + $h));
    my ($y0, $y1) = (floor(($ay < $by ? $ay : $by) - $h), ceil(($ay > $by ? $ay : $by) + $h));
    $x0 = 0 if $x0 < 0;
    $y0 = 0 if $y0 < 0;
    $x1 = $n - 1 if $x1 > $n - 1;
    $y1 = $n - 1 if $y1 > $n - 1;
    for my $y ($y0 .. $y1) {
        for my $x ($x0 .. $x1) {
            my $bits = $mask->[$y][$x] // 0;
            for my $s (0 .. $S * $S - 1) {
                next if $bits & (1 << $s);
                my ($sx, $sy) = ($x + (($s % $S) + 0.5) / $S, $y + (int($s / $S) + 0.5) / $S);
                $bits |= 1 << $s if segmentDistance2($sx, $sy, $ax, $ay, $bx, $by) <= $h * $h;
            }
            $mask->[$y][$x] = $bits;
        }
    }
}
for my $i (1 .. $#path) { strokeSegment(\@curveMask, $stroke, @{$path[$i - 1]}, @{$path[$i]}) }
strokeSegment(\@zeroMask, $thin, $zl, $zy, $zr, $zy);
for my $x (@gridColumns) {
    my ($gx, $t) = toIcon($x + 0.5, $Y0);
    my (undef, $b) = toIcon($x + 0.5, $Y1);
    strokeSegment(\@gridMask, $hair, $gx, $t, $gx, $b);
}
sub share { my ($bits) = @_; my $c = 0; while ($bits) { $c += $bits & 1; $bits >>= 1 } return $c / ($S * $S) }

open(my $rgb, '>', $rgbFile) or die "$rgbFile: $!\n";
open(my $alpha, '>', $alphaFile) or die "$alphaFile: $!\n";
print $rgb "P3\n$n $n\n255\n";
print $alpha "P2\n$n $n\n255\n";
for my $y (0 .. $n - 1) {
    my (@colour, @opacity);
    for my $x (0 .. $n - 1) {
        my ($inTile, $inScreen) = (0, 0);
        for my $s (0 .. $S * $S - 1) {
            my ($sx, $sy) = ($x + (($s % $S) + 0.5) / $S, $y + (int($s / $S) + 0.5) / $S);
            next unless insideTile($sx, $sy, 0);
            $inTile++;
            $inScreen++ if insideTile($sx, $sy, $edge);
        }
        my $cover = $inTile / ($S * $S);
        # Brightness over the tile: its edge faint, the grid fainter, the 0 dB line half, the
        # curve whole; only inside the tile's screen.
        my $screen = $inTile ? $inScreen / $inTile : 0;
        my $level = 0.3 * (1 - $screen);
        my $lines = 0.3 * share($gridMask[$y][$x] // 0);
        my $zero = 0.55 * share($zeroMask[$y][$x] // 0);
        my $curveShare = share($curveMask[$y][$x] // 0);
        my $inside = $lines > $zero ? $lines : $zero;
        $inside = $inside + (1 - $inside) * $curveShare;
        $level += $screen * $inside;
        push @colour, map { int($_ * $level + 0.5) } @AMBER;
        push @opacity, int(255 * $cover + 0.5);
    }
    print $rgb join(' ', @colour), "\n";
    print $alpha join(' ', @opacity), "\n";
}
PERL

for n in $SIZES; do
    mkdir -p "$out/${n}x$n/apps"
    perl -e "$ICON" -- "$work/frame.pgm" "$work/design.pgm" "$n" "$work/rgb.ppm" "$work/alpha.pgm"
    pnmtopng -compression 9 -alpha="$work/alpha.pgm" "$work/rgb.ppm" >"$out/${n}x$n/apps/tsbox.png" 2>/dev/null
done
