/* A measuring agent that runs inside the menu's own process, loaded there by
   agentctl.c. Some figures can only be read from inside: the count of the
   process's GDI objects (Wine's GetGuiResources is a stub, so the agent
   counts the used entries of the GDI handle table that the PEB points to),
   the private memory as the process itself sees it, the bytes its heaps
   hold in blocks in use, and the time the window
   procedure spends from a pointer move to the end of the paint that follows.

   The agent subclasses the menu's window to watch its messages, then serves
   one-line commands on the named pipe \\.\pipe\velmora-agent-<pid>, one
   reply line each:
     stats           gdi=<objects> private=<bytes> heap=<bytes> moves=<n>
                     paints=<n> move_us=<total> paint_us=<total>: the first
                     three read
                     on the menu's thread between two of its messages, the
                     counts since the agent came
     blocks          the heaps' blocks in use of 4 KB or more, as
                     HEAP:BYTES each, then small=<count>/<bytes> of the
                     others
     gditypes        the GDI objects by the type byte of their handle
                     table entries, as TYPE:COUNT each (9 is a bitmap)
     switch N x,y... posts N pointer moves to the window, cycling through the
                     client points given, each after the previous one has
                     been painted; replies with TOTAL:HANDLER for each move,
                     in microseconds from the window procedure receiving it
                     to the end of the paint after it, and to the end of the
                     move's own handling ("-1:-1" when no paint came within
                     a second).
   Between commands the agent's thread is blocked on the pipe and uses no
   time. */
#include <windows.h>
#define PSAPI_VERSION 2
#include <psapi.h>
#include <winternl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static HWND window;
static WNDPROC original;
static LARGE_INTEGER frequency;

/* Counted by the window procedure (the menu's thread); read by the agent's. */
static volatile LONG moves, paints;
static volatile LONGLONG move_ticks, paint_ticks;

/* One measured move at a time: armed by the agent's thread, then the menu's
   thread stamps the move and the end of the next paint. */
static volatile LONG armed;  /* 1 waiting for the move, 2 in it, 3 waiting for the paint */
static LARGE_INTEGER moved_at, handled_at, painted_at;
static HANDLE painted;

static int gdi_objects(void);
static SIZE_T private_bytes(void);
static SIZE_T heap_bytes(void);

/* Read on the menu's own thread, between two of its messages, so that no
   paint is half done (its buffer and device contexts would be counted). */
static UINT read_message;
static int read_gdi;
static SIZE_T read_private, read_heap;

static LONGLONG now(void)
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

static LRESULT CALLBACK watch(HWND h, UINT m, WPARAM w, LPARAM l)
{
    LONGLONG start = now(), spent;
    LRESULT r;
    /* Only a paint that begins after the move's handler has returned counts:
       it is the one that shows what the move changed. */
    int counts = m == WM_PAINT && armed == 3;
    if (m == read_message && read_message) {
        read_gdi = gdi_objects();
        read_private = private_bytes();
        read_heap = heap_bytes();
        return 0;
    }
    if (m == WM_MOUSEMOVE && armed == 1) {
        moved_at.QuadPart = start;
        armed = 2;
    }
    r = CallWindowProcA(original, h, m, w, l);
    spent = now() - start;
    if (m == WM_MOUSEMOVE) {
        InterlockedIncrement(&moves);
        move_ticks += spent;
        if (armed == 2) {
            handled_at.QuadPart = start + spent;
            armed = 3;
        }
    } else if (m == WM_PAINT) {
        InterlockedIncrement(&paints);
        paint_ticks += spent;
        if (counts) {
            painted_at.QuadPart = start + spent;
            armed = 0;
            SetEvent(painted);
        }
    }
    return r;
}

static int gdi_objects(void)
{
    const BYTE *peb = (const BYTE *)NtCurrentTeb()->ProcessEnvironmentBlock;
    const BYTE *table = *(BYTE *const *)(peb + 0x94);   /* GdiSharedHandleTable */
    int i, n = 0;
    if (!table) return -1;
    for (i = 0; i < 65536; i++) n += table[i * 24 + 14] != 0;
    return n;
}

