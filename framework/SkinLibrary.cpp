/*
 * Loads the skin library at run time and passes calls on to the functions found in it. Instance
 * opens it once from the program's folder and, on success, registers the object with
 * SetSkinBitmaps. Open ends with all twelve functions or with none, and Close drops the
 * registration, the module and the pointers. The forwarding methods test their pointer first, so
 * without the library they return FALSE or null and the program runs without a skin.
 */
#include "framework/SkinLibrary.h"

#include "transport/Log.h"
#include "transport/PlatformProfile.h"

namespace {

// The function type comes from the member passed in, and nothing checks it against the library:
// parameters and calling convention of that member must be right. An ordinal arrives wrapped by
// MAKEINTRESOURCEA, a name as plain text.
template <typename Fn>
bool Resolve(HMODULE module, LPCSTR which, Fn& fn)
{
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, which)));
    return fn != nullptr;
}

} // namespace

CSkinLibrary::~CSkinLibrary()
{
    Close();
}

CSkinLibrary& CSkinLibrary::Instance()
{
    static CSkinLibrary library;
    // The initialiser of a local static runs once, even when several threads arrive together, so
    // later calls do not repeat a failed open. The library object is declared first because the
    // initialiser uses it.
    static const bool opened = [] {
        const bool ok = library.OpenBesideProgram() != FALSE;
        if (ok) SetSkinBitmaps(&library);
        return ok;
    }();
    (void)opened;
    return library;
}

BOOL CSkinLibrary::Open(const std::string& fullPath)
{
    // An earlier library goes first, so a failed Open leaves the object empty and not with the old
    // functions.
    Close();
    if (fullPath.empty()) return FALSE;
    // With this flag the libraries it depends on are searched for in its own folder in place of
    // the program's, which requires a full path.
    HMODULE module = ::LoadLibraryExA(fullPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        LogWrite("skin library: not loaded (%lu); running without a skin", ::GetLastError());
        return FALSE;
    }
    const bool complete = Resolve(module, MAKEINTRESOURCEA(2), m_unload) &&
                          Resolve(module, MAKEINTRESOURCEA(3), m_load) &&
                          Resolve(module, MAKEINTRESOURCEA(5), m_change) &&
                          Resolve(module, MAKEINTRESOURCEA(12), m_attach) &&
                          Resolve(module, MAKEINTRESOURCEA(37), m_selfPainted) &&
                          Resolve(module, MAKEINTRESOURCEA(39), m_beforeHide) &&
                          Resolve(module, "skinppGetBitmapRes", m_getBitmap) &&
                          Resolve(module, "skinppGetBitmapSize", m_getSize) &&
                          Resolve(module, "skinppCreateRgnFromFile", m_region) &&
                          Resolve(module, "skinppGetResFromID", m_object) &&
                          Resolve(module, "skinppSetBackgroundDC", m_background) &&
                          Resolve(module, "skinppSetDialogEraseBkgnd", m_dialogErase);
    // Stored before the result is tested, so that Close can free the module. Close also clears the
    // pointers already found, since the chain above stops at the first missing function.
    m_module = module;
    if (!complete) {
        LogWrite("skin library: a function is missing; running without a skin");
        Close();
        return FALSE;
    }
    return TRUE;
}

BOOL CSkinLibrary::OpenBesideProgram()
{
    const std::string dir = ProgramDirectory();
    if (dir.empty()) return FALSE;
    return Open(dir + PathSeparator() + kFileName);
}

void CSkinLibrary::Close()
{
    // Taken back before the module is freed, so that GetSkinBitmaps does not hand out an object
    // with no functions behind it. Another object's registration is left alone. Open does not
    // register again.
    if (GetSkinBitmaps() == this) SetSkinBitmaps(nullptr);
    if (m_module) ::FreeLibrary(m_module);
    m_module = nullptr;
    m_unload = nullptr;
    m_load = m_change = nullptr;
    m_attach = m_selfPainted = m_dialogErase = nullptr;
    m_beforeHide = nullptr;
    m_getBitmap = nullptr;
    m_getSize = nullptr;
    m_region = nullptr;
    m_object = nullptr;
    m_background = nullptr;
}

BOOL CSkinLibrary::LoadSkin(LPCSTR skinIni, int flag)
{
    return m_load && skinIni ? m_load(skinIni, flag) : FALSE;
}

BOOL CSkinLibrary::ChangeSkin(LPCSTR skinIni, int flag)
{
    return m_change && skinIni ? m_change(skinIni, flag) : FALSE;
}

BOOL CSkinLibrary::UnloadSkin()
{
    return m_unload ? m_unload() : FALSE;
}

BOOL CSkinLibrary::AttachMainWindow(HWND frame, int flags)
{
    return m_attach ? m_attach(frame, flags) : FALSE;
}

BOOL CSkinLibrary::SetSelfPainted(HWND window, int flags)
{
    return m_selfPainted ? m_selfPainted(window, flags) : FALSE;
}

BOOL CSkinLibrary::BeforeHide(HWND window)
{
    return m_beforeHide ? m_beforeHide(window) : FALSE;
}

HBITMAP CSkinLibrary::GetBitmapRes(LPCSTR name)
{
    return m_getBitmap && name ? m_getBitmap(name) : nullptr;
}

BOOL CSkinLibrary::GetBitmapSize(HBITMAP bitmap, int& width, int& height)
{
    // Set before the call, so a caller who ignores the result reads 0 by 0 when there is no
    // library or no bitmap.
    width = height = 0;
    return m_getSize && bitmap ? m_getSize(bitmap, &width, &height) : FALSE;
}

HRGN CSkinLibrary::CreateRgnFromBitmap(HBITMAP bitmap, COLORREF key)
{
    return m_region && bitmap ? m_region(bitmap, key) : nullptr;
}

HBITMAP CSkinLibrary::GetResFromID(int objectType, int id, int state)
{
    return m_object ? m_object(objectType, id, state) : nullptr;
}

BOOL CSkinLibrary::SetBackgroundDC(HWND window, HDC backBuffer)
{
    return m_background && backBuffer ? m_background(window, backBuffer) : FALSE;
}

BOOL CSkinLibrary::SetDialogEraseBkgnd(HWND dialog, int erase)
{
    return m_dialogErase ? m_dialogErase(dialog, erase) : FALSE;
}
