#pragma once
// One run in progress: the design state, the Console it draws on, and the function-key dispatch
// with its handler table. Every handler and shared routine takes the Session; service points and
// entry lines go through it, so a function key is serviced wherever the program stands.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "console/console.h"
#include "core/design_state.h"
#include "core/service_points.h"

namespace tsbox {

class Session;
using Handler = std::function<void(Session&)>;
using HandlerTable = std::array<Handler, 10>; // F1..F10; an empty handler: the key does nothing

// Thrown by a handler that goes back to the main loop, abandoning everything in progress. Not a
// std::exception on purpose: it is the program's control flow, not a failure, and no handler
// of failures (catch (const std::exception&)) may take it on the way.
struct BackToMainLoop {};
[[noreturn]] inline void backToMainLoop() {
    throw BackToMainLoop{};
}

// The pending marks, holds and press order of the ten function keys.
class FunctionKeyDispatch : public FunctionKeySink {
  public:
    explicit FunctionKeyDispatch(HandlerTable handlers) : handlers_(std::move(handlers)) {}
    void functionKeyPressed(int key) override;
    // Starts the handler of the earliest pending key that is not held and has one, and returns
    // true once it has ended by returning; false when there was nothing to start.
    bool service(Session& session);

  private:
    HandlerTable handlers_;
    bool pending_[11] = {};
    bool held_[11] = {};
    std::uint64_t stamp_[11] = {}; // the interval in which a pending key was pressed
    std::uint64_t interval_ = 0;   // grows at every service point
};

class Session final : public ServicePoints {
  public:
    Session(Console& console, HandlerTable handlers)
        : console(console), keys(std::move(handlers)) {}

    // A service point: takes in input that arrived, then starts at most one pending handler.
    // Returns whether a handler ran (and returned).
    bool servicePoint() override {
        console.pollInput();
        return keys.service(*this);
    }
    // An entry line that is a step of the program: the number is stored into the field the step
    // names, and only then comes the service point after it, so a handler started there finds
    // it stored. The field's type is the entry's kind: a single, or a 16-bit integer. What a
    // later step does with the number (keep the previous value, replace 0) is the caller's.
    template <EntryNumber Number>
    void readNumber(Number& into, std::string_view prompt, bool questionMark, bool stayOnRow) {
        into = console.readEntry<Number>(prompt, questionMark, stayOnRow);
        servicePoint();
    }

    DesignState state;
    Console& console;
    FunctionKeyDispatch keys;
};

} // namespace tsbox
