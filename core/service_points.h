#pragma once
// The running program as the routines below the core see it (the sweep draws a curve with it):
// a service point is passed between their steps, so a function key is serviced while a curve is
// being drawn. The core's Session is the one implementation. Like the design state, this header
// is open to every folder of the program.

namespace tsbox {

class ServicePoints {
  public:
    // Takes in input that arrived and starts at most one pending handler; whether one ran.
    virtual bool servicePoint() = 0;

  protected:
    ~ServicePoints() = default;
};

} // namespace tsbox
