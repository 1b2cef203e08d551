#include "console/frontend/png_writer.h"

#if !defined(TSBOX_WITHOUT_ZLIB)
#include <zlib.h>
#endif

#include <algorithm>
#include <array>
#include <new>
#include <string_view>
#include <vector>

namespace tsbox {

namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// A stored deflate block holds at most 65535 bytes.
constexpr std::size_t kMaxStoredBlock = 65535;

void putBigEndian(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void putChunk(std::string& out, std::string_view type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out += type;
    out += data;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.data());
    putBigEndian(out, crc32(bytes + start, out.size() - start));
}

} // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler) {
    constexpr std::uint32_t kMod = 65521;
    std::uint32_t a = adler & 0xFFFF;
    std::uint32_t b = adler >> 16;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

namespace {

// The zlib stream of the raw data in stored blocks: header (deflate, 32 KiB window, no
// dictionary, check bits), the blocks, the Adler-32 of the raw data.
std::string storedStream(const std::string& raw) {
    const auto* rawBytes = reinterpret_cast<const std::uint8_t*>(raw.data());
    std::string z;
    z.reserve(raw.size() + raw.size() / kMaxStoredBlock * 5 + 16);
    z += static_cast<char>(0x78);
    z += static_cast<char>(0x01);
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kMaxStoredBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0); // BFINAL, BTYPE 00
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    putBigEndian(z, adler32(rawBytes, raw.size()));
    return z;
}

#if !defined(TSBOX_WITHOUT_ZLIB)
// The screen is long runs of one value: unfiltered rows at zlib's fastest level with a small
// hash table come to some 10 KB a screen, in a sixth of the time of the default level. The rows
// go in one by one and the output comes out in small pieces, so no buffer the size of the image
// is ever made.
std::string deflatedStream(int width, int height, const PngRows& rows) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 4, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    struct End {
        z_stream& stream;
        ~End() { deflateEnd(&stream); }
    } end{stream};
    std::string z;
    z.reserve(16 * 1024);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) + 1, 0);
    std::array<Bytef, 16 * 1024> piece;
    for (int y = 0; y < height; ++y) {
        row[0] = 0; // filter type 0 (none)
        rows(y, row.data() + 1);
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            stream.next_out = piece.data();
            stream.avail_out = static_cast<uInt>(piece.size());
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) throw std::bad_alloc();
            z.append(reinterpret_cast<const char*>(piece.data()), piece.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }
    return z;
}
#endif

} // namespace

bool pngDeflates() {
#if defined(TSBOX_WITHOUT_ZLIB)
    return false;
#else
    return true;
#endif
}

std::string encodePng(const std::uint8_t* pixels, int width, int height,
                      std::span<const std::array<std::uint8_t, 3>> palette, PngData data) {
    const auto w = static_cast<std::size_t>(width);
    return encodePng(
        width, height,
        [&](int y, std::uint8_t* row) {
            std::copy(pixels + static_cast<std::size_t>(y) * w,
                      pixels + static_cast<std::size_t>(y + 1) * w, row);
        },
        palette, data);
}

std::string encodePng(int width, int height, const PngRows& rows,
                      std::span<const std::array<std::uint8_t, 3>> palette, PngData data) {
    std::string z;
#if !defined(TSBOX_WITHOUT_ZLIB)
    if (data == PngData::kBest && width > 0 && height > 0) z = deflatedStream(width, height, rows);
#else
    (void)data;
#endif
    if (z.empty()) {
        // The filtered image: every row starts with filter type 0 (none).
        const auto w = static_cast<std::size_t>(width);
        std::string raw((w + 1) * static_cast<std::size_t>(height), '\0');
        for (int y = 0; y < height; ++y) {
            rows(y, reinterpret_cast<std::uint8_t*>(raw.data()) +
                        static_cast<std::size_t>(y) * (w + 1) + 1);
        }
        z = storedStream(raw);
    }

    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(8);                       // bit depth
    header += static_cast<char>(palette.empty() ? 0 : 3); // greyscale, or indexed
    header += static_cast<char>(0);                       // deflate
    header += static_cast<char>(0);                       // adaptive filtering
    header += static_cast<char>(0);                       // no interlace

    std::string out("\x89PNG\r\n\x1a\n", 8);
    out.reserve(z.size() + 64 + 3 * palette.size());
    putChunk(out, "IHDR", header);
    if (!palette.empty()) {
        std::string colours;
        for (const auto& c : palette) colours.append(reinterpret_cast<const char*>(c.data()), 3);
        putChunk(out, "PLTE", colours);
    }
    putChunk(out, "IDAT", z);
    putChunk(out, "IEND", {});
    return out;
}

} // namespace tsbox
