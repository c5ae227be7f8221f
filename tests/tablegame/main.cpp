// The tests' table game: started by the test hall with its launch line.
#include <windows.h>

#include "tests/tablegame/CTableGameApp.h"

CTableGameApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
