/* Reads a running program's window and controls from outside, as any
 * accessibility tool could, and writes what it found to a file.
 *
 *   inspector.exe OUT CLASS         every control of the first top-level
 *                                   window of that class
 *   inspector.exe OUT CLASS focus   only the control holding the focus
 *
 * Lines (tab-separated, text escaped: \\ \t \r \n and \xHH for bytes below
 * 32): "window" caption client-left client-top client-width client-height;
 * then per control in the order EnumChildWindows gives: "control" id class
 * parent-id visible check scroll-pos left top width height text, the
 * rectangle in pixels within the control's parent. "focus" id.
 * Waits up to ten seconds for the window; exit code 2 when there is none. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static FILE *out;

static void put_text(const char *s) {
    for (; *s; ++s) {
        unsigned char c = (unsigned char)*s;
        if (c == '\\') fputs("\\\\", out);
        else if (c == '\t') fputs("\\t", out);
        else if (c == '\r') fputs("\\r", out);
        else if (c == '\n') fputs("\\n", out);
        else if (c < 32) fprintf(out, "\\x%02x", c);
        else fputc(c, out);
    }
}

static BOOL CALLBACK each(HWND h, LPARAM top) {
    char cls[64] = "", *text;
    /* GetWindowText reads only the captions of another process's windows;
     * a control's own text comes by asking the control. */
    DWORD_PTR n = 0;
    RECT r;
    HWND parent = GetParent(h);
    LONG style = GetWindowLongA(h, GWL_STYLE);
    int check = -1, pos = 0;
    GetClassNameA(h, cls, sizeof cls);
    SendMessageTimeoutA(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &n);
    text = (char *)calloc(n + 2, 1);
    if (text) SendMessageTimeoutA(h, WM_GETTEXT, n + 1, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, &n);
    GetWindowRect(h, &r);
    MapWindowPoints(NULL, parent, (POINT *)&r, 2);
    if (!lstrcmpiA(cls, "Button") && (style & 0x0F) == BS_AUTOCHECKBOX)
        check = (int)SendMessageA(h, BM_GETCHECK, 0, 0);
    if (!lstrcmpiA(cls, "ScrollBar")) pos = GetScrollPos(h, SB_CTL);
    fprintf(out, "control\t%d\t%s\t%d\t%d\t%d\t%d\t%ld\t%ld\t%ld\t%ld\t",
            GetDlgCtrlID(h), cls, parent == (HWND)top ? 0 : GetDlgCtrlID(parent),
            IsWindowVisible(h) ? 1 : 0, check, pos, r.left, r.top, r.right - r.left,
            r.bottom - r.top);
    put_text(text ? text : "");
    fputc('\n', out);
    free(text);
    return TRUE;
}

int main(int argc, char **argv) {
    HWND top = NULL;
    int i;
    if (argc < 3) return 1;
    for (i = 0; i < 200 && !(top = FindWindowA(argv[2], NULL)); ++i) Sleep(50);
    if (!top) return 2;
    out = fopen(argv[1], "wb");
    if (!out) return 3;
    if (argc > 3 && !strcmp(argv[3], "focus")) {
        GUITHREADINFO info;
        memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(top, NULL), &info);
        fprintf(out, "focus\t%d\n", info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0);
    } else {
        char caption[256] = "";
        RECT c;
        POINT o = {0, 0};
        GetWindowTextA(top, caption, sizeof caption);
        GetClientRect(top, &c);
        ClientToScreen(top, &o);
        fputs("window\t", out);
        put_text(caption);
        fprintf(out, "\t%ld\t%ld\t%ld\t%ld\n", o.x, o.y, c.right, c.bottom);
        EnumChildWindows(top, each, (LPARAM)top);
    }
    fclose(out);
    return 0;
}