static SIZE_T private_bytes(void)
{
    PROCESS_MEMORY_COUNTERS_EX c;
    c.cb = sizeof c;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS *)&c, sizeof c))
        return 0;
    return c.PrivateUsage;
}

/* The bytes in blocks in use in all of the process's heaps (the C library's
   included): unlike the pages the system counts, this does not move when a
   heap keeps or gives back free memory, so it shows a leak of any size. */
static SIZE_T heap_bytes(void)
{
    HANDLE heaps[64];
    DWORD n = GetProcessHeaps(64, heaps), i;
    SIZE_T total = 0;
    if (n > 64) n = 64;
    for (i = 0; i < n; i++) {
        PROCESS_HEAP_ENTRY e;
        if (!HeapLock(heaps[i])) continue;
        e.lpData = NULL;
        while (HeapWalk(heaps[i], &e))
            if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += e.cbData;
        HeapUnlock(heaps[i]);
    }
    return total;
}

/* What the heaps hold, for finding what keeps memory: each block in use of
   at least 4 KB by its size, then the count and bytes of the smaller ones. */
static void blocks(char *out, size_t size)
{
    HANDLE heaps[64];
    DWORD n = GetProcessHeaps(64, heaps), i;
    SIZE_T small = 0, small_bytes = 0;
    size_t used = 0;
    if (n > 64) n = 64;
    out[0] = 0;
    for (i = 0; i < n; i++) {
        PROCESS_HEAP_ENTRY e;
        if (!HeapLock(heaps[i])) continue;
        e.lpData = NULL;
        while (HeapWalk(heaps[i], &e)) {
            if (!(e.wFlags & PROCESS_HEAP_ENTRY_BUSY)) continue;
            if (e.cbData >= 4096 && used + 40 < size) {
                used += snprintf(out + used, size - used, "%lu:%lu ", (unsigned long)i,
                                 (unsigned long)e.cbData);
            } else {
                small++;
                small_bytes += e.cbData;
            }
        }
        HeapUnlock(heaps[i]);
    }
    snprintf(out + used, size - used, "small=%lu/%lu", (unsigned long)small,
             (unsigned long)small_bytes);
}

/* The GDI objects by the type byte of their handle table entries. */
static void gdi_types(char *out, size_t size)
{
    const BYTE *peb = (const BYTE *)NtCurrentTeb()->ProcessEnvironmentBlock;
    const BYTE *table = *(BYTE *const *)(peb + 0x94);
    int counts[256] = {0}, i;
    size_t used = 0;
    out[0] = 0;
    if (!table) return;
    for (i = 0; i < 65536; i++) counts[table[i * 24 + 14]]++;
    for (i = 1; i < 256 && used + 16 < size; i++)
        if (counts[i]) used += snprintf(out + used, size - used, "%d:%d ", i, counts[i]);
}

static long long micros(LONGLONG ticks)
{
    return ticks * 1000000 / frequency.QuadPart;
}

static void stats(char *out, size_t size)
{
    DWORD_PTR result;
    read_gdi = -1;
    read_private = 0;
    read_heap = 0;
    if (!SendMessageTimeoutA(window, read_message, 0, 0, SMTO_NORMAL, 10000, &result)) {
        snprintf(out, size, "error: the menu's thread does not answer");
        return;
    }
    snprintf(out, size, "gdi=%d private=%lu heap=%lu moves=%ld paints=%ld move_us=%lld paint_us=%lld",
             read_gdi, (unsigned long)read_private, (unsigned long)read_heap, moves, paints,
             micros(move_ticks), micros(paint_ticks));
}

