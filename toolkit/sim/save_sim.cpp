// Simulation back end: saving a file the way the Win32 back end does, by a
// temporary file in the same folder that then takes the target's place, with
// the failures a real disk can give. The descriptions are the ones Windows
// gives for the same errors.
#include <algorithm>
#include <string>

#include "toolkit/files.h"
#include "toolkit/sim/sim.h"
#include "toolkit/sim/sim_internal.h"

namespace tk {

namespace {

constexpr std::size_t kMaxPath = 260;
constexpr const char* kTooLong = "The filename or extension is too long";
constexpr const char* kDenied = "Access is denied";
constexpr const char* kNoPath = "The system cannot find the path specified";
constexpr const char* kProtected = "The media is write protected";
constexpr const char* kDiskFull = "There is not enough space on the disk";
constexpr const char* kInUse =
    "The process cannot access the file because it is being used by another process";

bool FolderExists(sim::World& w, const std::string& folder) {
    const std::string norm = sim::NormalPath(folder);
    if (norm.size() == 3 && norm[1] == ':') return true;  // a drive's root
    sim::World::Entry scratch;
    if (sim::World::Entry* e = sim::FindEntry(w, folder, scratch)) return e->folder;
    const std::string prefix = norm + "\\";
    for (const auto& kv : w.files) {
        if (kv.first.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

bool WriteProtected(const sim::World& w, const std::string& path) {
    const std::string norm = sim::NormalPath(path);
    for (const std::string& drive : w.writeProtected) {
        if (norm.compare(0, 2, sim::NormalPath(drive).substr(0, 2)) == 0) return true;
    }
    return false;
}

SaveResult Outcome(const std::string& path, const std::string& data, const char* failure) {
    SaveResult r;
    r.ok = failure == nullptr;
    if (failure) r.failure = failure;
    sim::Record("SaveFile", {path, data, r.failure}, {r.ok ? 1.0 : 0.0});
    return r;
}

}  // namespace

SaveResult SaveFile(const std::string& path, const std::string& data) {
    sim::World& w = sim::TheWorld();
    if (path.size() >= kMaxPath) return Outcome(path, data, kTooLong);

    sim::World::Entry scratch;
    const sim::World::Entry* target = sim::FindEntry(w, path, scratch);
    if (target && (target->folder || (target->attrs & (sim::kReadOnly | sim::kUnreadable))))
        return Outcome(path, data, kDenied);
    const unsigned targetAttrs = target ? target->attrs : 0;
    const std::size_t oldSize = target ? target->bytes.size() : 0;

    const std::size_t cut = path.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    if (!FolderExists(w, folder)) return Outcome(path, data, kNoPath);
    if (WriteProtected(w, path)) return Outcome(path, data, kProtected);
    sim::World::Entry folderScratch;
    const sim::World::Entry* folderEntry = sim::FindEntry(w, folder, folderScratch);
    if (folderEntry && (folderEntry->attrs & sim::kReadOnly)) return Outcome(path, data, kDenied);

    // The temporary file, written as far as the disk allows.
    std::string temp;
    for (int n = 0;; ++n) {
        temp = folder + "~v" + std::to_string(n) + ".tmp";
        if (!w.FileBytes(temp)) break;
    }
    if (temp.size() >= kMaxPath) return Outcome(path, data, kTooLong);
    const bool fits = w.diskFree < 0 || static_cast<long long>(data.size()) <= w.diskFree;
    w.AddFile(temp, fits ? data : data.substr(0, static_cast<std::size_t>(w.diskFree)));
    if (!fits) {
        w.Remove(temp);
        return Outcome(path, data, kDiskFull);
    }

    // The move: refused while another program holds the target.
    if (targetAttrs & sim::kLocked) {
        w.Remove(temp);
        return Outcome(path, data, kInUse);
    }
    w.Remove(temp);
    w.AddFile(path, data);
    if (w.diskFree >= 0) w.diskFree += static_cast<long long>(oldSize) - static_cast<long long>(data.size());
    return Outcome(path, data, nullptr);
}

}  // namespace tk
