// Saves brisola.ini the way the editor does, again and again, and prints how
// long each save took:
//   write_safe FOLDER COUNT
// The editor's window is made (not shown) and filled in as an author would;
// each save is its own routine: the text built from the window and saved
// through the toolkit's safe replace. One line per save: the time in
// microseconds. The file's bytes are left in FOLDER\brisola.ini for the
// plain writer to repeat.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/form1.h"

#include <windows.h>

namespace {

void FillIn(editor::Form1& form) {
    const char* captions[] = {"Install", "Read Me", "Video Tour", "Web Site", "Browse the CD"};
    const char* links[] = {"\\setup\\setup.exe", "%readme.txt", "\\video\\tour.avi",
                           "http://www.example.com/", "\\"};
    for (int n = 0; n < 5; ++n) {
        form.Text1[n]->SetText(captions[n]);
        form.Text2[n]->SetText(links[n]);
    }
    form.Check1.SetValue(1);
    form.SetColour1({255, 255, 0});
    form.SetColour2({0, 0, 128});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_safe FOLDER COUNT\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "\\" + config::kFileName;
    const int count = std::atoi(argv[2]);
    editor::Form1 form;
    FillIn(form);
    LARGE_INTEGER freq, start, stop;
    QueryPerformanceFrequency(&freq);
    for (int i = 0; i < count; ++i) {
        QueryPerformanceCounter(&start);
        const tk::SaveResult r = form.SaveSettings(path);
        QueryPerformanceCounter(&stop);
        if (!r.ok) {
            std::fprintf(stderr, "write_safe: %s\n", r.failure.c_str());
            return 1;
        }
        std::printf("%.1f\n", (stop.QuadPart - start.QuadPart) * 1e6 / freq.QuadPart);
    }
    return 0;
}
