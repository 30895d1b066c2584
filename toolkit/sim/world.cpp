// Simulation back end: the world's file system and call record.
// Host folders mapped to drives are searched without letter case, as
// Windows would; everything else lives in memory.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "toolkit/sim/sim.h"
#include "toolkit/sim/sim_internal.h"

namespace sim {

// The methods here store and look up files under this key, so spellings that differ in case or
// separators meet in one entry: "d:/menu//x/" becomes "D:\MENU\X". Trailing separators go only
// while more than three characters remain, which keeps "D:\" whole.
std::string NormalPath(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        // Where char is signed, bytes from 0x80 up would be negative, which toupper does not
        // accept; hence the cast, here and in SameName.
        char u = (c == '/') ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Collapse runs of separators after the first two characters, so
        // "D:\menu\\x" and "D:\menu\x" name one file (a leading "\\" stays).
        if (u == '\\' && out.size() > 1 && out.back() == '\\') continue;
        out.push_back(u);
    }
    while (out.size() > 3 && out.back() == '\\') out.pop_back();
    return out;
}

namespace {

std::string BaseName(const std::string& path) {
    std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

// Sets host only on success. With "D:" mapped to "/srv/d", "d:\Menu\A.txt" can give
// "/srv/d/menu/a.TXT", in the spelling found on disk. An unmapped drive or a component that
// matches nothing gives false.
bool HostPath(const World& world, const std::string& path, std::string& host) {
    std::string norm = NormalPath(path);
    if (norm.size() < 2 || norm[1] != ':') return false;
    auto it = world.driveMap.find(norm.substr(0, 2));
    if (it == world.driveMap.end()) return false;
    std::string current = it->second;
    // Walk the components, matching each one without letter case.
    std::string rest = path.size() > 2 ? path.substr(2) : "";
    std::replace(rest.begin(), rest.end(), '/', '\\');
    std::stringstream parts(rest);
    std::string part;
    while (std::getline(parts, part, '\\')) {
        // The separator after the colon and doubled ones yield empty parts.
        if (part.empty()) continue;
        DIR* dir = opendir(current.c_str());
        if (!dir) return false;
        std::string found;
        // The first match wins, so host names that differ only in case are decided by directory
        // order.
        while (dirent* e = readdir(dir)) {
            if (SameName(e->d_name, part)) {
                found = e->d_name;
                break;
            }
        }
        closedir(dir);
        if (found.empty()) return false;
        current += "/" + found;
    }
    host = current;
    return true;
}

// An in-memory entry hides a host file at the same path and is returned in place, so changes to it
// last. A host file is read afresh on each call; that result lives only as long as the caller's
// scratch, and changes to it are not written back here.
World::Entry* FindEntry(World& world, const std::string& path, World::Entry& scratch) {
    auto it = world.files.find(NormalPath(path));
    if (it != world.files.end()) return &it->second;
    std::string host;
    if (!HostPath(world, path, host)) return nullptr;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return nullptr;
    // Clears what an earlier lookup left, since a folder or an unreadable file sets no bytes.
    scratch = World::Entry();
    scratch.folder = S_ISDIR(st.st_mode);
    scratch.name = BaseName(host);
    if (!scratch.folder) {
        std::ifstream in(host, std::ios::binary);
        if (!in) {
            scratch.attrs = kUnreadable;
        } else {
            std::ostringstream bytes;
            bytes << in.rdbuf();
            scratch.bytes = bytes.str();
        }
    }
    return &scratch;
}

// Replaces an entry already at that path. The key is in upper case, but name keeps the spelling
// given, which FilesIn reports.
void World::AddFile(const std::string& path, std::string bytes, unsigned attrs) {
    Entry e;
    e.attrs = attrs;
    e.name = BaseName(path);
    e.bytes = std::move(bytes);
    files[NormalPath(path)] = std::move(e);
}

void World::AddFolder(const std::string& path, unsigned attrs) {
    Entry e;
    e.folder = true;
    e.attrs = attrs;
    e.name = BaseName(path);
    files[NormalPath(path)] = std::move(e);
}

void World::Remove(const std::string& path) { files.erase(NormalPath(path)); }

void World::MapDrive(const std::string& drive, const std::string& hostFolder) {
    // "d:", "D:" and "d:\" all give the key "D:", the form HostPath looks up.
    driveMap[NormalPath(drive).substr(0, 2)] = hostFolder;
}

// Looks in memory only, not on mapped drives. A folder or an absent path gives nullptr, an empty
// file a pointer to an empty string.
const std::string* World::FileBytes(const std::string& path) const {
    auto it = files.find(NormalPath(path));
    if (it == files.end() || it->second.folder) return nullptr;
    return &it->second.bytes;
}

std::vector<std::string> World::FilesIn(const std::string& folder) const {
    std::string prefix = NormalPath(folder);
    // Without the closing separator "D:\MENU" would also match "D:\MENU2"; a root already has it.
    if (prefix.back() != '\\') prefix += '\\';
    std::vector<std::string> out;
    for (const auto& kv : files) {
        // Direct children only: "D:\MENU\A.TXT" passes, "D:\MENU\SUB\B.TXT" has a further
        // separator. Folders held in memory are listed too.
        if (kv.first.size() > prefix.size() && kv.first.compare(0, prefix.size(), prefix) == 0 &&
            kv.first.find('\\', prefix.size()) == std::string::npos)
            out.push_back(kv.second.name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Call> World::CallsNamed(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.name == name) out.push_back(c);
    }
    return out;
}

int World::Count(const std::string& name) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const Call& c) { return c.name == name; }));
}

// Stamps the call with the world's current time and appends it, so calls stays in recording order.
void Record(const std::string& name, std::vector<std::string> text, std::vector<double> num) {
    World& w = TheWorld();
    Call c;
    c.name = name;
    c.text = std::move(text);
    c.num = std::move(num);
    c.time = w.now;
    w.calls.push_back(std::move(c));
}

}  // namespace sim
