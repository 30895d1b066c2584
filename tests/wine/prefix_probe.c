/* Reports what a Wine prefix offers the programs, one tab-separated line
   each, into the file named by the first argument:

     font	<face>	<glyphs>
         the face Windows gives for a request of "Marlett", the symbol font
         that draws the minimise, maximise and close buttons of title bars,
         and how many of the button symbols ('0', '1', '2', 'r') it has
     open	<kind>	<command>
         the command that opens each of the remaining arguments: a file
         extension (".txt") or a class ("Folder"), or "-" when the prefix
         knows none

   Ends with 0 once the file is written, 1 if it cannot be. */
#include <windows.h>
#include <shlwapi.h>
#include <stdio.h>
#include <string.h>

static void report_font(FILE *out)
{
    LOGFONTA lf;
    HDC dc = CreateCompatibleDC(NULL);
    HFONT font, old;
    char face[LF_FACESIZE] = "";
    WORD glyphs[4];
    int found = 0, i;

    memset(&lf, 0, sizeof lf);
    lf.lfHeight = -13;
    lf.lfCharSet = SYMBOL_CHARSET;
    strcpy(lf.lfFaceName, "Marlett");
    font = CreateFontIndirectA(&lf);
    old = (HFONT)SelectObject(dc, font);
    GetTextFaceA(dc, sizeof face, face);
    if (GetGlyphIndicesA(dc, "012r", 4, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == 4) {
        for (i = 0; i < 4; ++i)
            if (glyphs[i] != 0xFFFF) ++found;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    fprintf(out, "font\t%s\t%d\r\n", face, found);
}

static void report_open(FILE *out, const char *kind)
{
    char command[1024];
    DWORD size = sizeof command;
    if (AssocQueryStringA(0, ASSOCSTR_COMMAND, kind, "open", command, &size) != S_OK)
        strcpy(command, "-");
    fprintf(out, "open\t%s\t%s\r\n", kind, command);
}

int main(int argc, char **argv)
{
    FILE *out;
    int i;
    if (argc < 2) return 2;
    out = fopen(argv[1], "wb");
    if (!out) return 1;
    report_font(out);
    for (i = 2; i < argc; ++i) report_open(out, argv[i]);
    return fclose(out) == 0 ? 0 : 1;
}
