#pragma once

// The Windows family code of the owner-drawn menus (see MenuGeometry.h):
// determined once per process from the system's version.
int DetectWindowsFamily();
int GetWindowsFamily();
// Windows 95 and later, NT 4 and later: the newer 3-D look elements.
bool IsWin4Family();
