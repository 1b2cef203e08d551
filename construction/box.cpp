// F6: box dimensions for a volume, either all three in the proportions 0.62 : 1 : 1.62 or the
// third one from two given dimensions.
#include <cmath>

#include "console/singles.h"
#include "construction/calculators.h"
#include "core/prompt_area.h"
#include "core/session.h"

namespace tsbox {

namespace {

// Nine leading blanks, one fewer than the port calculator's prompt: each calculator's screen has
// its own text, and both are shown exactly as they have always read.
constexpr const char* kContinuationPrompt =
    "         Hit 'D' To Calculate Again, Return To Go To Main Menu";

} // namespace

void boxDimensions(Session& s) {
    DesignState& d = s.state;
    Console& c = s.console;

    // Every pass is one calculation; D or d at the continuation prompt starts the next one.
    for (;;) {
        s.servicePoint();
        clearPromptArea(s);

        // The volume keeps the value in force on 0 or an empty line, even 0 itself. A new volume
        // is shown twice, as typed and in the field; a kept one once, by the entry's echo.
        s.servicePoint();
        enterKeepingPreviousSameLine(s, "Volume=", "##.##", d.volumeEntry, d.vb);
        s.servicePoint();
        if (d.volumeEntry != 0.0f) {
            c.printText(" Cu Ft=");
            c.printFormatted("##.##", d.vb);
        }
        s.servicePoint();
        c.printText(" Cu Ft=");
        s.servicePoint();
        c.printFormatted("#####.##", single(wide(d.vb) * 1728));
        s.servicePoint();
        c.printText(" Cu Inches", Ending::kLineEnd);

        // The dimensions are worked out with 1900 cubic inches to the cubic foot, not 1728: about
        // a tenth more than the volume asked for, room for what the box holds besides air (the
        // driver, a port, bracing). The 1.1 of the third dimension below makes the same
        // allowance when two dimensions are given.
        s.servicePoint();
        d.cubicInches = single(wide(d.vb) * 1900);

        // A first dimension of 0 asks for the proportioned box; a second one of 0 asks for both
        // again.
        bool proportioned = false;
        for (;;) {
            s.servicePoint();
            s.readNumber(d.firstDimension, "1st Dimension ", false, true);
            if (d.firstDimension == 0.0f) {
                proportioned = true;
                break;
            }
            c.lineEnd();
            s.readNumber(d.secondDimension, "2nd Dimension ", false, false);
            if (d.secondDimension != 0.0f) break;
            c.moveCursor(21, 1);
        }

        if (proportioned) {
            // A negative volume has no real cube root: the three dimensions then print as
            // "%NaN".
            s.servicePoint();
            d.cubeRoot() = single(std::pow(wide(d.cubicInches), 0.33333333));
            s.servicePoint();
            c.printFormatted("###.##", single(wide(0.62f) * wide(d.cubeRoot())), Ending::kLineEnd);
            s.servicePoint();
            c.printText("2nd Dimension ");
            c.printFormatted("###.##", d.cubeRoot(), Ending::kLineEnd);
            s.servicePoint();
            c.printText("3rd Dimension ");
            c.printFormatted("###.##", single(wide(1.62f) * wide(d.cubeRoot())), Ending::kLineEnd);
        } else {
            c.printText("3rd Dimension ");
            c.printFormatted(
                "##.##", single(wide(1.1f) / (wide(d.secondDimension) * wide(d.firstDimension)) *
                                wide(d.cubicInches)));
        }

        // Only D, d and Return act; every other key is ignored.
        s.servicePoint();
        awaitContinuation(s, kContinuationPrompt, OtherKeys::kIgnore);
    }
}

} // namespace tsbox
