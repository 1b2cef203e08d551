// F5: the length of a port that tunes a box of the given volume to the given frequency, for a
// rectangular port (height and width) or a round tube (its diameter as the height, width 0).
#include <cmath>

#include "console/singles.h"
#include "construction/calculators.h"
#include "core/prompt_area.h"
#include "core/session.h"

namespace tsbox {

namespace {

// Ten leading blanks, one more than the box calculator's prompt (see there).
constexpr const char* kContinuationPrompt =
    "          Hit 'D' To Calculate Again, Return To Go To Main Menu";

} // namespace

void portDimensions(Session& s) {
    DesignState& d = s.state;
    Console& c = s.console;

    // Every pass is one calculation; D or d at the continuation prompt starts the next one.
    for (;;) {
        s.servicePoint();
        clearPromptArea(s);
        d.roundPort = 0;

        // Volume and tuning keep the values in force on 0 or an empty line, even 0 itself.
        s.servicePoint();
        enterKeepingPreviousSameLine(s, "Volume=", "##.##", d.volumeEntry, d.vb);
        c.printText(" Cu Ft");

        s.servicePoint();
        c.moveCursor(20, 30);
        enterKeepingPreviousSameLine(s, "Frequency=", "##.#", d.frequencyEntry, d.fb);
        c.printText(" Hz", Ending::kLineEnd);

        s.servicePoint();
        s.readNumber(d.portHeight, "Port Height=", false, false);
        s.readNumber(d.portWidth, "Port Width=", false, false);

        // A width of 0 makes the height the diameter of a round tube.
        s.servicePoint();
        if (d.portWidth == 0.0f) {
            d.portArea = single(std::pow(wide(d.portHeight) / 2, 2) * wide(3.1415f));
            d.roundPort = 1;
        } else {
            d.portArea = single(wide(d.portHeight) * wide(d.portWidth));
        }

        // A volume or tuning of 0 divides by zero and a negative area has no square root: the
        // length is then not finite and prints as such ("%Inf", "%NaN").
        s.servicePoint();
        d.portFactor() = single((std::pow(wide(d.fb) / 2177, 2) * wide(d.vb)) * 1728);
        s.servicePoint();
        d.portLength = single((wide(d.portArea) - std::pow(wide(d.portArea), 0.5) *
                                                      wide(d.portFactor()) * wide(0.83f)) /
                              wide(d.portFactor()));

        s.servicePoint();
        if (d.roundPort == 0) {
            c.printText("Port Dimensions are,");
            c.printNumber(d.portHeight);
            c.printText("Inches High,");
            c.printNumber(d.portWidth);
            c.printText("Inches Wide And ");
        } else {
            c.printText("Port Is A");
            c.printNumber(d.portHeight);
            c.printText("Inch Tube,");
        }
        c.printFormatted("##.##", d.portLength);
        c.printText(" Inches Long", Ending::kLineEnd);

        // Any key but D and d leaves, as Return does.
        s.servicePoint();
        awaitContinuation(s, kContinuationPrompt, OtherKeys::kLeave);
    }
}

} // namespace tsbox
