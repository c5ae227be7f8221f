// The client program: started by the hall with its launch line.
#include <windows.h>

#include "game/CLevelUpApp.h"

CLevelUpApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
