/*
 * Picks the skin at start-up, hands it to the skin library and answers questions about it from its
 * skin.ini. The state the rest hangs on is m_path: Load and SetPath fill it, Unload empties it,
 * and the readers of the current skin open a SkinIniFile on it at the time of the call, so a new
 * path shows in the next value read. While it is empty they give defaults or empty strings.
 * SetLocations belongs before Load, which takes the settings file and the skins folder from it.
 */
#include "framework/CSkinSettings.h"

#include <vector>

#include "controls/COwnerDrawMenu.h"
#include "framework/SkinIniFile.h"
#include "framework/SkinLibrary.h"
#include "framework/SkinMenuModel.h"
#include "platform/CWnd.h"
#include "transport/Log.h"
#include "transport/PlatformProfile.h"

CSkinSettings::~CSkinSettings() = default;

void CSkinSettings::Load()
{
    const std::string stored = m_gameIniPath.empty() ? std::string() : ReadSkinPathSetting(m_gameIniPath);
    const SkinStartChoice choice = SkinCatalog::ChooseStartSkin(stored, SkinsDir());
    // A choice marked for storing goes through SetPath and so to the settings file; otherwise the
    // file is left as it is.
    if (choice.store)
        SetPath(choice.path);
    else
        m_path = choice.path;
    ScanSkins();
    if (!m_path.empty()) Library().LoadSkin(m_path.c_str(), 1);
}

// The path is cleared in memory alone, so the stored choice remains for the next start, and a
// second call finds it empty and does nothing.
void CSkinSettings::Unload()
{
    if (m_path.empty()) return;
    Library().UnloadSkin();
    m_path.clear();
}

void CSkinSettings::ScanSkins()
{
    m_skins.Scan(SkinsDir());
}

void CSkinSettings::SetPath(const std::string& path)
{
    // Set before the write, so a skin that cannot be stored still counts for this run. The library
    // is not told here; loading the skin is a separate step.
    m_path = path;
    if (m_gameIniPath.empty() || !WriteSkinPathSetting(m_gameIniPath, path))
        LogWrite("skins: the chosen skin could not be stored in the settings file");
}

bool CSkinSettings::HasSkin() const
{
    return !m_path.empty();
}

bool CSkinSettings::IsCurrent(const std::string& path) const
{
    return !m_path.empty() && SkinCatalog::SamePath(path, m_path);
}

int CSkinSettings::IndexOf() const
{
    return m_skins.IndexOf(m_path);
}

// The returned popup is either menu itself or a submenu that belongs to it, so menu must outlive
// its use. Null means that no popup could be made.
COwnerDrawMenu* CSkinSettings::BuildSkinMenu(COwnerDrawMenu& menu) const
{
    COwnerDrawMenu* popup = nullptr;
    if (menu.LoadMenu(kSkinMenuResource)) popup = dynamic_cast<COwnerDrawMenu*>(menu.GetSubMenu(0));
    if (!popup) {
        // Without the resource the popup is made here, with the same items.
        menu.DestroyMenu();
        if (!menu.CreatePopupMenu()) return nullptr;
        popup = &menu;
    }
    // The resource's own items give way to the skins and the download item.
    while (popup->GetMenuItemCount() > 0)
        if (!popup->RemoveMenu(0, MF_BYPOSITION)) break;
    const std::vector<SkinMenuItem> items =
        BuildSkinMenuItems(m_skins, m_path, [this](const std::string& skin) { return GetSkinName(skin); });
    for (const SkinMenuItem& item : items) {
        if (item.separator)
            popup->AppendMenu(MF_SEPARATOR);
        else
            popup->AppendMenu(MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), item.id, item.text.c_str());
    }
    return popup;
}

UINT CSkinSettings::TrackSkinMenu(int x, int y, CWnd* owner)
{
    COwnerDrawMenu menu;
    COwnerDrawMenu* popup = BuildSkinMenu(menu);
    if (!popup) return 0;
    // TPM_RETURNCMD makes the call return the chosen command's id instead of sending WM_COMMAND to
    // owner, so acting on the choice is left to the caller.
    const BOOL chosen = popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTALIGN, x, y, owner);
    menu.DestroyMenu();
    return chosen > 0 ? static_cast<UINT>(chosen) : 0;
}

