// How every front end names a saved picture, and the numbering of a second's pictures where the
// front end cannot see its folder.
#include "console/frontend/picture_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace tsbox {
namespace {

TEST(PictureNames, TheMomentThenTheCountInItsSecond) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(pictureName(t, 1), "tsbox-20240307-090503.png");
    EXPECT_EQ(pictureName(t, 2), "tsbox-20240307-090503-2.png");

    // The moments in the local time: a fixed zone, whatever the machine's.
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    PictureNames names;
    const std::time_t moment = 1709802303; // 2024-03-07 09:05:03 UTC
    EXPECT_EQ(names.next(moment), "tsbox-20240307-090503.png");
    EXPECT_EQ(names.next(moment), "tsbox-20240307-090503-2.png");
    EXPECT_EQ(names.next(moment), "tsbox-20240307-090503-3.png");
    EXPECT_EQ(names.next(moment + 1), "tsbox-20240307-090504.png"); // a new second starts at 1
    EXPECT_EQ(names.next(moment), "tsbox-20240307-090503.png");     // and so does an old one
    if (zone) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

} // namespace
} // namespace tsbox
