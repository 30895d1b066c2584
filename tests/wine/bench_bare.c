/* The benchmark's baselines: what a bare Win32 program needs for the same
   visible result as the menu, with nothing of the menu's own.
     bench_bare.exe slide     holds a named mutex, creates a window of the
                              menu's size and style, places it once just off
                              the right edge of the screen, always on top,
                              and slides it in as the menu does: a 30 ms
                              timer, each tick moving it half of what is
                              left (computed in twips, as the menu does), in
                              the same 13 ticks; then waits to be ended.
     bench_bare.exe check     the single-instance check alone: ends at once
                              when the slide's mutex exists. Built a second
                              time with MENU_IMPORTS, it also links the DLLs
                              the menu imports beyond these (shell32,
                              winmm), whose loading a start pays first.
     bench_bare.exe title N FILE...
                              with a window of the menu's size (placed
                              where it covers no other: a covered part is
                              not drawn, which would flatter either side),
                              N times in turn over FILEs: loads the file
                              (LoadImageA into a DIB section) and BitBlts it
                              where the menu's title is; prints each time in
                              microseconds on one line.
     bench_bare.exe stretch N FILE...
                              as title, but each picture is drawn with one
                              HALFTONE StretchBlt to the size of the menu's
                              title area, as a title of another size is
                              shown there.
     bench_bare.exe sound N FILE
                              (built with MENU_IMPORTS) N times the sound
                              request the menu makes when a title changes,
                              sndPlaySoundA(FILE, SND_ASYNC), timed alone.
     bench_bare.exe rest FILE (built with MENU_IMPORTS) a window of the
                              menu's size at its resting place that plays
                              FILE as the menu plays its start sound, then
                              waits to be ended. Its window class is the
                              menu's, so that the measuring agent finds it
                              and reads its memory as it reads the menu's. */
#include <windows.h>
#ifdef MENU_IMPORTS
#include <mmsystem.h>
#include <shellapi.h>
#endif
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define WIN_W 190
#define WIN_H 206
#define TPP 15.0f          /* twips per pixel */
#define TITLE_X 3          /* the title's client position */
#define TITLE_Y 4
#define TITLE_W 176        /* the title area's size */
#define TITLE_H 73

static HWND window;
static float left_twips, goal_twips;
static int ticks;

static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(h, m, w, l);
}

static const char *class_name = "VelmoraBenchBare";

static void make_window(int x, int y)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = class_name;
    RegisterClassA(&wc);
    window = CreateWindowExA(WS_EX_TOOLWINDOW, class_name, "", WS_POPUP | WS_DLGFRAME,
                             0, 0, WIN_W, WIN_H, NULL, NULL, wc.hInstance, NULL);
    SetWindowPos(window, HWND_TOPMOST, x, y, WIN_W, WIN_H, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

static int round_even(float v)
{
    float f = (float)(int)v, d = v - f;
    if (d > 0.5f || (d == 0.5f && ((int)f & 1))) f += 1.0f;
    return (int)f;
}

static void CALLBACK slide_tick(HWND h, UINT m, UINT_PTR id, DWORD t)
{
    (void)h; (void)m; (void)t;
    ticks++;
    if (left_twips > goal_twips + 1) {
        left_twips -= (left_twips - goal_twips) / 2;
        SetWindowPos(window, NULL, round_even(left_twips / TPP), 0, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        KillTimer(NULL, id);
    }
}

static void pump(void)
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

static int title(int n, char **files, int count, int stretch)
{
    LARGE_INTEGER f, t0, t1;
    int i;
    QueryPerformanceFrequency(&f);
    make_window(400, 300);
    for (i = 0; i < 10; i++) { pump(); Sleep(20); }
    for (i = 0; i < n; i++) {
        HBITMAP b;
        BITMAP info;
        HDC dc, mem;
        HGDIOBJ old;
        QueryPerformanceCounter(&t0);
        b = (HBITMAP)LoadImageA(NULL, files[i % count], IMAGE_BITMAP, 0, 0,
                                LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        if (!b) {
            fprintf(stderr, "cannot load %s\n", files[i % count]);
            return 1;
        }
        GetObjectA(b, sizeof info, &info);
        dc = GetDC(window);
        mem = CreateCompatibleDC(dc);
        old = SelectObject(mem, b);
        if (stretch) {
            SetStretchBltMode(dc, HALFTONE);
            SetBrushOrgEx(dc, 0, 0, NULL);
            StretchBlt(dc, TITLE_X, TITLE_Y, TITLE_W, TITLE_H, mem, 0, 0, info.bmWidth,
                       info.bmHeight, SRCCOPY);
        } else {
            BitBlt(dc, TITLE_X, TITLE_Y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
        }
        SelectObject(mem, old);
        DeleteDC(mem);
        ReleaseDC(window, dc);
        DeleteObject(b);
        QueryPerformanceCounter(&t1);
        printf("%s%lld", i ? " " : "", (t1.QuadPart - t0.QuadPart) * 1000000 / f.QuadPart);
        pump();
        Sleep(20);   /* the same pace as the menu's measured moves */
    }
    printf("\n");
    return 0;
}

int main(int argc, char **argv)
{
    HANDLE mutex;
    MSG msg;
    if (argc >= 4 && strcmp(argv[1], "title") == 0)
        return title(atoi(argv[2]), argv + 3, argc - 3, 0);
    if (argc >= 4 && strcmp(argv[1], "stretch") == 0)
        return title(atoi(argv[2]), argv + 3, argc - 3, 1);
#ifdef MENU_IMPORTS
    if (argc == 4 && strcmp(argv[1], "sound") == 0) {
        LARGE_INTEGER f, t0, t1;
        int i, n = atoi(argv[2]);
        QueryPerformanceFrequency(&f);
        for (i = 0; i < n; i++) {
            QueryPerformanceCounter(&t0);
            sndPlaySoundA(argv[3], SND_ASYNC);
            QueryPerformanceCounter(&t1);
            printf("%s%lld", i ? " " : "", (t1.QuadPart - t0.QuadPart) * 1000000 / f.QuadPart);
            Sleep(20);
        }
        printf("\n");
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "rest") == 0) {
        class_name = "VelmoraForm";
        make_window(GetSystemMetrics(SM_CXSCREEN) - WIN_W, 0);
        sndPlaySoundA(argv[2], SND_ASYNC);
        while (GetMessageA(&msg, NULL, 0, 0) > 0) DispatchMessageA(&msg);
        return 0;
    }
    if (argc > 99) {   /* never: only makes the program import them */
        sndPlaySoundA(argv[1], SND_ASYNC);
        ShellExecuteA(NULL, NULL, argv[1], NULL, NULL, SW_SHOW);
    }
#endif
    mutex = CreateMutexA(NULL, FALSE, "VelmoraBenchBare.Instance");
    if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    if (argc >= 2 && strcmp(argv[1], "check") == 0) return 0;
    make_window(GetSystemMetrics(SM_CXSCREEN), 0);
    left_twips = GetSystemMetrics(SM_CXSCREEN) * TPP;
    goal_twips = left_twips - WIN_W * TPP;
    SetTimer(NULL, 0, 30, slide_tick);
    while (GetMessageA(&msg, NULL, 0, 0) > 0) DispatchMessageA(&msg);
    CloseHandle(mutex);
    return 0;
}
