/*
 * Owns the GDI bitmaps the card area is drawn with and hands them out by picture kind. Three
 * loaders fill the slots from the card library, the skin and the program's resources, and each
 * store goes through Replace, which frees the slot's previous bitmap. The getters lend handles
 * without giving up ownership, so a handle is good only until its slot is loaded again or the
 * object dies.
 */
#include "game/CardAreaImages.h"

#include <cstdio>

#include "controls/SkinBitmaps.h"
#include "game/CardAreaPainter.h"

CCardAreaImages::~CCardAreaImages()
{
    for (HBITMAP& b : m_faces) Replace(b, nullptr);
    for (HBITMAP& b : m_ownFaces) Replace(b, nullptr);
    for (HBITMAP* b : {&m_faceMask, &m_ownFaceMask, &m_largeBack, &m_leftBack, &m_topBack, &m_rightBack, &m_smallBack,
                       &m_sideMask, &m_smallMask, &m_exchangeMark, &m_marker, &m_levelStrip, &m_level2Strip,
                       &m_numberStrip})
        Replace(*b, nullptr);
}

// The slot takes ownership of the new bitmap and deletes the old one, so the same handle must not
// be passed in again. Null just empties the slot. GDI cannot delete a bitmap that is still
// selected into a device context.
void CCardAreaImages::Replace(HBITMAP& slot, HBITMAP bitmap)
{
    if (slot) {
        // A later bitmap may come back with the old handle.
        CardAreaPainter::ForgetReadyImages();
        DeleteObject(slot);
    }
    slot = bitmap;
}

bool CCardAreaImages::LoadLibraryImages(const std::string& hallDir)
{
    const std::string path = hallDir + "kwcardres.dll";
    HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // On failure the pictures loaded earlier stay as they were.
    if (!library) return false;
    auto load = [library](int id) { return LoadBitmapA(library, MAKEINTRESOURCEA(id)); };
    for (int face = 0; face < kFaces; ++face) Replace(m_faces[face], load(kFirstFaceId + face));
    Replace(m_faceMask, load(kFaceMaskId));
    Replace(m_largeBack, load(kLargeBackId));
    Replace(m_leftBack, load(kLeftBackId));
    Replace(m_topBack, load(kTopBackId));
    Replace(m_rightBack, load(kRightBackId));
    Replace(m_smallBack, load(kSmallBackId));
    Replace(m_sideMask, load(kSideMaskId));
    Replace(m_smallMask, load(kSmallMaskId));
    FreeLibrary(library);
    // True means only that the library opened; a bitmap it lacks leaves a null slot.
    return true;
}

void CCardAreaImages::LoadSkinFaces(ISkinBitmaps* skin)
{
    if (!skin) return;
    char name[8];
    for (int face = 0; face < kFaces; ++face) {
        // The skin names its own-hand faces by plain face index, so the longest name, "53", fits
        // easily.
        std::snprintf(name, sizeof name, "%d", face);
        Replace(m_ownFaces[face], skin->GetBitmapRes(name));
    }
    Replace(m_ownFaceMask, skin->GetBitmapRes("mask_large1"));
    Replace(m_exchangeMark, skin->GetBitmapRes("CanExchange"));
}

void CCardAreaImages::LoadSkinBitmaps(ISkinBitmaps* skin, HINSTANCE program)
{
    if (skin) {
        Replace(m_levelStrip, skin->GetBitmapRes("data"));
        Replace(m_level2Strip, skin->GetBitmapRes("data2"));
        Replace(m_numberStrip, skin->GetBitmapRes("data3"));
    }
    // The marker does not come from the skin, so it is loaded even when the skin is null.
    Replace(m_marker, LoadBitmapA(program, MAKEINTRESOURCEA(kMarkerResourceId)));
}

HBITMAP CCardAreaImages::GetImage(CardImage image, int face) const
{
    // Other pictures ignore the face, so an index out of range matters only for the two face
    // kinds.
    const bool validFace = face >= 0 && face < kFaces;
    switch (image) {
    case CardImage::Face: return validFace ? m_faces[face] : nullptr;
    case CardImage::OwnFace: return validFace ? m_ownFaces[face] : nullptr;
    case CardImage::LargeBack: return m_largeBack;
    case CardImage::LeftBack: return m_leftBack;
    case CardImage::TopBack: return m_topBack;
    case CardImage::RightBack: return m_rightBack;
    case CardImage::SmallBack: return m_smallBack;
    case CardImage::ExchangeMark: return m_exchangeMark;
    case CardImage::BuryMarker: return m_marker;
    }
    return nullptr;
}

HBITMAP CCardAreaImages::GetMask(CardImage image) const
{
    switch (image) {
    case CardImage::Face:
    case CardImage::LargeBack: return m_faceMask;
    case CardImage::OwnFace: return m_ownFaceMask;
    case CardImage::LeftBack:
    case CardImage::RightBack: return m_sideMask;
    case CardImage::TopBack:
    case CardImage::SmallBack: return m_smallMask;
    // The exchange mark and the bury marker are drawn by key colour and have no mask.
    default: return nullptr;
    }
}

HBITMAP CCardAreaImages::GetDigitStrip(DigitStrip strip) const
{
    switch (strip) {
    case DigitStrip::Level: return m_levelStrip;
    case DigitStrip::Level2: return m_level2Strip;
    case DigitStrip::Number: return m_numberStrip;
    }
    return nullptr;
}