static void measure_switches(char *args, char *out, size_t size)
{
    POINT points[32];
    int count = 0, n, i;
    size_t used = 0;
    char *p;
    n = strtol(args, &p, 10);
    while (count < 32 && *p) {
        long x = strtol(p, &p, 10), y;
        if (*p != ',') break;
        y = strtol(p + 1, &p, 10);
        points[count].x = x;
        points[count].y = y;
        count++;
    }
    out[0] = 0;
    if (count == 0 || n <= 0) {
        snprintf(out, size, "error: switch N x,y ...");
        return;
    }
    for (i = 0; i < n && used + 24 < size; i++) {
        POINT pt = points[i % count];
        long long us = -1, handled = -1;
        ResetEvent(painted);
        armed = 1;
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        if (WaitForSingleObject(painted, 1000) == WAIT_OBJECT_0) {
            us = micros(painted_at.QuadPart - moved_at.QuadPart);
            handled = micros(handled_at.QuadPart - moved_at.QuadPart);
        }
        armed = 0;
        used += snprintf(out + used, size - used, "%s%lld:%lld", i ? " " : "", us, handled);
        Sleep(20);   /* lets the flash timer's ticks and their paints run between moves */
    }
}

static BOOL CALLBACK find_form(HWND h, LPARAM l)
{
    DWORD pid = 0;
    char name[64];
    (void)l;
    GetWindowThreadProcessId(h, &pid);
    if (pid == GetCurrentProcessId() && GetClassNameA(h, name, sizeof name) &&
        strcmp(name, "VelmoraForm") == 0) {
        window = h;
        return FALSE;
    }
    return TRUE;
}

static DWORD WINAPI serve(void *unused)
{
    char pipe_name[64], line[512], *reply;
    const size_t reply_size = 65536;
    (void)unused;
    QueryPerformanceFrequency(&frequency);
    painted = CreateEventA(NULL, TRUE, FALSE, NULL);
    read_message = RegisterWindowMessageA("VelmoraAgentRead");
    EnumWindows(find_form, 0);
    if (!window) return 1;
    original = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)watch);
    reply = malloc(reply_size);
    snprintf(pipe_name, sizeof pipe_name, "\\\\.\\pipe\\velmora-agent-%lu", GetCurrentProcessId());
    for (;;) {
        DWORD got = 0, put;
        HANDLE pipe = CreateNamedPipeA(pipe_name, PIPE_ACCESS_DUPLEX,
                                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1,
                                       65536, 4096, 0, NULL);
        if (pipe == INVALID_HANDLE_VALUE) return 1;
        if (ConnectNamedPipe(pipe, NULL) || GetLastError() == ERROR_PIPE_CONNECTED) {
            if (ReadFile(pipe, line, sizeof line - 1, &got, NULL) && got > 0) {
                line[got] = 0;
                line[strcspn(line, "\r\n")] = 0;
                if (strcmp(line, "stats") == 0)
                    stats(reply, reply_size);
                else if (strcmp(line, "gditypes") == 0)
                    gdi_types(reply, reply_size);
                else if (strcmp(line, "blocks") == 0)
                    blocks(reply, reply_size);
                else if (strncmp(line, "switch ", 7) == 0)
                    measure_switches(line + 7, reply, reply_size);
                else
                    snprintf(reply, reply_size, "error: unknown command");
                strcat(reply, "\n");
                WriteFile(pipe, reply, (DWORD)strlen(reply), &put, NULL);
                FlushFileBuffers(pipe);
            }
            DisconnectNamedPipe(pipe);
        }
        CloseHandle(pipe);
    }
}

/* The hook through which agentctl has the menu's thread load this DLL. */
__declspec(dllexport) LRESULT CALLBACK agent_hook(int code, WPARAM w, LPARAM l)
{
    return CallNextHookEx(NULL, code, w, l);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void *reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        HMODULE pinned;
        char exe[MAX_PATH];
        /* Loaded into agentctl itself too (to find the hook): serve only in the menu. */
        GetModuleFileNameA(NULL, exe, sizeof exe);
        if (strstr(exe, "agentctl")) return TRUE;
        /* The hook's caller unloads the DLL after the call: stay. */
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                           (LPCSTR)DllMain, &pinned);
        (void)self;
        CloseHandle(CreateThread(NULL, 0, serve, NULL, 0, NULL));
    }
    return TRUE;
}