std::string CSkinSettings::GetPath() const
{
    return m_path;
}

std::string CSkinSettings::GetSkinDir() const
{
    return m_path.empty() ? std::string() : SkinIniFile(m_path).Directory();
}

std::string CSkinSettings::GetJpgPath(const char* key) const
{
    return m_path.empty() || !key ? std::string() : SkinIniFile(m_path).FileInFolder("JPGResource", key);
}

std::string CSkinSettings::GetBitmapPath(const char* key) const
{
    return m_path.empty() || !key ? std::string() : SkinIniFile(m_path).FileInFolder("BitmapResource", key);
}

std::string CSkinSettings::GetSkinName(const std::string& skinIni) const
{
    return SkinIniFile(skinIni).Name();
}

HICON CSkinSettings::LoadIcon(const std::string& skinIni) const
{
    const std::string dir = SkinIniFile(skinIni).Directory();
    // Without this stop the bare name "skin.ico" would be looked up relative to the current
    // directory.
    if (dir.empty()) return nullptr;
    return static_cast<HICON>(::LoadImageA(nullptr, (dir + "skin.ico").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
}

COLORREF CSkinSettings::GetColor(const char* section, const char* key, COLORREF defaultColor) const
{
    if (m_path.empty() || !section || !key) return defaultColor;
    return SkinIniFile(m_path).Color(section, key, defaultColor);
}

// Section and key are passed on unchecked, unlike in GetColor, so callers must give real strings;
// the getters below pass literals.
int CSkinSettings::ReadInt(const char* section, const char* key, int defaultValue) const
{
    return m_path.empty() ? defaultValue : SkinIniFile(m_path).Int(section, key, defaultValue);
}

int CSkinSettings::GetDlgBarLeftWidth() const
{
    return ReadInt("BitmapResource", "DlgBarBKLeftWidth", 0);
}

int CSkinSettings::GetAdvertLeft() const
{
    return ReadInt("DLGBAR", "AdvertLeft", 3);
}

int CSkinSettings::GetAdvertTop() const
{
    return ReadInt("DLGBAR", "AdvertTop", 3);
}

int CSkinSettings::GetButtonWidth() const
{
    return ReadInt("DLGBAR", "BTNWidth", 0);
}

int CSkinSettings::GetButtonHeight() const
{
    return ReadInt("DLGBAR", "BTNHeight", 0);
}

int CSkinSettings::GetSplitterVerWidth() const
{
    return ReadInt("SPLITTER", "VerWidth", 8);
}

int CSkinSettings::GetSplitterHorHeight() const
{
    return ReadInt("SPLITTER", "HorHeight", 6);
}

// The colours fall back one by one: a skin that sets just LeftIn still gets RGB(128, 128, 128) for
// LeftOut.
void CSkinSettings::GetFrameColors(SkinFrameColors& colors) const
{
    colors.leftIn = GetColor("FRAMECOLOR", "LeftIn", RGB(0, 0, 0));
    colors.leftOut = GetColor("FRAMECOLOR", "LeftOut", RGB(128, 128, 128));
    colors.rightIn = GetColor("FRAMECOLOR", "RightIn", RGB(212, 208, 200));
    colors.rightOut = GetColor("FRAMECOLOR", "RightOut", RGB(255, 255, 255));
}

void CSkinSettings::SetLocations(const std::string& exeDir, const std::string& gameIniPath)
{
    m_exeDir = exeDir;
    m_gameIniPath = gameIniPath;
}

CSkinLibrary& CSkinSettings::Library() const
{
    return m_library ? *m_library : CSkinLibrary::Instance();
}

std::string CSkinSettings::SkinsDir() const
{
    std::string dir = m_exeDir;
    if (dir.empty()) {
        dir = ProgramDirectory();
        if (dir.empty()) return std::string();
        dir += PathSeparator();
    }
    if (dir.back() != '\\' && dir.back() != '/') dir += PathSeparator();
    return dir + "skins" + PathSeparator();
}
