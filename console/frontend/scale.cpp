#include "console/frontend/scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tsbox {
namespace {

// One axis of the picture: which screen pixels each device pixel covers, and how much of each.
// Device pixel i of a picture D device pixels long over S screen pixels covers the screen from
// i * S / D to (i + 1) * S / D. Counted in units of 1 / D screen pixel that is i * S to (i + 1) *
// S, and screen pixel j is j * D to (j + 1) * D: every overlap is a whole number, and the weights
// of one device pixel add up to S.
struct AxisSpan {
    int first = 0;   // the first screen pixel covered
    int count = 0;   // how many
    int weights = 0; // index of the first weight
};

struct Axis {
    std::vector<AxisSpan> spans; // device pixels lo ... hi - 1, from lo
    std::vector<std::uint32_t> weights;
};

// The spans of device pixels lo ... hi - 1 (0 <= lo < hi <= device).
Axis makeAxis(int screen, int device, int lo, int hi) {
    Axis axis;
    axis.spans.reserve(static_cast<std::size_t>(hi - lo));
    const std::int64_t s = screen;
    const std::int64_t d = device;
    for (std::int64_t i = lo; i < hi; ++i) {
        const std::int64_t from = i * s;
        const std::int64_t to = (i + 1) * s;
        AxisSpan span;
        span.first = static_cast<int>(from / d);
        span.weights = static_cast<int>(axis.weights.size());
        for (std::int64_t j = span.first; j * d < to; ++j) {
            const std::int64_t overlap = std::min(to, (j + 1) * d) - std::max(from, j * d);
            axis.weights.push_back(static_cast<std::uint32_t>(overlap));
            ++span.count;
        }
        axis.spans.push_back(span);
    }
    return axis;
}

bool sameSpan(const Axis& axis, const AxisSpan& a, const AxisSpan& b) {
    return a.first == b.first && a.count == b.count &&
           std::equal(axis.weights.begin() + a.weights, axis.weights.begin() + a.weights + a.count,
                      axis.weights.begin() + b.weights);
}

// The 256 mixtures of the two colours, channel by channel.
std::array<std::uint32_t, 256> makeBlends(const DeviceColours& colours) {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t level = 0; level < 256; ++level) {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const auto dark = static_cast<std::int32_t>((colours.dark >> shift) & 0xFF);
            const auto lit = static_cast<std::int32_t>((colours.lit >> shift) & 0xFF);
            const std::int32_t mixed =
                dark +
                ((lit - dark) * static_cast<std::int32_t>(level) + (lit > dark ? 127 : -127)) / 255;
            value |= static_cast<std::uint32_t>(mixed) << shift;
        }
        table[level] = value;
    }
    return table;
}

// The table of the colours last drawn in (a front end keeps to one pair), made once.
const std::array<std::uint32_t, 256>& blends(const DeviceColours& colours) {
    thread_local bool ready = false;
    thread_local DeviceColours made;
    thread_local std::array<std::uint32_t, 256> table{};
    if (!ready || made.dark != colours.dark || made.lit != colours.lit) {
        table = makeBlends(colours);
        made = colours;
        ready = true;
    }
    return table;
}

// The device pixels a..b-1 of an axis D long that show screen pixels a ... b - 1 of S.
std::pair<std::int64_t, std::int64_t> deviceRange(int screen, int device, int a, int b) {
    const std::int64_t s = screen;
    const std::int64_t d = device;
    const std::int64_t lo = a * d / s;
    const std::int64_t hi = (b * d + s - 1) / s; // the first device pixel wholly after b
    return {lo, hi};
}

