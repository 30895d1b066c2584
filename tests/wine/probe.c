/* A stand-in for the menu, used to check the Wine test harness itself while
   the real program is not built. It makes the same system calls the menu
   makes, in the same order, with the same window geometry, so every harness
   feature (relay parsing, window following, clicks, message boxes, the
   recorder) can be exercised against it. It is not the menu: layout and
   drawing are crude on purpose. */
#include <windows.h>
#include <mmsystem.h>
#include <stdio.h>
#include <string.h>
#include <math.h>

#define TPP 15.0               /* twips per pixel at 96 dpi */
#define WIN_W 190
#define WIN_H 206

static char folder[MAX_PATH];  /* program folder, no trailing backslash */
static char links[5][MAX_PATH];
static char captions[5][64];
static COLORREF back = RGB(192, 192, 192);
/* Both are kept unrounded, so halving the distance on every tick loses no fractions; move_to
   rounds only the pixel value it hands to the window. */
static double left_twips, goal_twips;
/* Set by the exit bar and never cleared; it switches WM_TIMER from easing toward the goal to fixed
   steps that end the program. */
static int sliding_out;

/* Rounds to the nearest integer, a half going to the even neighbour: 2.5 gives 2, 3.5 gives 4.
   Comparing the remainder with zero also covers negative odd values, where fmod returns -1. */
static int round_even(double v)
{
    double f = floor(v), d = v - f;
    if (d > 0.5 || (d == 0.5 && fmod(f, 2.0) != 0.0)) f += 1.0;
    return (int)f;
}

static void read_ini(void)
{
    char path[MAX_PATH], line[512] = "";
    int n = 0, rgb[6] = {0, 0, 0, 192, 192, 192};
    FILE *f;
    snprintf(path, sizeof path, "%s\\brisola.ini", folder);
    f = fopen(path, "rb");
    for (n = 1; n <= 20; n++) {
        if (f && fgets(line, sizeof line, f))
            line[strcspn(line, "\r\n")] = 0;
        if (n <= 10 && n % 2) lstrcpynA(captions[(n - 1) / 2], line, 64);
        if (n <= 10 && !(n % 2)) lstrcpynA(links[(n - 1) / 2], line, MAX_PATH);
        if (n >= 15) rgb[n - 15] = atoi(line);
    }
    if (f) fclose(f);
    back = RGB(rgb[3], rgb[4], rgb[5]);
}

