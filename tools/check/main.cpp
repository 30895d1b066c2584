// velmora-check FOLDER: prints one line per finding about a disc folder and
// ends with 1 when any of them is an error, 0 otherwise (2: not run).
#include <cstdio>
#include <cstring>

#include "tools/check/check.h"
#include "tools/check/host_files.h"

int main(int argc, char** argv) {
    // --layout FOLDER: where the menu's folder is (first line) and the disc's
    // top folder (second line, empty when the menu's folder stands alone on
    // the disc), for the scripts that run the menu and make discs.
    if (argc == 3 && std::strcmp(argv[1], "--layout") == 0) {
        const check::Report report = check::CheckDisc(argv[2]);
        if (report.layout.menuFolder.empty()) {
            for (const check::Finding& f : report.findings)
                std::fprintf(stderr, "%s\n", check::FormatFinding(f).c_str());
            return 1;
        }
        std::printf("%s\n%s\n", report.layout.menuFolder.c_str(), report.layout.discTop.c_str());
        return 0;
    }
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fprintf(stderr,
                     "usage: velmora-check FOLDER\n"
                     "       velmora-check --layout FOLDER\n"
                     "Checks a menu's folder (the one holding brisola.exe and brisola.ini), or a\n"
                     "disc's top folder with the menu in a subfolder, before a disc is made of it.\n");
        return 2;
    }
    check::PrepareOutput();
    const check::Report report = check::CheckDisc(argv[1]);
    int errors = 0, warnings = 0;
    for (const check::Finding& f : report.findings) {
        std::printf("%s\n", check::FormatFinding(f).c_str());
        errors += f.severity == check::Severity::kError;
        warnings += f.severity == check::Severity::kWarning;
    }
    std::printf("velmora-check: %d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings,
                warnings == 1 ? "" : "s");
    return report.HasErrors() ? 1 : 0;
}
