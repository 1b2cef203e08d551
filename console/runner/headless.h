#pragma once
// The headless presentation: drives a run from a parsed key script. At every wait it performs
// the snapshot directives up to the next key batch, then delivers that batch all at once; when
// the script is exhausted at a wait the run ends with status 0. Beeps are reported as lines.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/presentation.h"
#include "console/runner/key_script.h"

namespace tsbox {

class Page;

class HeadlessPresentation : public Presentation {
  public:
    // Receives each snapshot: its name and the page it shows.
    using SnapshotSink = std::function<void(const std::string& name, const Page& page)>;

    HeadlessPresentation(std::vector<ScriptItem> items, SnapshotSink sink, std::ostream& out,
                         std::ostream& err)
        : items_(std::move(items)), sink_(std::move(sink)), out_(out), err_(err) {}

    void waitForInput(Console& console) override;
    void pollInput(Console&) override {}
    void beep() override { out_ << "beep\n" << std::flush; }

    std::size_t waits() const { return waits_; }

  private:
    std::vector<ScriptItem> items_;
    std::size_t next_ = 0;
    std::size_t waits_ = 0;
    SnapshotSink sink_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace tsbox
