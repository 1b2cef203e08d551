// How every front end names a saved picture, and the numbering of a second's pictures where the
// front end cannot see its folder.
#include "console/frontend/picture_name.h"

#include <gtest/gtest.h>

#include <ctime>

namespace tsbox {
namespace {

TEST(PictureNames, TheMomentThenTheCountInItsSecond) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2; // March
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(pictureName(t, 1), "tsbox-20240307-090503.png");
    EXPECT_EQ(pictureName(t, 2), "tsbox-20240307-090503-2.png");
    EXPECT_EQ(pictureName(t, 12), "tsbox-20240307-090503-12.png");

    // The pictures of one second are numbered; a new second starts again at 1, and so does an
    // earlier one taken again. (The moments are in local time, whatever the machine's zone.)
    PictureNames names;
    const std::time_t moment = 1709802303;
    const std::time_t later = moment + 1;
    const std::tm local = *std::localtime(&moment);
    const std::tm next = *std::localtime(&later);
    EXPECT_EQ(names.next(moment), pictureName(local, 1));
    EXPECT_EQ(names.next(moment), pictureName(local, 2));
    EXPECT_EQ(names.next(moment), pictureName(local, 3));
    EXPECT_EQ(names.next(later), pictureName(next, 1));
    EXPECT_EQ(names.next(moment), pictureName(local, 1));
    EXPECT_NE(pictureName(local, 1), pictureName(next, 1));
}

} // namespace
} // namespace tsbox
