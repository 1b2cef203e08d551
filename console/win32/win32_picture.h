#pragma once
// F12 in the Windows window: the visible screen saved as a 720 x 348 PNG in the window's colours
// (amber on black) in the user's Pictures folder, under a name made from the local time
// (tsbox-YYYYMMDD-HHMMSS.png, then ...-2.png and on within the same second). The picture is
// written as a new temporary file, created exclusively, and then moved to the first free name
// without replacing anything: a file already there is never written over, and nothing
// half-written is ever left under a picture's name.
#include <string>

namespace tsbox {

class Page;

struct SavedPicture {
    bool ok = false;
    std::string where; // the picture's path, or why it could not be saved
};

// Saves the page into the user's Pictures folder.
SavedPicture saveWindowPicture(const Page& page);

} // namespace tsbox
