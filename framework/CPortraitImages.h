#pragma once
// The players' portraits as two image lists (32x32 and 16x16) sharing their
// indexes, each portrait number loaded once.

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/CImageList.h"

class CPortraitImages {
public:
    static constexpr COLORREF kMaskColour = RGB(0, 128, 128);
    // The program's icon, shown for a portrait without a usable file.
    static constexpr int kDefaultIconId = 151;
    // Portrait numbers come from other players: beyond this many the icon's
    // image serves, so the lists cannot grow without end.
    static constexpr size_t kMaxPortraits = 256;

    BOOL Create();
    // The image index of portrait n, loading "<dir><n>_0.bmp" (32x32) the first
    // time; -1 only when the lists could not take even the icon.
    int LoadPortrait(int32_t portrait, const std::string& portraitDir);
    void LoadPortraits(const std::vector<int32_t>& portraits, const std::string& portraitDir);
    // -1 when not loaded.
    int GetPortraitImage(int32_t portrait) const;

    CImageList& Large() { return m_large; }
    CImageList& Small() { return m_small; }

private:
    int AddIcon();
    // The file's picture (the icon when it cannot be used) in both lists.
    int AddToBoth(const std::string& path);
    int AddFile(const std::string& path);

    CImageList m_large;
    CImageList m_small;
    std::map<int32_t, int> m_indexes;
    int m_iconIndex = -1;
};
