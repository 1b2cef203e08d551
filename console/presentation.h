#pragma once
// The narrow interface between the Console and whatever presents it: the real window or the
// headless script runner. The Console draws into pages and keeps the type-ahead; a presentation
// shows the visible page, feeds keystrokes in through Console::keyDown and sounds the beep.
// Either kind may end the run by throwing EndRun (the window closed, the script ran out).

namespace tsbox {

class Console;

class Presentation {
  public:
    virtual ~Presentation() = default;

    // The program has nothing to do until a key arrives: show the visible page if it changed,
    // then block until at least one input event has been taken in.
    virtual void waitForInput(Console& console) = 0;
    // A moment between two steps of the program: take in any input that already arrived and
    // refresh the display when due. Never blocks.
    virtual void pollInput(Console& console) = 0;
    // A refused key in an entry line.
    virtual void beep() = 0;
};

} // namespace tsbox
