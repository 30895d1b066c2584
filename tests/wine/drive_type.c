/* Ends with the drive type Windows reports for the drive named on the
   command line (GetDriveTypeA: 3 fixed, 4 network, 5 CD-ROM, ...), so a
   test can see what kind of drive a program started from there runs on. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE hi, HINSTANCE prev, LPSTR cmd, int show)
{
    (void)hi; (void)prev; (void)show;
    return (int)GetDriveTypeA(cmd);
}
