/*
 * Builds picture names from local time, numbering repeats by comparing each unnumbered name with
 * the last.
 */
#include "console/frontend/picture_name.h"

namespace tsbox {

std::string pictureName(const std::tm& localTime, int n) {
    char stamp[32];
    // When strftime returns 0 the buffer's contents are unspecified, so it is emptied before use.
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime) == 0) stamp[0] = '\0';
    std::string name = "tsbox-";
    name += stamp;
    if (n > 1) {
        name += '-';
        name += std::to_string(n);
    }
    name += ".png";
    return name;
}

std::string PictureNames::next(std::time_t moment) {
    std::tm local{};
#if defined(_WIN32)
    if (localtime_s(&local, &moment) != 0) return {};
#else
    if (localtime_r(&moment, &local) == nullptr) return {};
#endif
    const std::string second = pictureName(local, 1);
    // Must precede the update of second_; seconds A, A, B, A count 1, 2, 1, 1.
    count_ = second == second_ ? count_ + 1 : 1;
    second_ = second;
    return pictureName(local, count_);
}

} // namespace tsbox