DeviceRect intersect(const DeviceRect& a, const DeviceRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return DeviceRect{};
    return DeviceRect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

ScaleFactors fitScale(int width, int height) {
    const int maxX = std::clamp(width / Page::kWidth, 1, 64);
    const int maxY = std::clamp(height / Page::kHeight, 1, 64);
    const auto distanceFromThreeByTwo = [](ScaleFactors f) {
        return std::abs(std::log(static_cast<double>(f.y) / f.x) - std::log(1.5));
    };
    ScaleFactors best;
    bool bestPreferred = hasPreferredShape(best);
    for (int x = 1; x <= maxX; ++x) {
        for (int y = 1; y <= maxY; ++y) {
            const ScaleFactors f{x, y};
            const bool preferred = hasPreferredShape(f);
            if (preferred != bestPreferred) {
                if (preferred) {
                    best = f;
                    bestPreferred = true;
                }
                continue;
            }
            const int area = x * y;
            const int bestArea = best.x * best.y;
            if (area > bestArea ||
                (area == bestArea && distanceFromThreeByTwo(f) < distanceFromThreeByTwo(best))) {
                best = f;
            }
        }
    }
    return best;
}

DeviceRect fitPicture(int width, int height, ScaleRule rule) {
    if (rule == ScaleRule::kWholePixels) {
        const ScaleFactors f = fitScale(width, height);
        const int w = f.x * Page::kWidth;
        const int h = f.y * Page::kHeight;
        return DeviceRect{(width - w) / 2, (height - h) / 2, w, h};
    }
    if (width <= 0 || height <= 0) return DeviceRect{};
    const std::int64_t w = width;
    const std::int64_t h = height;
    std::int64_t pw = w;
    std::int64_t ph = h;
    if (w * kPictureShapeHeight <= h * kPictureShapeWidth) {
        // As wide as the space; the height rounded to the nearest device pixel.
        ph = (2 * w * kPictureShapeHeight + kPictureShapeWidth) / (2 * kPictureShapeWidth);
    } else {
        pw = (2 * h * kPictureShapeWidth + kPictureShapeHeight) / (2 * kPictureShapeHeight);
    }
    if (pw <= 0 || ph <= 0) return DeviceRect{};
    return DeviceRect{static_cast<int>((w - pw) / 2), static_cast<int>((h - ph) / 2),
                      static_cast<int>(pw), static_cast<int>(ph)};
}

std::array<DeviceRect, 4> pictureMargins(int width, int height, const DeviceRect& picture) {
    const DeviceRect space{0, 0, std::max(0, width), std::max(0, height)};
    const int top = std::clamp(picture.y, 0, space.height);
    const int bottom = std::clamp(picture.y + picture.height, top, space.height);
    const int left = std::clamp(picture.x, 0, space.width);
    const int right = std::clamp(picture.x + picture.width, left, space.width);
    return {DeviceRect{0, 0, space.width, top},
            DeviceRect{0, bottom, space.width, space.height - bottom},
            DeviceRect{0, top, left, bottom - top},
            DeviceRect{right, top, space.width - right, bottom - top}};
}

DeviceRect devicePixelsOf(const DeviceRect& picture, const ScreenRect& changed, int width,
                          int height) {
    if (picture.empty()) return DeviceRect{};
    const int x0 = std::max(changed.x, 0);
    const int y0 = std::max(changed.y, 0);
    const int x1 = std::min(changed.x + changed.width, Page::kWidth);
    const int y1 = std::min(changed.y + changed.height, Page::kHeight);
    if (x1 <= x0 || y1 <= y0) return DeviceRect{};
    const auto [left, right] = deviceRange(Page::kWidth, picture.width, x0, x1);
    const auto [top, bottom] = deviceRange(Page::kHeight, picture.height, y0, y1);
    const DeviceRect shown{picture.x + static_cast<int>(left), picture.y + static_cast<int>(top),
                           static_cast<int>(right - left), static_cast<int>(bottom - top)};
    return intersect(shown, DeviceRect{0, 0, width, height});
}

DeviceRect scalePage(const Page& page, const DeviceRect& picture, const PixelBuffer& target,
                     const DeviceColours& colours, const ScreenRect& changed) {
    const DeviceRect out = devicePixelsOf(picture, changed, target.width, target.height);
    if (out.empty() || target.pixels == nullptr) return DeviceRect{};
    const Axis across =
        makeAxis(Page::kWidth, picture.width, out.x - picture.x, out.x + out.width - picture.x);
    const Axis down =
        makeAxis(Page::kHeight, picture.height, out.y - picture.y, out.y + out.height - picture.y);
    const std::array<std::uint32_t, 256>& blend = blends(colours);
    // Every device pixel's weights add up to 720 across and 348 down.
    constexpr std::uint32_t kWhole = std::uint32_t{Page::kWidth} * Page::kHeight;

    const int columnsFrom = across.spans.front().first;
    const int columnsTo = across.spans.back().first + across.spans.back().count;
    std::array<std::uint32_t, Page::kWidth> rowSum{};
    const std::uint8_t* pixels = page.pixelData();
    for (int r = 0; r < out.height; ++r) {
        std::uint32_t* row =
            target.pixels + static_cast<std::ptrdiff_t>(out.y + r) * target.stride + out.x;
        const AxisSpan& rowSpan = down.spans[static_cast<std::size_t>(r)];
        // Device rows that cover the same screen rows alike look alike.
        if (r > 0 && sameSpan(down, rowSpan, down.spans[static_cast<std::size_t>(r - 1)])) {
            std::memcpy(row, row - target.stride,
                        sizeof(std::uint32_t) * static_cast<std::size_t>(out.width));
            continue;
        }
        // The screen rows under this device row, weighted, column by column.
        std::fill(rowSum.begin() + columnsFrom, rowSum.begin() + columnsTo, 0u);
        for (int k = 0; k < rowSpan.count; ++k) {
            const std::uint32_t weight =
                down.weights[static_cast<std::size_t>(rowSpan.weights + k)];
            const std::uint8_t* screenRow = pixels + (rowSpan.first + k) * Page::kWidth;
            for (int x = columnsFrom; x < columnsTo; ++x) rowSum[x] += weight * screenRow[x];
        }
        for (int c = 0; c < out.width; ++c) {
            const AxisSpan& span = across.spans[static_cast<std::size_t>(c)];
            std::uint32_t sum = 0;
            const std::uint32_t* w = across.weights.data() + span.weights;
            for (int k = 0; k < span.count; ++k) sum += w[k] * rowSum[span.first + k];
            row[c] = blend[(sum * 255u + kWhole / 2) / kWhole];
        }
    }
    return out;
}

void fillRect(const PixelBuffer& target, const DeviceRect& rect, std::uint32_t value) {
    const DeviceRect r = intersect(rect, DeviceRect{0, 0, target.width, target.height});
    if (r.empty() || target.pixels == nullptr) return;
    for (int y = r.y; y < r.y + r.height; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + r.x;
        std::fill(row, row + r.width, value);
    }
}

} // namespace tsbox
