#pragma once
// The key-script language of the headless runner: one item a line. `# ...` is a comment, blank
// lines are ignored, `!snap NAME` and `!page N NAME` ask for snapshots at the next wait, and any
// other line is one batch of keystrokes: characters stand for themselves, named keys stand in
// angle brackets (<Enter>, <F1>, <Shift+F1>, <lt>, <Space>, <Code 35>, ...).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/keys.h"

namespace tsbox {

// One step of a script written out: a batch of keys or a snapshot.
struct ScriptItem {
    enum class Kind { kSnapVisible, kSnapPage, kKeys };
    Kind kind = Kind::kKeys;
    int line = 0;
    std::string name; // snapshot name
    int page = 0;     // for kSnapPage
    std::vector<Key> keys;
};

// A script as the runner keeps it while it runs: the keys of all batches in one array, the
// snapshot names in one string, and eight bytes a step, so a long script costs about twice its
// text at most. Steps are read in order with a Reader.
class KeyScript {
    struct Step;

  public:
    static constexpr int kVisiblePage = -1;

    // Appends a batch of keystrokes, delivered together at one wait.
    void addKeys(int line, std::span<const Key> keys);
    // Appends a snapshot of the visible page (kVisiblePage) or of page 0 or 1.
    void addSnapshot(int line, std::string_view name, int page = kVisiblePage);
    // Room for steps, keys and name characters to come (an upper bound costs no memory that is
    // not used).
    void reserve(std::size_t steps, std::size_t keys, std::size_t nameCharacters);

    std::size_t size() const { return steps_.size(); }
    bool empty() const { return steps_.empty(); }
    // The steps written out one by one.
    std::vector<ScriptItem> items() const;

    // Walks the steps of a script in order; the script must outlive it.
    class Reader {
      public:
        explicit Reader(const KeyScript& script) : script_(&script) {}
        bool atEnd() const { return step_ == script_->steps_.size(); }
        // Of the step at hand (not at the end):
        ScriptItem::Kind kind() const;
        int line() const;
        std::span<const Key> keys() const; // a batch's keys
        std::string_view name() const;     // a snapshot's name
        int page() const;                  // a snapshot's page, or kVisiblePage
        void next();

      private:
        const Step& current() const { return script_->steps_[step_]; }
        const KeyScript* script_;
        std::size_t step_ = 0;
        std::uint32_t keyAt_ = 0;  // where the batch at hand begins in keys_
        std::uint32_t nameAt_ = 0; // where the snapshot name at hand begins in names_
    };

  private:
    enum StepKind : std::uint32_t { kKeysStep, kVisibleStep, kPage0Step, kPage1Step };
    struct Step {
        std::uint32_t line : 30;
        std::uint32_t kind : 2;
        std::uint32_t end; // end of the batch in keys_, or of the name in names_
    };
    static constexpr int kMaxLine = (1 << 30) - 1;
    void addStep(int line, StepKind kind, std::size_t end);

    std::vector<Step> steps_;
    std::vector<Key> keys_;
    std::string names_;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

using ParsedScript = std::variant<KeyScript, ScriptError>;

ParsedScript parseKeyScript(std::string_view text);

// The keys a script names between < and > besides the function keys (<F1> ... <F12>, with
// Shift+, Ctrl+ or Alt+) and <Code N>. The one table of them: the browser tests' copy of the
// language (tests/web/keyscript.mjs) is checked against it.
struct NamedKey {
    std::string_view name;
    Key key;
};
std::span<const NamedKey> namedKeys();

// Whether a snapshot name is a plain file name: letters, digits, '-', '_', '.'; not "." or "..".
bool isPlainSnapshotName(std::string_view name);

// The longest snapshot name: with ".png" or ".txt" it is still a file name on this system.
std::size_t maxSnapshotNameLength();

} // namespace tsbox
