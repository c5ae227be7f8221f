#pragma once
#include <windows.h>

#include <string>

#include "controls/SkinBitmaps.h"

// The skin library "qvSkin.dll" as the client calls it: loaded by its full
// path from the program's folder, its numbered functions and named exports
// resolved once. Without the library (or with one that lacks a function)
// every call does nothing and answers FALSE or null: the client then runs
// without a skin. All calls come from the user-interface thread.
//
// Ownership: GetBitmapRes hands out a fresh bitmap per call, which the caller
// owns and deletes; GetResFromID's picture stays the library's (the caller
// draws into it and never deletes it).
class CSkinLibrary : public ISkinBitmaps {
public:
    static constexpr const char* kFileName = "qvSkin.dll";

    CSkinLibrary() = default;
    ~CSkinLibrary() override;
    CSkinLibrary(const CSkinLibrary&) = delete;
    CSkinLibrary& operator=(const CSkinLibrary&) = delete;

    // The process's library, opened beside the program at first use and
    // installed as the controls' skin source when it opened.
    static CSkinLibrary& Instance();

    // Opens the library at that full path; FALSE (and nothing open) when the
    // file is missing or lacks one of the functions.
    BOOL Open(const std::string& fullPath);
    // The program's folder + "qvSkin.dll".
    BOOL OpenBesideProgram();
    // Frees the library; the skin itself is unloaded with UnloadSkin first.
    void Close();
    bool IsOpen() const { return m_module != nullptr; }

    BOOL LoadSkin(LPCSTR skinIni, int flag);   // at start-up
    BOOL ChangeSkin(LPCSTR skinIni, int flag); // after the user picked another skin
    BOOL UnloadSkin();                         // at exit
    BOOL AttachMainWindow(HWND frame, int flags);
    // A window the program paints itself, right after it is created.
    BOOL SetSelfPainted(HWND window, int flags);
    // Just before a skinned window is hidden.
    BOOL BeforeHide(HWND window);

    HBITMAP GetBitmapRes(LPCSTR name) override;
    BOOL GetBitmapSize(HBITMAP bitmap, int& width, int& height);
    // The pixels of the bitmap that are not the key colour, for SetWindowRgn.
    HRGN CreateRgnFromBitmap(HBITMAP bitmap, COLORREF key);
    HBITMAP GetResFromID(int objectType, int id, int state);
    // A pane's back buffer after a full repaint.
    BOOL SetBackgroundDC(HWND window, HDC backBuffer);
    BOOL SetDialogEraseBkgnd(HWND dialog, int erase);

private:
    using PathFlagFn = BOOL(WINAPI*)(const char*, int);
    using VoidFn = BOOL(WINAPI*)();
    using WindowFlagFn = BOOL(WINAPI*)(HWND, int);
    using WindowFn = BOOL(WINAPI*)(HWND);
    using BitmapByNameFn = HBITMAP(WINAPI*)(const char*);
    using BitmapSizeFn = BOOL(WINAPI*)(HBITMAP, int*, int*);
    using RegionFn = HRGN(WINAPI*)(HBITMAP, DWORD);
    using ObjectFn = HBITMAP(WINAPI*)(int, int, int);
    using BackgroundFn = BOOL(WINAPI*)(HWND, HDC);

    HMODULE m_module = nullptr;
    VoidFn m_unload = nullptr;          // ordinal 2
    PathFlagFn m_load = nullptr;        // ordinal 3
    PathFlagFn m_change = nullptr;      // ordinal 5
    WindowFlagFn m_attach = nullptr;    // ordinal 12
    WindowFlagFn m_selfPainted = nullptr; // ordinal 37
    WindowFn m_beforeHide = nullptr;    // ordinal 39
    BitmapByNameFn m_getBitmap = nullptr;
    BitmapSizeFn m_getSize = nullptr;
    RegionFn m_region = nullptr;
    ObjectFn m_object = nullptr;
    BackgroundFn m_background = nullptr;
    WindowFlagFn m_dialogErase = nullptr;
};
