// velmora-check FOLDER: prints one line per finding about a disc folder and
// ends with 1 when any of them is an error, 0 otherwise (2: not run).
#include <cstdio>
#include <cstring>

#include "tools/check/check.h"
#include "tools/check/host_files.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fprintf(stderr,
                     "usage: velmora-check FOLDER\n"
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
