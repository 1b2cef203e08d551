// Fuzz target: reading numbers and the two number formats. The input as typed text is read as
// a single and as an integer (a value or a failure, never a fault); its first bytes are taken as
// a single, a 16-bit integer and a field shape, printed in the free format (which reads back to
// the value) and in the field format (exactly as wide as the field unless it begins with the
// overflow mark "%").
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/number_format.h"
#include "console/number_parse.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool known(tsbox::ParseStatus s) {
    return s == tsbox::ParseStatus::kOk || s == tsbox::ParseStatus::kNotANumber ||
           s == tsbox::ParseStatus::kOverflow;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const tsbox::SingleParse single = tsbox::parseSingle(text);
    check(known(single.status));
    if (single.status == tsbox::ParseStatus::kOk) check(std::isfinite(single.value));
    check(known(tsbox::parseInt16(text).status));

    if (size < 7) return 0;
    float value;
    std::memcpy(&value, data, sizeof value);
    std::int16_t integer;
    std::memcpy(&integer, data + 4, sizeof integer);

    const std::string free = tsbox::formatFree(value);
    check(!free.empty() && free.back() == ' ');
    if (std::isfinite(value)) {
        const tsbox::SingleParse back = tsbox::parseSingle(free);
        check(back.status == tsbox::ParseStatus::kOk);
        // Seven significant digits: within a few units of the seventh digit.
        check(std::fabs(back.value - value) <= 1e-6f * std::fabs(value) + 1e-44f);
    }
    const std::string freeInteger = tsbox::formatFree(integer);
    const tsbox::Int16Parse integerBack = tsbox::parseInt16(freeInteger);
    check(integerBack.status == tsbox::ParseStatus::kOk && integerBack.value == integer);

    // A field of 1..24 positions before the point and 0..12 after it.
    const int before = data[6] % 24 + 1;
    const int after = (data[6] / 24) % 13;
    std::string format(static_cast<std::size_t>(before), '#');
    if (after > 0) {
        format += '.';
        format.append(static_cast<std::size_t>(after), '#');
    }
    const std::string field = tsbox::formatField(format, value);
    check(!field.empty());
    check(field.front() == '%' || field.size() == format.size());
    return 0;
}
