#pragma once
#include <windows.h>
#include <memory>
#include <string>

#include "platform/CImageList.h"

// What an owner-drawn menu item carries (its owner-draw data word points at
// it): the text as a wide string, the item's flags, its command (or submenu
// handle) and an optional icon in an image list of its own.
class CMenuItemData {
public:
    CMenuItemData() = default;
    CMenuItemData(const CMenuItemData&) = delete;
    CMenuItemData& operator=(const CMenuItemData&) = delete;

    // From and to the ANSI code page.
    void SetText(LPCSTR text);
    std::string GetText() const;
    void SetWideText(const std::wstring& text) { m_text = text; }
    const std::wstring& GetWideText() const { return m_text; }

    bool HasIcon() const { return m_iconSource != -1; }
    bool IsSeparator() const { return (m_flags & MF_SEPARATOR) != 0; }
    bool IsPopup() const { return (m_flags & MF_POPUP) != 0; }

    std::wstring m_text;
    int m_imageIndex = -1;
    int m_iconSource = -1;
    UINT m_flags = 0;
    UINT_PTR m_command = 0; // a popup's is its submenu handle
    std::unique_ptr<CImageList> m_imageList;
    CImageList* m_trailingImages = nullptr; // not owned; nothing sets it here
    int m_spaceBeforeTrailing = 4;
    int m_spaceBetweenTrailing = 4;
};

// Conversions between the ANSI code page and wide text.
std::wstring AnsiToWide(LPCSTR text);
std::string WideToAnsi(const std::wstring& text);
