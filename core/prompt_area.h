#pragma once
// The prompt area, text rows 20..24, where every calculation asks and answers: clearing it, the
// keep-previous entry (0 or an empty line keeps the value entered before) in its re-ask and
// same-line forms, the accuracy entry of the two box designs, and the continuation prompt that
// ends the port and box calculators.
#include <string_view>

namespace tsbox {

class Session;

// Blanks columns 1..79 of rows 20..24 and leaves the cursor at row 20, column 1.
void clearPromptArea(Session& session);

// Re-ask form: the entry on `row` (cursor already at its column 1). A nonzero entry becomes the
// kept value; 0 with a kept value echoes it at `echoColumn` in `format`; 0 with none asks again.
// Ends with the cursor at column 1 of the next row.
void enterKeepingPrevious(Session& session, int row, std::string_view prompt, int echoColumn,
                          std::string_view format, float& entry, float& kept);

// Same-line form: the cursor stays after the typed text; 0 prints the kept value there (even 0).
void enterKeepingPreviousSameLine(Session& session, std::string_view prompt,
                                  std::string_view format, float& entry, float& kept);

// Asks for the accuracy of the graph on row 24 and sets `accuracy` and `plotStep` (0 or an
// empty line means 20, printed after the entry).
void enterAccuracy(Session& session);

enum class OtherKeys {
    kLeave,  // any key but D and d leaves as Return does
    kIgnore, // only D, d and Return act
};

// Prints the continuation prompt and waits for its key. Returns when the calculator is to start
// over (D or d); on leaving, clears the prompt area and goes back to the main loop.
void awaitContinuation(Session& session, std::string_view prompt, OtherKeys otherKeys);

} // namespace tsbox
