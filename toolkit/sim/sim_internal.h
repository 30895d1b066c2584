// Simulation back end: what its files share with one another.
#pragma once

#include <string>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/sim/sim.h"

namespace tk {

// A simulated window: where it has stood, and which control holds the
// focus in it.
struct Form::Native {
    std::vector<double> lefts;  // every left the window has taken, in order
    bool made = false;          // the window exists
    Control* focus = nullptr;
};

}  // namespace tk

namespace sim {

// Upper case, "/" as "\", no trailing separator but at a root.
std::string NormalPath(const std::string& path);
// The host file behind a path on a mapped drive, matched without case.
bool HostPath(const World& world, const std::string& path, std::string& host);
// The entry at path: in memory, else on a mapped drive (read into scratch).
World::Entry* FindEntry(World& world, const std::string& path, World::Entry& scratch);

// While one exists, OpenInput records nothing: a picture load is recorded
// once, as LoadPicture, not also as the file it reads.
class QuietOpens {
public:
    QuietOpens();
    ~QuietOpens();
    QuietOpens(const QuietOpens&) = delete;
    QuietOpens& operator=(const QuietOpens&) = delete;
};

// Stops every timer (Reset).
void StopAllTimers();
// Fires the timers due at the current time, each once.
void FireDueTimers();

}  // namespace sim
