/*
 * Keeps a large and a small image list in step, so that one index finds a player's picture in
 * both. LoadPortrait answers from m_indexes first; a new number goes through AddToBoth, which puts
 * the file's bitmap, or the program's icon in its place, into the large list and copies that image
 * into the small one. Create must come first: while either list has no handle, a new number gives
 * -1.
 */
#include "framework/CPortraitImages.h"

#include "framework/FrameworkPaths.h"
#include "platform/CBitmap.h"
#include "transport/Log.h"

namespace {

constexpr int kLargeSize = 32;
constexpr int kSmallSize = 16;

HICON ProgramIcon()
{
    // LR_SHARED leaves the icon with the system, so AddIcon must not destroy it, unlike the one
    // AddToBoth extracts.
    HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr),
                                               MAKEINTRESOURCEA(CPortraitImages::kDefaultIconId), IMAGE_ICON,
                                               kLargeSize, kLargeSize, LR_SHARED));
    return icon ? icon : LoadIconA(nullptr, MAKEINTRESOURCEA(32512));   // IDI_APPLICATION
}

}  // namespace

BOOL CPortraitImages::Create()
{
    return m_large.Create(kLargeSize, kLargeSize, ILC_COLOR24 | ILC_MASK, 8, 8) &&
           m_small.Create(kSmallSize, kSmallSize, ILC_COLOR24 | ILC_MASK, 8, 8);
}

int CPortraitImages::AddFile(const std::string& path)
{
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return -1;
    HBITMAP handle =
        static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!handle)
        return -1;
    CBitmap bitmap;
    bitmap.Attach(handle);
    BITMAP info = {};
    // A wider bitmap would add several images and part the two lists' indexes.
    if (!bitmap.GetBitmap(&info) || info.bmWidth != kLargeSize || info.bmHeight != kLargeSize) {
        LogWrite("portrait %s is not %dx%d", path.c_str(), kLargeSize, kLargeSize);
        return -1;
    }
    return m_large.Add(&bitmap, kMaskColour);
}

int CPortraitImages::AddIcon()
{
    HICON icon = ProgramIcon();
    return icon ? m_large.Add(icon) : -1;
}

int CPortraitImages::AddToBoth(const std::string& path)
{
    int index = path.empty() ? -1 : AddFile(path);
    if (index < 0)
        index = AddIcon();
    if (index < 0)
        return -1;
    // The small list takes the same picture, so that both keep one index.
    HICON icon = m_large.ExtractIcon(index);
    const int small = icon ? m_small.Add(icon) : -1;
    if (icon)
        DestroyIcon(icon);
    // Large index 5 with small index 4 would pair different pictures from then on, so both new
    // entries go; they are the last ones, and earlier indexes stay valid.
    if (small != index) {
        if (small >= 0)
            m_small.Remove(small);
        m_large.Remove(index);
        return -1;
    }
    return index;
}

int CPortraitImages::LoadPortrait(int32_t portrait, const std::string& portraitDir)
{
    const auto found = m_indexes.find(portrait);
    if (found != m_indexes.end())
        return found->second;
    if (!m_large.m_hImageList || !m_small.m_hImageList)
        return -1;
    // With 256 numbers in the map, a 257th gets one shared icon image, kept outside the map;
    // numbers already loaded have returned above.
    if (m_indexes.size() >= kMaxPortraits) {
        if (m_iconIndex < 0)
            m_iconIndex = AddToBoth(std::string());
        return m_iconIndex;
    }
    const int index = AddToBoth(portraitDir.empty() ? std::string() : PortraitFileOf(portraitDir, portrait));
    if (index < 0) {
        LogWrite("portrait %d: the image lists could not take it", portrait);
        return -1;
    }
    // An icon standing in for an unusable file is remembered too, so that file is not tried again;
    // a failure is not, and the next call retries.
    m_indexes[portrait] = index;
    return index;
}

void CPortraitImages::LoadPortraits(const std::vector<int32_t>& portraits, const std::string& portraitDir)
{
    for (int32_t portrait : portraits)
        LoadPortrait(portrait, portraitDir);
}

int CPortraitImages::GetPortraitImage(int32_t portrait) const
{
    const auto found = m_indexes.find(portrait);
    return found != m_indexes.end() ? found->second : -1;
}
