// The stand-in skin library. It draws nothing itself: it hands out the skin
// folder's bitmaps, makes regions, and keeps what the client hands over, so
// that the client runs as it would with a skin and tests can read the log.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Counted in bytes without the terminator; a name of exactly this length still passes.
constexpr size_t kMaxNameLength = 64;
// One cap used separately for self-painted windows, dialogs and back buffers, since entries of
// closed windows stay until unload.
constexpr size_t kMaxKeptWindows = 64;
// Bounds the pixel buffer of a region to 16777216 pixels of 4 bytes, which is 64 MB.
constexpr LONG kMaxRegionPixels = 4096 * 4096;

// Set when the process attaches. With a null handle ModuleDir would find the program's folder
// instead of the library's.
HINSTANCE g_module = nullptr;

// The state shared by the exported calls. The helpers that take a SkinState& do not lock: the
// exported side holds the mutex, which is not recursive, so a helper locking it again would hang.
struct SkinState {
    std::mutex lock;
    bool loaded = false;
    std::string ini;
    std::string dir; // with its trailing backslash
    HWND mainWindow = nullptr;
    std::vector<HWND> selfPainted;
    std::map<HWND, int> dialogs;
    std::map<HWND, HBITMAP> backBuffers; // copies kept until the next hand-over or unload
    // A null entry records a picture that could not be had, so it is not looked for again.
    std::map<std::string, HBITMAP> objects; // pictures of skinned objects, the library's own
};

SkinState& State()
{
    static SkinState state;
    return state;
}

