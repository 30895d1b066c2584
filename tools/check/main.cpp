// velmora-check FOLDER: prints one line per finding about a disc folder and
// ends with 1 when any of them is an error, 0 otherwise (2: not run).
#include <cstdio>
#include <cstring>

#include "tools/check/check.h"
#include "tools/check/host_files.h"
#include "tools/check/start_page.h"

namespace {

int StartPageUsage() {
    std::fprintf(stderr, "usage: velmora-check --start-page FOLDER OUT.html [--codepage CP] [--title TEXT]\n");
    return 2;
}

}  // namespace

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
    // --start-page FOLDER OUT [--codepage CP] [--title TEXT]: writes the
    // disc's start page for visitors without Windows.
    if (argc >= 4 && std::strcmp(argv[1], "--start-page") == 0) {
        int codePage = 1252;
        std::string title;
        for (int i = 4; i < argc; i += 2) {
            if (i + 1 >= argc) return StartPageUsage();
            if (std::strcmp(argv[i], "--codepage") == 0) {
                codePage = check::ParseCodePage(argv[i + 1]);
                if (codePage == 0) {
                    std::fprintf(stderr, "velmora-check: %s names no code page (such as 1252 or utf-8)\n",
                                 argv[i + 1]);
                    return 2;
                }
            } else if (std::strcmp(argv[i], "--title") == 0) {
                title = argv[i + 1];
            } else {
                return StartPageUsage();
            }
        }
        std::string errors;
        const int status = check::WriteStartPage(argv[2], argv[3], codePage, title, errors);
        std::fputs(errors.c_str(), stderr);
        return status;
    }
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fprintf(stderr,
                     "usage: velmora-check FOLDER\n"
                     "       velmora-check --layout FOLDER\n"
                     "       velmora-check --start-page FOLDER OUT.html [--codepage CP] [--title TEXT]\n"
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
