/* Sends one command to the measuring agent (agent.c) inside the running
   menu and prints its reply line:
     agentctl.exe AGENT_DLL COMMAND...
   The first time, it has the menu load the agent: a message hook set on the
   menu's thread makes Wine (as Windows) load the hook's DLL into that
   process when the thread next takes a message; the agent then pins itself
   and the hook is removed again. Exit code 0 with the reply on stdout, 1
   with a reason on stderr. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

static int fail(const char *what)
{
    fprintf(stderr, "agentctl: %s (error %lu)\n", what, GetLastError());
    return 1;
}

int main(int argc, char **argv)
{
    char pipe_name[64], command[512] = "", reply[65536];
    DWORD pid = 0, tid, got = 0, put, total = 0;
    HWND menu;
    HANDLE pipe = INVALID_HANDLE_VALUE;
    int i, tries;
    if (argc < 3) {
        fprintf(stderr, "usage: agentctl AGENT_DLL COMMAND...\n");
        return 2;
    }
    for (i = 2; i < argc; i++) {
        if (strlen(command) + strlen(argv[i]) + 2 >= sizeof command) return fail("command too long");
        if (i > 2) strcat(command, " ");
        strcat(command, argv[i]);
    }
    menu = FindWindowA("VelmoraForm", NULL);
    if (!menu) return fail("no menu window");
    tid = GetWindowThreadProcessId(menu, &pid);
    snprintf(pipe_name, sizeof pipe_name, "\\\\.\\pipe\\velmora-agent-%lu", pid);

    for (tries = 0; tries < 300; tries++) {
        pipe = CreateFileA(pipe_name, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
        if (pipe != INVALID_HANDLE_VALUE) break;
        if (GetLastError() == ERROR_PIPE_BUSY) {
            WaitNamedPipeA(pipe_name, 1000);
            continue;
        }
        if (tries == 0) {
            HMODULE dll = LoadLibraryA(argv[1]);
            HOOKPROC proc = dll ? (HOOKPROC)GetProcAddress(dll, "agent_hook") : NULL;
            HHOOK hook;
            if (!proc) return fail("cannot load the agent");
            hook = SetWindowsHookExA(WH_GETMESSAGE, proc, dll, tid);
            if (!hook) return fail("cannot hook the menu's thread");
            PostMessageA(menu, WM_NULL, 0, 0);
            /* Held until the pipe appears: the hook must still be set when
               the menu's thread takes the message. */
            for (i = 0; i < 500; i++) {
                if (WaitNamedPipeA(pipe_name, 0) || GetLastError() == ERROR_SEM_TIMEOUT) break;
                Sleep(10);
            }
            UnhookWindowsHookEx(hook);
        } else {
            Sleep(10);
        }
    }
    if (pipe == INVALID_HANDLE_VALUE) return fail("the agent does not answer");
    strcat(command, "\n");
    if (!WriteFile(pipe, command, (DWORD)strlen(command), &put, NULL)) return fail("write");
    while (total < sizeof reply - 1 &&
           ReadFile(pipe, reply + total, sizeof reply - 1 - total, &got, NULL) && got > 0) {
        total += got;
        if (reply[total - 1] == '\n') break;
    }
    CloseHandle(pipe);
    reply[total] = 0;
    fputs(reply, stdout);
    return total > 0 && strncmp(reply, "error", 5) != 0 ? 0 : 1;
}
