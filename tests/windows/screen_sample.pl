#!/usr/bin/perl
# Turns pictures of the screen into one plain form for comparing: 348 lines of 720 characters,
# 1 for a lit pixel, 0 for a dark one.
#
#   screen_sample.pl window DUMP.xwd X Y W H   the window's inside, at X, Y (W x H) on the screen
#                                              dumped by xwd, sampled at every screen pixel's
#                                              centre inside the picture the fit rule places there
#   screen_sample.pl pnm FILE                  a 720 x 348 PGM or PPM (pngtopnm of a snapshot)
#   screen_sample.pl colours FILE              the distinct colours of a PPM, as RRGGBB lines
use strict;
use warnings;

my ($PW, $PH) = (720, 348);
# The fit rule's shape: the picture is 40 : 29 (720 x 522), the largest that fits, centred, the
# left and top margins taking the smaller half of an odd margin.
my ($SHAPE_W, $SHAPE_H) = (40, 29);

sub slurp {
    my ($name) = @_;
    open(my $f, '<:raw', $name) or die "cannot read $name: $!\n";
    local $/;
    return scalar <$f>;
}

sub picture_place {
    my ($w, $h) = @_;
    my ($pw, $ph) = ($w, $h);
    # The largest picture of the shape: as wide as the space allows (the height rounded to the
    # nearest pixel), or as tall.
    if ($w * $SHAPE_H <= $h * $SHAPE_W) {
        $ph = int((2 * $w * $SHAPE_H + $SHAPE_W) / (2 * $SHAPE_W));
    } else {
        $pw = int((2 * $h * $SHAPE_W + $SHAPE_H) / (2 * $SHAPE_H));
    }
    return (int(($w - $pw) / 2), int(($h - $ph) / 2), $pw, $ph);
}

my ($mode, @args) = @ARGV;
if ($mode eq 'window') {
    my ($file, $cx, $cy, $w, $h) = @args;
    my $data = slurp($file);
    my @hd = unpack('N25', $data);
    my ($hsize, $rw, $rh, $order, $bpp, $bpl, $ncolors) = @hd[0, 4, 5, 7, 11, 12, 19];
    my ($rmask) = $hd[14];
    my $rshift = 0;
    $rshift++ while $rmask && !(($rmask >> $rshift) & 1);
    die "unexpected screenshot: $bpp bits a pixel\n" unless $bpp == 32 || $bpp == 24;
    my $bytes = $bpp / 8;
    die "the window (${w}x$h at $cx,$cy) is not wholly on the ${rw}x$rh screen\n"
        if $cx < 0 || $cy < 0 || $cx + $w > $rw || $cy + $h > $rh;
    my $start = $hsize + 12 * $ncolors;
    my ($px, $py, $pw, $ph) = picture_place($w, $h);
    die "no room for a picture in ${w}x$h\n" if $pw < $PW || $ph < $PH;
    for my $sy (0 .. $PH - 1) {
        my $y = $cy + $py + int(($sy + 0.5) * $ph / $PH);
        my $row = substr($data, $start + $y * $bpl, $bpl);
        # 24 bits a pixel: each pixel its three bytes, widened to four in the file's byte order.
        $row = join '', map { $order ? "\0$_" : "$_\0" } unpack('(a3)*', $row) if $bytes == 3;
        my @p = unpack($order ? 'N*' : 'V*', $row);
        my $line = '';
        for my $sx (0 .. $PW - 1) {
            my $x = $cx + $px + int(($sx + 0.5) * $pw / $PW);
            $line .= ((($p[$x] & $rmask) >> $rshift) > 127) ? '1' : '0';
        }
        print "$line\n";
    }
} elsif ($mode eq 'pnm' || $mode eq 'colours') {
    my ($file) = @args;
    my $data = slurp($file);
    $data =~ s/\A(P[56])\s+(?:#[^\n]*\n\s*)*(\d+)\s+(\d+)\s+(\d+)\s//
        or die "$file: not a binary PGM or PPM\n";
    my ($magic, $w, $h, $max) = ($1, $2, $3, $4);
    die "$file: ${w}x$h, not ${PW}x$PH\n" unless $w == $PW && $h == $PH;
    my $channels = $magic eq 'P6' ? 3 : 1;
    if ($mode eq 'colours') {
        my %seen;
        for my $i (0 .. $w * $h - 1) {
            $seen{unpack('H*', substr($data, $i * $channels, $channels))} = 1;
        }
        print "$_\n" for sort keys %seen;
        exit 0;
    }
    for my $y (0 .. $h - 1) {
        my @v = unpack('C*', substr($data, $y * $w * $channels, $w * $channels));
        my $line = '';
        for my $x (0 .. $w - 1) { $line .= $v[$x * $channels] > $max / 2 ? '1' : '0' }
        print "$line\n";
    }
} else {
    die "usage: screen_sample.pl window|pnm|colours ...\n";
}
