#pragma once
#include <windows.h>

#include <string>

#include "framework/SkinCatalog.h"

class CSkinLibrary;
class COwnerDrawMenu;
class CWnd;

// The skin menu's resource: one popup whose only item is "更多皮肤...".
constexpr UINT kSkinMenuResource = 131;

// The four frame colours of a skin's "FRAMECOLOR" section, in that order.
struct SkinFrameColors {
    COLORREF leftIn;
    COLORREF leftOut;
    COLORREF rightIn;
    COLORREF rightOut;
};

// Which skin the client wears: the skins found beside the program, the chosen
// one remembered in "SKIN" "Path" of the game's settings file, loaded into the
// skin library at start-up and unloaded at exit, the skin menu, and the values
// of the chosen skin.ini. A skin is known by the full path of its skin.ini,
// which always lies in a sub-folder of the program's "skins" folder.
class CSkinSettings {
public:
    CSkinSettings() = default;
    CSkinSettings(const CSkinSettings&) = delete;
    CSkinSettings& operator=(const CSkinSettings&) = delete;

    // Frees what it holds; does not unload the skin.
    virtual ~CSkinSettings();
    // The stored skin when it is a skin of the skins folder, else "skin1"
    // (stored), else none; then the scan, and the skin library loads the skin.
    virtual void Load();
    // Unloads the skin from the library when one is in use.
    virtual void Unload();
    virtual void ScanSkins();
    // The skin in use, also written to the settings file.
    virtual void SetPath(const std::string& path);
    virtual bool HasSkin() const;
    // Letter case aside.
    virtual bool IsCurrent(const std::string& path) const;
    // The map index of the skin in use, or -1.
    virtual int IndexOf() const;
    // Shows the skin menu with its right edge at x and its top at y; the chosen
    // command (20001 + index for a skin, 20000 for more skins), 0 when dismissed.
    virtual UINT TrackSkinMenu(int x, int y, CWnd* owner);
    virtual std::string GetPath() const;
    // The skin's folder with its trailing backslash; empty without a skin.
    virtual std::string GetSkinDir() const;
    // The skin folder + a file name from "JPGResource" / "BitmapResource";
    // empty when the value is missing or names anything but a file in the folder.
    virtual std::string GetJpgPath(const char* key) const;
    virtual std::string GetBitmapPath(const char* key) const;
    // "SKIN" "Name" of that skin.ini, "方案" by default.
    virtual std::string GetSkinName(const std::string& skinIni) const;
    // "skin.ico" in that skin's folder, or null; the caller destroys it.
    virtual HICON LoadIcon(const std::string& skinIni) const;
    virtual COLORREF GetColor(const char* section, const char* key, COLORREF defaultColor) const;
    virtual int GetDlgBarLeftWidth() const;
    virtual int GetAdvertLeft() const;
    virtual int GetAdvertTop() const;
    virtual int GetButtonWidth() const;
    virtual int GetButtonHeight() const;
    virtual int GetSplitterVerWidth() const;
    virtual int GetSplitterHorHeight() const;
    virtual void GetFrameColors(SkinFrameColors& colors) const;

    // The skin the user picked, kept for the frame's skin change.
    const std::string& GetPendingPath() const { return m_pendingPath; }
    void SetPendingPath(const std::string& path) { m_pendingPath = path; }
    int GetSkinCount() const { return m_skins.Count(); }
    std::string GetSkinPathAt(int index) const { return m_skins.PathAt(index); }

    // Where the program's folder (with its trailing separator) and the game's
    // settings file are; the application sets them before Load. Without them
    // the running program's folder is used and nothing is stored.
    void SetLocations(const std::string& exeDir, const std::string& gameIniPath);
    // The skin library to call; the process's own when none is set.
    void SetLibrary(CSkinLibrary* library) { m_library = library; }
    // Fills menu with the skin menu that TrackSkinMenu shows and returns its popup.
    COwnerDrawMenu* BuildSkinMenu(COwnerDrawMenu& menu) const;

protected:
    CSkinLibrary& Library() const;
    std::string SkinsDir() const;
    int ReadInt(const char* section, const char* key, int defaultValue) const;

private:
    std::string m_path;        // the skin.ini in use; empty: no skin
    std::string m_pendingPath; // written and read by the frame's skin change
    SkinCatalog m_skins;       // index -> skin.ini, in the order found
    std::string m_exeDir;
    std::string m_gameIniPath;
    CSkinLibrary* m_library = nullptr;
};
