#pragma once
// The key-script language of the headless runner: one item a line. `# ...` is a comment, blank
// lines are ignored, `!snap NAME` and `!page N NAME` ask for snapshots at the next wait, and any
// other line is one batch of keystrokes: characters stand for themselves, named keys stand in
// angle brackets (<Enter>, <F1>, <Shift+F1>, <lt>, <Space>, <Code 35>, ...).
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/keys.h"

namespace tsbox {

struct ScriptItem {
    enum class Kind { kSnapVisible, kSnapPage, kKeys };
    Kind kind = Kind::kKeys;
    int line = 0;
    std::string name; // snapshot name
    int page = 0;     // for kSnapPage
    std::vector<Key> keys;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

using ParsedScript = std::variant<std::vector<ScriptItem>, ScriptError>;

ParsedScript parseKeyScript(std::string_view text);

// Whether a snapshot name is a plain file name: letters, digits, '-', '_', '.'; not "." or "..".
bool isPlainSnapshotName(std::string_view name);

} // namespace tsbox
