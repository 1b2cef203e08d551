#pragma once
// The narrow interface between the Console and whatever presents it: a front end (the window,
// the page, the headless script runner, ...). What a front end must do:
//
// 1. Start the program with runGuarded (core/program.h) on its Presentation. It makes the
//    Console, tells it to consoleOpened, runs the program, tells consoleClosed (also after a
//    fault) and returns the process's exit status; the front end never picks a status itself.
// 2. Implement waitForInput, pollInput and beep. They are called on the program's thread only,
//    in any order, between consoleOpened and consoleClosed: waitForInput when the program has
//    nothing to do until a key arrives, pollInput at every service point (very often while a
//    curve is drawn), beep for a refused key.
// 3. Show the visible page (Console::visiblePage, Console::page) whenever
//    Console::visibleVersion() has grown or the visible page changed since it was last shown (a
//    ShownPage, console/frontend/shown_page.h, keeps that account and tells the rectangle that
//    changed); at the latest in the next waitForInput, and at a display's frame rate while the
//    program is busy. The shared scaler (console/frontend/scale.h) fills the front end's pixels,
//    in the layout it names, in the screen's colours (console/frontend/colours.h).
// 4. Feed keys with Console::keyDown as the PC keyboard gives them: a character (code 1..255,
//    13 Enter, 8 Backspace, 27 Esc, 9 Tab, 3 Ctrl+C), or an extended key by its PC scan code
//    (console/keys.h). The shared keyboard rules (console/frontend/key_rules.h) decide what a
//    native key means; the front end keeps only a flat table from its key codes to theirs, and
//    carries out the commands that belong to it (full screen, saving the picture, leaving the
//    focus). Every auto-repeat of a program's key is a key down of its own.
// 5. End a run only by throwing EndRun from waitForInput or pollInput: finished (its window
//    closed, its script ran out), bySignal(n) (it took an ending signal), failed(status, why)
//    (its own input or output failed).
//
// What it may keep: the Console, from consoleOpened to consoleClosed (the page does, to feed the
// keys its browser callbacks bring), and read its pages at any time in between. What it must
// never do: block the program's thread anywhere but in waitForInput; draw into the pages, move
// the cursor or change the pages shown (only the program draws); call keyDown from another
// thread; keep the Console after consoleClosed.

namespace tsbox {

class Console;

class Presentation {
  public:
    virtual ~Presentation() = default;

    // The run's Console exists from now on, until consoleClosed.
    virtual void consoleOpened(Console&) {}
    // The run is over; the Console is about to go.
    virtual void consoleClosed() {}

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
