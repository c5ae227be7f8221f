#pragma once
// The card area's pictures: the card-image library's faces, backs and masks by
// id, and the skin's own-hand faces, their mask, the exchange overlay, the
// digit strips and the program's marker. A missing picture stays null and
// the cards that use it are not drawn. Windows only.

#include <windows.h>

#include <string>

#include "game/CardAreaDrawItem.h"

class ISkinBitmaps;

// What the painter draws with.
class ICardAreaImages {
public:
    virtual ~ICardAreaImages() = default;
    // The picture of an item (by face index for the faces); null when missing.
    virtual HBITMAP GetImage(CardImage image, int face) const = 0;
    // The 1-bit mask of a masked item; null when missing.
    virtual HBITMAP GetMask(CardImage image) const = 0;
    virtual HBITMAP GetDigitStrip(DigitStrip strip) const = 0;
};

class CCardAreaImages : public ICardAreaImages {
public:
    static constexpr int kFaces = 54;
    static constexpr int kFirstFaceId = 28600;
    static constexpr int kFaceMaskId = 28597;
    static constexpr int kLargeBackId = 28788;
    static constexpr int kLeftBackId = 28789;
    static constexpr int kTopBackId = 28790;
    static constexpr int kRightBackId = 28791;
    static constexpr int kSmallBackId = 28792;
    static constexpr int kSideMaskId = 28598;
    static constexpr int kSmallMaskId = 28599;
    static constexpr int kMarkerResourceId = 272;

    CCardAreaImages() = default;
    ~CCardAreaImages() override;
    CCardAreaImages(const CCardAreaImages&) = delete;
    CCardAreaImages& operator=(const CCardAreaImages&) = delete;

    // The library "kwcardres.dll" of the hall's folder (with its trailing
    // backslash), loaded as data and released again; the bitmaps stay. False
    // when the library cannot be loaded.
    bool LoadLibraryImages(const std::string& hallDir);
    // The skin's own-hand faces "0".."53", "mask_large1" and "CanExchange".
    void LoadSkinFaces(ISkinBitmaps* skin);
    // After the skin is loaded: "data", "data2", "data3", and the marker from the program's resources.
    void LoadSkinBitmaps(ISkinBitmaps* skin, HINSTANCE program);

    HBITMAP GetImage(CardImage image, int face) const override;
    HBITMAP GetMask(CardImage image) const override;
    HBITMAP GetDigitStrip(DigitStrip strip) const override;

private:
    static void Replace(HBITMAP& slot, HBITMAP bitmap);

    HBITMAP m_faces[kFaces] = {};
    HBITMAP m_ownFaces[kFaces] = {};
    HBITMAP m_faceMask = nullptr;
    HBITMAP m_ownFaceMask = nullptr;
    HBITMAP m_largeBack = nullptr;
    HBITMAP m_leftBack = nullptr;
    HBITMAP m_topBack = nullptr;
    HBITMAP m_rightBack = nullptr;
    HBITMAP m_smallBack = nullptr;
    HBITMAP m_sideMask = nullptr;
    HBITMAP m_smallMask = nullptr;
    HBITMAP m_exchangeMark = nullptr;
    HBITMAP m_marker = nullptr;
    HBITMAP m_levelStrip = nullptr;    // "data"
    HBITMAP m_level2Strip = nullptr;   // "data2"
    HBITMAP m_numberStrip = nullptr;   // "data3"
};
