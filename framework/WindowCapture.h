#pragma once
// A window's own picture (WM_PRINT into a memory DC) saved as a 24-bit BMP file:
// the test hook of the waiting dialog, and nothing else, uses it.

#include <windows.h>

#include <string>

bool SaveWindowPicture(HWND window, const std::string& path);

// The test hook's folder: the environment variable HZQ_CAPTURE_DIR, empty when unset.
std::string CaptureFolder();
