#pragma once
// A window's own picture (WM_PRINT into a memory DC) saved as a 24-bit BMP file,
// for the test hooks that HZQ_CAPTURE_DIR switches on.

#include <windows.h>

#include <string>

bool SaveWindowPicture(HWND window, const std::string& path);

// The test hook's folder: the environment variable HZQ_CAPTURE_DIR, empty when unset.
std::string CaptureFolder();

// The test hook of the game's phases, off unless HZQ_CAPTURE_DIR names a folder:
// the window's picture as "phase-NN-name.bmp" there, numbered in the order taken,
// and a log line. False when the hook is off or the picture was not saved.
bool CapturePhase(HWND window, const char* name);
