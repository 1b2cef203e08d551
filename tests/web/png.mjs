// A small PNG reader for the tests: 8-bit greyscale, RGB, RGBA and indexed images (read as RGB),
// not interlaced, with any of the five row filters (what the program's writer and browsers
// write).
import zlib from 'node:zlib';

const channelsOf = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, channels, data }: data holds the rows, channels bytes a pixel.
export function decodePng(buffer) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (!buffer.subarray(0, 8).equals(signature)) throw new Error('not a PNG file');
  let at = 8;
  let header = null;
  const idat = [];
  let palette = null;
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = {
        width: data.readUInt32BE(0), height: data.readUInt32BE(4), depth: data[8],
        colour: data[9], interlace: data[12],
      };
    } else if (type === 'PLTE') {
      palette = Buffer.from(data);
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  if (!header) throw new Error('no IHDR chunk');
  const channels = channelsOf[header.colour];
  if (header.depth !== 8 || !channels || header.interlace !== 0) {
    throw new Error(`unsupported PNG: depth ${header.depth}, colour type ${header.colour}`);
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const { width, height } = header;
  const stride = width * channels;
  const data = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? data[y * stride + x - channels] : 0;
      const b = y > 0 ? data[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? data[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) v += paeth(a, b, c);
      else if (filter !== 0) throw new Error('bad row filter ' + filter);
      data[y * stride + x] = v & 0xff;
    }
  }
  if (header.colour !== 3) return { width, height, channels, data };
  if (!palette) throw new Error('an indexed PNG without a palette');
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    if (data[i] * 3 + 2 >= palette.length) throw new Error('an index beyond the palette');
    palette.copy(rgb, i * 3, data[i] * 3, data[i] * 3 + 3);
  }
  return { width, height, channels: 3, data: rgb };
}

// Which pixels are lit, one byte a pixel (1 lit, 0 dark): in a snapshot white, in a picture of
// the page's screen anything but black.
export function litPixels(image) {
  const n = image.width * image.height;
  const colours = image.channels >= 3 ? 3 : 1; // an alpha channel is no colour
  const lit = Buffer.alloc(n);
  for (let i = 0; i < n; ++i) {
    let any = 0;
    for (let k = 0; k < colours; ++k) any |= image.data[i * image.channels + k];
    lit[i] = any ? 1 : 0;
  }
  return lit;
}
