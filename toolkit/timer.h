// Interval timers.
#pragma once

#include <functional>
#include <memory>

namespace tk {

// An interval timer. Setting a non-zero interval (re)starts it; 0 stops it.
// Ticks arrive between other events, or inside DoEvents() called by any
// handler, the timer's own tick handler included.
class Timer {
public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    void SetInterval(int ms);

    std::function<void()> Tick;

    struct Native;  // the back end's (toolkit/backend.h)

private:
    int interval_ = 0;
    std::unique_ptr<Native> native_;
};

}  // namespace tk
