// F1: the vented box. Volume (typed, or the optimum for the driver), port tuning (typed, or the
// one that suits the volume), the -3 dB frequency, and the fourth-order response curve.
#include <cmath>

#include "console/singles.h"
#include "core/prompt_area.h"
#include "core/session.h"
#include "design/designs.h"
#include "design/responses.h"
#include "graph/sweep.h"

namespace tsbox {

float ventedResponseLevel(const DesignState& d, float frequency) {
    const double f = wide(frequency);
    const double fs = wide(d.fs);
    const double re =
        (std::pow(f / fs, 4) - std::pow(f / fs, 2) * wide(d.ventCoefC)) + wide(d.ventCoefA);
    const double im = (wide(d.ventCoefB) * f) / fs - std::pow(f / fs, 3) * wide(d.ventCoefD);
    const double gain = std::pow(f / fs, 4) / std::pow(std::pow(re, 2) + std::pow(im, 2), 0.5);
    return single((20 * std::log(gain)) / wide(d.kLn10));
}

void ventedDesign(Session& s) {
    DesignState& d = s.state;
    Console& c = s.console;

    s.servicePoint();
    enterDriverParameters(s);

    // The volume is always taken in cubic feet; 0 or an empty line means the optimum. The entry
    // stores what was typed; the optimum takes the place of 0 only after the entry's service
    // point, so a key serviced there finds the 0.
    s.servicePoint();
    c.printText("Vb (volume) hit return for optimum volume ");
    c.printText(d.cuFtLabel);
    c.printText("=");
    s.readNumber(d.vb, "", false, true);
    if (d.vb == 0.0f) {
        d.vb = single(std::pow(wide(d.qts), wide(2.87f)) * 15 * wide(d.vas));
    }
    c.moveCursor(23, 50);
    c.printFormatted("##.##", d.vb, Ending::kLineEnd);

    s.servicePoint();
    enterAccuracy(s);

    s.servicePoint();
    d.f3 = single(std::pow(wide(d.vas) / wide(d.vb), 0.5) * wide(d.fs));

    // The tuning: 0 or an empty line means the one that suits the volume (again only after the
    // entry's service point).
    s.servicePoint();
    c.moveCursor(21, 60);
    c.printText("Tune port to ");
    s.readNumber(d.fb, "", true, true);
    if (d.fb == 0.0f) {
        d.fb = single(std::pow(wide(d.vas) / wide(d.vb), wide(0.32f)) * wide(d.fs));
    }
    c.printText("hz");

    s.servicePoint();
    c.moveCursor(20, 55);
    c.printText("3-db down point = ");
    c.printFormatted("##.##", d.f3);
    c.printText("hz");
    c.moveCursor(21, 60);
    c.printText("Tune port to ");
    c.printFormatted("##.##", d.fb);
    c.printText("hz");

    s.servicePoint();
    const double boxLossQ = d.kBoxLossQ;
    d.ventCoefA = single(std::pow(wide(d.fb), 2) / std::pow(wide(d.fs), 2));
    d.ventCoefB = single(wide(d.ventCoefA) / wide(d.qts) + wide(d.fb) / (boxLossQ * wide(d.fs)));
    d.ventCoefC =
        single((1 + wide(d.ventCoefA)) +
               (wide(d.fb) / (boxLossQ * wide(d.qts) * wide(d.fs)) + wide(d.vas) / wide(d.vb)));
    d.ventCoefD = single(1 / wide(d.qts) + wide(d.fb) / (boxLossQ * wide(d.fs)));

    s.servicePoint();
    plotResponse(s, d, c, [&d](float f) { return ventedResponseLevel(d, f); });

    finishDesign(s);
}

} // namespace tsbox
