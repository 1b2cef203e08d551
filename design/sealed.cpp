// F2: the sealed box. A typed volume gives the system resonance, the system Q, the -3 dB
// frequency and the second-order response curve.
#include <cmath>

#include "console/singles.h"
#include "core/prompt_area.h"
#include "core/session.h"
#include "design/designs.h"
#include "design/responses.h"
#include "graph/sweep.h"

namespace tsbox {

float sealedResponseLevel(DesignState& d, float frequency) {
    d.responseRatio = single(wide(frequency) / wide(d.fcb));
    d.responseRatioSquared = single(std::pow(wide(d.responseRatio), 2));
    d.responseGain = single(wide(d.responseRatioSquared) /
                            std::sqrt(std::pow(wide(d.responseRatioSquared) - 1, 2) +
                                      std::pow(wide(d.responseRatio) / wide(d.qtc), 2)));
    return single((20 * std::log(wide(d.responseGain))) / wide(d.kLn10));
}

void sealedDesign(Session& s) {
    DesignState& d = s.state;
    Console& c = s.console;

    s.servicePoint();
    enterDriverParameters(s);

    // The volume is always taken in cubic feet and must be typed: 0 asks again. A 0 is stored
    // like any other entry, over the volume that was there.
    s.servicePoint();
    do {
        c.moveCursor(23, 1);
        c.printText("Vb (volume) ");
        c.printText(d.cuFtLabel);
        c.printText("=");
        s.readNumber(d.vb, "", false, true);
    } while (d.vb == 0.0f);

    s.servicePoint();
    enterAccuracy(s);

    s.servicePoint();
    d.complianceRatio() = single(wide(d.vas) / wide(d.vb));

    s.servicePoint();
    d.fcb = single(std::sqrt(1 + wide(d.complianceRatio())) * wide(d.fs));

    s.servicePoint();
    d.qtc = single((wide(d.fcb) * wide(d.qts)) / wide(d.fs));

    s.servicePoint();
    const double u = 1 / std::pow(wide(d.qtc), 2) - 2;
    const double w = std::sqrt(std::pow(1 / std::pow(wide(d.qtc), 2) - 2, 2) + 4);
    d.f3 = single(std::sqrt((u + w) / 2) * wide(d.fcb));

    s.servicePoint();
    c.moveCursor(20, 53);
    c.printText("3-db down point = ");
    c.printFormatted("##.##", d.f3);
    c.printText("hz");
    c.moveCursor(21, 65);
    c.printText("Qtc = ");
    c.printFormatted("#.###", d.qtc, Ending::kLineEnd);
    c.moveCursor(22, 65);
    c.printText("Fcb = ");
    c.printFormatted("##.##", d.fcb);
    c.printText("hz");

    s.servicePoint();
    plotResponse(s, d, c, [&d](float f) { return sealedResponseLevel(d, f); });

    finishDesign(s);
}

} // namespace tsbox