static void move_to(HWND h, double twips)
{
    left_twips = twips;
    /* SWP_NOSIZE makes the zero width and height ignored, but the zero y counts and holds the
       window at the top. */
    SetWindowPos(h, NULL, round_even(twips / TPP), 0, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static void click_button(HWND h, int i)
{
    char target[MAX_PATH], dir[MAX_PATH + 1], text[MAX_PATH + 64];
    INT_PTR r;
    /* A leading % marks a path relative to the program folder: with folder C:\Menu, "%docs\a.txt"
       becomes C:\Menu\docs\a.txt. */
    if (links[i][0] == '%')
        snprintf(target, sizeof target, "%s\\%s", folder, links[i] + 1);
    else
        lstrcpynA(target, links[i], MAX_PATH);
    snprintf(dir, sizeof dir, "%s\\", folder);
    r = (INT_PTR)ShellExecuteA(h, NULL, target, NULL, dir, SW_SHOWMAXIMIZED);
    /* ShellExecuteA returns more than 32 on success; of the failures, only 2, file not found,
       brings up the message. */
    if (r == 2) {
        snprintf(text, sizeof text, "Velmora cannot find the specified file:\r\n%s", target);
        MessageBoxA(h, text, "Velmora", MB_ICONHAND);
    }
}

static LRESULT CALLBACK wndproc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_TIMER: {
        double d = goal_twips - left_twips;
        if (fabs(d) < 1.0) {
            KillTimer(h, 1);
            if (sliding_out) PostQuitMessage(0);
            return 0;
        }
        /* Sliding in halves the distance each tick: -2850 twips becomes -1425, then -712.5, and
           after twelve moves it is under the 1-twip limit that stops the timer. Sliding out adds
           600 twips, or 40 pixels, so from rest the fifth step passes the goal. */
        move_to(h, sliding_out ? left_twips + 600 : left_twips + d / 2);
        /* A fixed step can overshoot, and the distance test above would then miss the goal and let
           the window run on. */
        if (sliding_out && left_twips >= goal_twips) { KillTimer(h, 1); PostQuitMessage(0); }
        return 0;
    }
    case WM_LBUTTONUP: {
        int x = (short)LOWORD(l), y = (short)HIWORD(l), i;
        if (x >= 3 && x < 12 && y >= 113 && y < 194) {   /* exit bar */
            sliding_out = 1;
            goal_twips = 1024 * TPP;
            /* The timer is gone once the slide in has finished, so it is started again; during the
               slide in, the same id replaces the running one. */
            SetTimer(h, 1, 30, NULL);
            return 0;
        }
        /* Button 1 covers y 108 to 124, and the 7 pixels below each button hit nothing. WM_PAINT
           repeats these figures, so change both together. */
        for (i = 0; i < 5; i++)
            if (x >= 16 && x < 179 && y >= 84 + 24 * i && y < 84 + 24 * i + 17)
                click_button(h, i);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT rc, bar = {3, 113, 12, 194}, inner = {4, 114, 11, 193};
        HBRUSH b = CreateSolidBrush(back);
        int i;
        GetClientRect(h, &rc);
        FillRect(dc, &rc, b);
        DeleteObject(b);
        FillRect(dc, &bar, (HBRUSH)GetStockObject(BLACK_BRUSH));
        FillRect(dc, &inner, (HBRUSH)GetStockObject(GRAY_BRUSH));
        SetBkMode(dc, TRANSPARENT);
        for (i = 0; i < 5; i++) {
            RECT r = {16, 84 + 24 * i, 179, 84 + 24 * i + 17};
            FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
            DrawTextA(dc, captions[i], -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        }
        EndPaint(h, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

int WINAPI WinMain(HINSTANCE hi, HINSTANCE prev, LPSTR cmd, int show)
{
    WNDCLASSA wc = {0};
    char path[MAX_PATH], *slash, wav[MAX_PATH + 16], caption[MAX_PATH + 40];
    HWND h;
    MSG msg;
    int i;
    (void)prev; (void)cmd; (void)show;

    CreateMutexA(NULL, FALSE, "VelmoraHarnessProbe");
    /* The last error must be read before any other call can overwrite it. The mutex handle stays
       open, so the name lasts as long as the process. */
    if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;

    GetModuleFileNameA(NULL, path, sizeof path);
    slash = strrchr(path, '\\');
    *slash = 0;
    lstrcpyA(folder, path);
    if (strlen(folder) == 2) {   /* "D:" : the program sits in a drive root */
        snprintf(caption, sizeof caption, "Current Directory Sensed as: %s\\", folder);
        MessageBoxA(NULL, "This Software is not designed to run from the Root Directory\r"
                    "Please place the program and its files in a subdirectory and try again",
                    caption, MB_ICONHAND);
        return 0;
    }
    read_ini();

    wc.lpfnWndProc = wndproc;
    wc.hInstance = hi;
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.lpszClassName = "VelmoraProbe";
    RegisterClassA(&wc);
    h = CreateWindowExA(WS_EX_TOOLWINDOW, "VelmoraProbe", "Velmora", WS_POPUP | WS_DLGFRAME,
                        0, 0, WIN_W, WIN_H, NULL, NULL, hi, NULL);

    snprintf(wav, sizeof wav, "%s\\enter.wav", folder);
    sndPlaySoundA(wav, SND_ASYNC);
    SetWindowPos(h, HWND_TOPMOST, 1024, 0, WIN_W, WIN_H, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    /* Must match the x just given to SetWindowPos, since the slide computes from this value and
       not from the window. */
    left_twips = 1024 * TPP;
    goal_twips = (1024 - WIN_W) * TPP;
    /* Ticks are delivered only by the message loop below, so the slide starts after the pictures
       are loaded. */
    SetTimer(h, 1, 30, NULL);

    for (i = 1; i <= 3; i++) {   /* the menu preloads its title pictures */
        char pic[MAX_PATH + 16];
        snprintf(pic, sizeof pic, "%s\\title%d.bmp", folder, i);
        LoadImageA(NULL, pic, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    }
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