std::string ModuleDir()
{
    char path[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(g_module, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut. The empty string returned then makes the log
    // land in the current directory.
    if (n == 0 || n >= MAX_PATH) return std::string();
    std::string dir(path, n);
    const size_t cut = dir.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : dir.substr(0, cut + 1);
}

// One line per call in qvSkin.log beside the library.
void Log(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Negative means a formatting error, and the line is dropped. A text too long for the buffer
    // gives a large positive count and is written cut to 1023 characters.
    if (n < 0) return;
    const std::string path = ModuleDir() + "qvSkin.log";
    // Opened and closed for each line, so a test can read the log while the client runs. Binary
    // mode keeps the "\r\n" as written; if the file cannot be opened the line is lost without an
    // error.
    if (FILE* file = std::fopen(path.c_str(), "ab")) {
        std::fprintf(file, "%s\r\n", line);
        std::fclose(file);
    }
}

// A bitmap or file name of the skin: a plain name, never a path.
bool IsPlainName(const char* name)
{
    if (!name || !*name) return false;
    // Looks at 65 bytes at most, enough to tell that a name is too long without reading on to its
    // end.
    const size_t length = ::strnlen(name, kMaxNameLength + 1);
    if (length > kMaxNameLength) return false;
    if (std::string(name, length).find("..") != std::string::npos) return false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // A lead byte at the very end has no partner, so it goes through the single-byte test
        // below, which it passes.
        if (c >= 0x81 && c <= 0xFE && i + 1 < length) {
            ++i; // a double-byte character's second byte is no separator
            continue;
        }
        if (c < 0x20 || c == '\\' || c == '/' || c == ':') return false;
    }
    return true;
}

void FreeObjects(SkinState& s)
{
    for (auto& entry : s.objects)
        if (entry.second) ::DeleteObject(entry.second);
    s.objects.clear();
}

// Back buffers need no null test, because only finished copies are stored. Pictures handed out by
// skinppGetResFromID become invalid here.
void FreeAll(SkinState& s)
{
    FreeObjects(s);
    for (auto& entry : s.backBuffers) ::DeleteObject(entry.second);
    s.backBuffers.clear();
    s.dialogs.clear();
    s.selfPainted.clear();
    s.mainWindow = nullptr;
    s.loaded = false;
    s.ini.clear();
    s.dir.clear();
}

// Takes the skin of that skin.ini: an existing file whose folder holds the pictures.
BOOL TakeSkin(SkinState& s, const char* ini)
{
    if (!ini || !*ini) return FALSE;
    const std::string path(ini, ::strnlen(ini, MAX_PATH));
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    const size_t cut = path.find_last_of("\\/");
    // A bare file name is refused because the pictures' folder is taken from the path.
    if (cut == std::string::npos) return FALSE;
    // Nothing changes until the checks have passed, so a refused skin leaves the current one in
    // use. The cached pictures must go, or the same keys would keep returning the old skin's.
    // Windows, dialogs and back buffers outlive a change of skin.
    FreeObjects(s);
    s.ini = path;
    s.dir = path.substr(0, cut + 1);
    s.loaded = true;
    return TRUE;
}

HBITMAP LoadSkinFile(const SkinState& s, const std::string& file)
{
    // The zero sizes keep the picture's own size, and the DIB section keeps its own colour format
    // instead of the screen's. A missing file gives null.
    return static_cast<HBITMAP>(
        ::LoadImageA(nullptr, (s.dir + file).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

// Loading and changing both take the skin whole; only the log tells them apart.
BOOL TakeSkinLogged(const char* what, const char* ini, int flag)
{
    SkinState& s = State();
    // Held through the Log call as well, so the log's order matches the order of the state
    // changes.
    std::lock_guard<std::mutex> guard(s.lock);
    const BOOL ok = TakeSkin(s, ini);
    Log("%s %s %d -> %d", what, ini ? ini : "(null)", flag, ok);
    return ok;
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    // Only the handle is stored: DllMain runs under the loader lock, where waiting or loading
    // could deadlock.
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

BOOL WINAPI QvSkinLoad(const char* ini, int flag)
{
    return TakeSkinLogged("load", ini, flag);
}

BOOL WINAPI QvSkinChange(const char* ini, int flag)
{
    return TakeSkinLogged("change", ini, flag);
}

BOOL WINAPI QvSkinUnload()
{
    SkinState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Read before FreeAll resets it. A second unload returns FALSE, but still frees back buffers,
    // which can be kept without a skin.
    const bool was = s.loaded;
    FreeAll(s);
    Log("unload -> %d", was ? 1 : 0);
    return was;
}

BOOL WINAPI QvSkinAttach(HWND window, int flags)
{
    SkinState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Attaching needs a loaded skin, while the self-painted, background and dialog calls below do
    // not. A later attach replaces the window.
    const BOOL ok = s.loaded && ::IsWindow(window);
    if (ok) s.mainWindow = window;
    Log("attach %p %d -> %d", static_cast<void*>(window), flags, ok);
    return ok;
}

BOOL WINAPI QvSkinSelfPainted(HWND window, int flags)
{
    SkinState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    const BOOL ok = ::IsWindow(window) && s.selfPainted.size() < kMaxKeptWindows;
    if (ok) s.selfPainted.push_back(window);
    Log("selfpainted %p %d -> %d", static_cast<void*>(window), flags, ok);
    return ok;
}

BOOL WINAPI QvSkinBeforeHide(HWND window)
{
    // The window's own visible style tells a test whether the call came before the hide.
    const bool shown = (::GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
    Log("beforehide %p %s", static_cast<void*>(window), shown ? "shown" : "hidden");
    // A handle that is no window also logs as "hidden", since its style reads as 0; the return
    // value tells the two apart.
    return ::IsWindow(window);
}

// A fresh bitmap of the skin per call: the caller owns it and may delete it.
HBITMAP WINAPI skinppGetBitmapRes(const char* name)
{
    SkinState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    HBITMAP bitmap = nullptr;
    // The name is tested before the string is built, because it may be null. The extension is
    // added here: "bg" loads "bg.bmp" from the skin folder.
    if (s.loaded && IsPlainName(name)) bitmap = LoadSkinFile(s, std::string(name) + ".bmp");
    // A refused name is not printed, as it may be null, very long or hold line breaks.
    Log("bitmap %s -> %s", IsPlainName(name) ? name : "(refused)", bitmap ? "ok" : "none");
    return bitmap;
}

BOOL WINAPI skinppGetBitmapSize(HBITMAP bitmap, int* width, int* height)
{
    BITMAP info{};
    // GetObjectA returns the bytes it stored, so anything but a whole BITMAP is a failure, and
    // both sizes then read 0.
    const BOOL ok = bitmap && ::GetObjectA(bitmap, sizeof info, &info) == sizeof info;
    if (width) *width = ok ? info.bmWidth : 0;
    if (height) *height = ok ? info.bmHeight : 0;
    return ok;
}

// The pixels of the bitmap that are not the key colour (0x00BBGGRR).
HRGN WINAPI skinppCreateRgnFromFile(HBITMAP bitmap, DWORD key)
{
    BITMAP info{};
    // Dividing avoids overflow in width times height. For 5000 x 4000 the quotient is 4194, so
    // 5000 is refused.
    if (!bitmap || ::GetObjectA(bitmap, sizeof info, &info) != sizeof info || info.bmWidth <= 0 ||
        info.bmHeight <= 0 || info.bmWidth > kMaxRegionPixels / info.bmHeight) {
        Log("region -> none");
        return nullptr;
    }
    const LONG w = info.bmWidth, h = info.bmHeight;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = w;
    header.bmiHeader.biHeight = -h; // top row first
    header.bmiHeader.biPlanes = 1;
    // At 32 bits a row has no padding, so pixel (x, y) is at y * w + x.
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(h), pixels.data(), &header, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (rows != h) {
        Log("region -> none");
        return nullptr;
    }
    // The key has red in its low byte and the DIB pixels have blue there, so the ends are swapped:
    // 0x000000FF becomes 0x00FF0000.
    const uint32_t keyPixel = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
    std::vector<RECT> runs;
    // Each row is cut into runs by skipping key pixels and then taking the others. With K as key,
    // the row K K A A K A gives [2, 4) and [5, 6). The mask drops the unused top byte.
    for (LONG y = 0; y < h; ++y) {
        LONG x = 0;
        while (x < w) {
            while (x < w && (pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFF) == keyPixel) ++x;
            const LONG start = x;
            while (x < w && (pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFF) != keyPixel) ++x;
            // Key pixels at the end of a row leave start equal to w, and an empty rectangle must
            // not be added.
            if (x > start) runs.push_back(RECT{start, y, x, y + 1});
        }
    }
    std::vector<char> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    region->rdh.dwSize = sizeof(RGNDATAHEADER);
    region->rdh.iType = RDH_RECTANGLES;
    region->rdh.nCount = static_cast<DWORD>(runs.size());
    region->rdh.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    region->rdh.rcBound = RECT{0, 0, w, h};
    if (!runs.empty()) std::memcpy(region->Buffer, runs.data(), runs.size() * sizeof(RECT));
    HRGN made = ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region);
    Log("region %ldx%ld key %06lx -> %zu runs", w, h, static_cast<unsigned long>(key), runs.size());
    return made;
}

// The skin's picture of a skinned object, the library's own: the caller draws
// into it and must not delete it. "[Objects]" of skin.ini names its file.
HBITMAP WINAPI skinppGetResFromID(int type, int id, int state)
{
    SkinState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.loaded) {
        Log("object %d %d %d -> none", type, id, state);
        return nullptr;
    }
    // Three ints of up to 11 characters, two underscores and the terminator need 36 bytes.
    char key[48];
    std::snprintf(key, sizeof key, "%d_%d_%d", type, id, state);
    auto found = s.objects.find(key);
    // The first request loads the picture and later ones get the same handle, so what the caller
    // has drawn into it stays until the skin is loaded again, changed or unloaded.
    if (found == s.objects.end()) {
        // Holds one character more than a valid name. A longer entry is cut to 65 characters and
        // so refused, instead of passing as a different, shorter name.
        char file[kMaxNameLength + 2] = "";
        ::GetPrivateProfileStringA("Objects", key, "", file, sizeof file, s.ini.c_str());
        HBITMAP bitmap = IsPlainName(file) ? LoadSkinFile(s, file) : nullptr;
        found = s.objects.emplace(key, bitmap).first;
    }
    Log("object %d %d %d -> %s", type, id, state, found->second ? "ok" : "none");
    return found->second;
}

// Keeps a copy of the pane's back buffer, the last one per window.
BOOL WINAPI skinppSetBackgroundDC(HWND window, HDC dc)
{
    SkinState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    HBITMAP source = dc ? static_cast<HBITMAP>(::GetCurrentObject(dc, OBJ_BITMAP)) : nullptr;
    BITMAP info{};
    if (!::IsWindow(window) || !source || ::GetObjectA(source, sizeof info, &info) != sizeof info ||
        info.bmWidth <= 0 || info.bmHeight <= 0) {
        Log("background %p -> refused", static_cast<void*>(window));
        return FALSE;
    }
    auto kept = s.backBuffers.find(window);
    // A window that already has a copy may replace it even when the table is full.
    if (kept == s.backBuffers.end() && s.backBuffers.size() >= kMaxKeptWindows) {
        Log("background %p -> refused (too many windows)", static_cast<void*>(window));
        return FALSE;
    }
    HDC copyDc = ::CreateCompatibleDC(dc);
    // Made from dc, not copyDc: a fresh memory DC holds a monochrome bitmap, and the copy would be
    // monochrome too.
    HBITMAP copy = ::CreateCompatibleBitmap(dc, info.bmWidth, info.bmHeight);
    if (!copyDc || !copy) {
        // Either one may have succeeded alone, so each is released separately.
        if (copy) ::DeleteObject(copy);
        if (copyDc) ::DeleteDC(copyDc);
        Log("background %p -> no memory", static_cast<void*>(window));
        return FALSE;
    }
    // The old object goes back in before the DC is deleted; a bitmap still selected into a DC
    // cannot be deleted later.
    HGDIOBJ old = ::SelectObject(copyDc, copy);
    ::BitBlt(copyDc, 0, 0, info.bmWidth, info.bmHeight, dc, 0, 0, SRCCOPY);
    // One pixel is enough for a test to recognise the picture; 300 x 100 is read at (150, 50).
    const COLORREF centre = ::GetPixel(copyDc, info.bmWidth / 2, info.bmHeight / 2);
    ::SelectObject(copyDc, old);
    ::DeleteDC(copyDc);
    // The former copy is dropped only once the new one is complete, so a failed call keeps it.
    if (kept != s.backBuffers.end()) {
        ::DeleteObject(kept->second);
        kept->second = copy;
    } else {
        s.backBuffers.emplace(window, copy);
    }
    Log("background %p %ldx%ld centre %06lx", static_cast<void*>(window), info.bmWidth, info.bmHeight,
        static_cast<unsigned long>(centre));
    return TRUE;
}

BOOL WINAPI skinppSetDialogEraseBkgnd(HWND dialog, int erase)
{
    SkinState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // A dialog already known can change its value when the table is full; only new ones are
    // refused.
    const BOOL ok = ::IsWindow(dialog) && (s.dialogs.count(dialog) || s.dialogs.size() < kMaxKeptWindows);
    if (ok) s.dialogs[dialog] = erase;
    Log("dialogerase %p %d -> %d", static_cast<void*>(dialog), erase, ok);
    return ok;
}

} // extern "C"
