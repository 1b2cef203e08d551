#pragma once
// The headless presentation: drives a run from a parsed key script. At every wait it performs
// the snapshot directives up to the next key batch, then delivers that batch all at once; when
// the script is exhausted at a wait the run ends with status 0. Beeps are reported as lines.
#include <cstddef>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "console/presentation.h"
#include "console/runner/key_script.h"

namespace tsbox {

class Page;

// A file or stream the run writes to failed (a full disk, a closed pipe): the run stops.
class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class HeadlessPresentation : public Presentation {
  public:
    // Receives each snapshot: its name and the page it shows. May throw OutputError, which ends
    // the run as failed, with the status of a bad output directory.
    using SnapshotSink = std::function<void(const std::string& name, const Page& page)>;

    HeadlessPresentation(KeyScript script, SnapshotSink sink, std::ostream& out, std::ostream& err)
        : script_(std::move(script)), sink_(std::move(sink)), out_(out), err_(err) {}
    HeadlessPresentation(const HeadlessPresentation&) = delete;
    HeadlessPresentation& operator=(const HeadlessPresentation&) = delete;

    void waitForInput(Console& console) override;
    void pollInput(Console&) override {}
    // Ends the run as failed when the line cannot be written.
    void beep() override;

    std::size_t waits() const { return waits_; }

  private:
    KeyScript script_;
    KeyScript::Reader next_{script_};
    std::size_t waits_ = 0;
    SnapshotSink sink_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace tsbox
