#pragma once
// How a saved picture of the screen is named, in every front end: the moment it was taken, as
// tsbox-YYYYMMDD-HHMMSS.png, and tsbox-YYYYMMDD-HHMMSS-2.png, -3 and on for more in that second.
#include <ctime>
#include <string>

namespace tsbox {

// The name of the n-th picture (1, 2, ...) of the second localTime.
std::string pictureName(const std::tm& localTime, int n);

// For a front end that cannot see where its pictures go (a browser's downloads): numbers the
// pictures of one second itself. The window instead takes the first name not yet in its folder.
class PictureNames {
  public:
    // The name for a picture taken at this moment (local time); empty when the clock cannot be
    // read.
    std::string next(std::time_t moment);

  private:
    std::string second_; // the second of the last picture, as its name's stamp
    int count_ = 0;
};

} // namespace tsbox
