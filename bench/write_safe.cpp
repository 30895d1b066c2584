// Saves brisola.ini the way the editor does, again and again, and prints how
// long each save took:
//   write_safe FOLDER COUNT
// One line per save: the time in microseconds. The file's bytes are left in
// FOLDER\brisola.ini for the plain writer to repeat.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/menu_config.h"
#include "toolkit/files.h"

#include <windows.h>

namespace {

config::MenuConfig Settings() {
    config::MenuConfig c;
    c.captions = {"Install", "Read Me", "Video Tour", "Web Site", "Browse the CD"};
    c.links = {"\\setup\\setup.exe", "%readme.txt", "\\video\\tour.avi",
               "http://www.example.com/", "\\"};
    c.browseFolder = "\\directory\\directory\\";
    c.flashIt = true;
    c.exitIt = true;
    c.redIn = 255;
    c.greenIn = 255;
    c.blueIn = 0;
    c.backRed = 0;
    c.backGreen = 0;
    c.backBlue = 128;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_safe FOLDER COUNT\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "\\" + config::kFileName;
    const int count = std::atoi(argv[2]);
    const config::MenuConfig settings = Settings();
    LARGE_INTEGER freq, start, stop;
    QueryPerformanceFrequency(&freq);
    for (int i = 0; i < count; ++i) {
        QueryPerformanceCounter(&start);
        const tk::SaveResult r = tk::SaveFile(path, config::FormatMenuConfig(settings));
        QueryPerformanceCounter(&stop);
        if (!r.ok) {
            std::fprintf(stderr, "write_safe: %s\n", r.failure.c_str());
            return 1;
        }
        std::printf("%.1f\n", (stop.QuadPart - start.QuadPart) * 1e6 / freq.QuadPart);
    }
    return 0;
}
