/*
 * Wraps an HIMAGELIST and forwards to the ImageList_ functions of the common controls library.
 * Both Create overloads prepare that library, then hand the new list to Attach, which decides
 * whether the object can take it. Pointer arguments for bitmaps and device contexts are checked
 * here, because they are dereferenced to reach the raw handle.
 */
#include "platform/CImageList.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/HandleSlot.h"
#include "platform/TempMaps.h"

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Attach(HIMAGELIST h) { return AttachHandle(m_hImageList, h); }
HIMAGELIST CImageList::Detach() { return DetachHandle(m_hImageList); }
BOOL CImageList::DeleteImageList() { return DestroyHandle(Detach(), ::ImageList_Destroy); }

CImageList* CImageList::FromHandle(HIMAGELIST h)
{
    return TempHandleMap<CImageList, HIMAGELIST>::Get(h, [](CImageList& l, HIMAGELIST x) { l.m_hImageList = x; });
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    CWnd::InitCommonControlsOnce();
    return Attach(::ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    CWnd::InitCommonControlsOnce();
    // The number of images follows from the bitmap's width: 64 pixels with cx 16 give 4 images.
    // Pixels in the mask colour become transparent.
    return Attach(::ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId), cx, grow, mask,
                                         IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

// The list copies the icon's image, so the caller still owns the icon and must destroy it.
int CImageList::Add(HICON icon) { return ::ImageList_AddIcon(m_hImageList, icon); }

int CImageList::Add(CBitmap* image, CBitmap* mask)
{
    if (!image) return -1;
    // A wide bitmap adds several images at once; the result is the index of the first, or -1 on
    // failure.
    return ::ImageList_Add(m_hImageList, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask)
{
    return image ? ::ImageList_AddMasked(m_hImageList, *image, mask) : -1;
}

// Index -1 appends the icon instead of replacing one.
int CImageList::Replace(int index, HICON icon) { return ::ImageList_ReplaceIcon(m_hImageList, index, icon); }
// Later images move down one index, so stored indexes above this one go stale. Index -1 removes
// all images.
BOOL CImageList::Remove(int index) { return ::ImageList_Remove(m_hImageList, index); }
int CImageList::GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }

BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const
{
    return ::ImageList_GetImageInfo(m_hImageList, index, info);
}

BOOL CImageList::GetIconSize(int& cx, int& cy) const { return ::ImageList_GetIconSize(m_hImageList, &cx, &cy); }
// Creates a new icon, which the caller must free with DestroyIcon.
HICON CImageList::ExtractIcon(int index) const { return ::ImageList_GetIcon(m_hImageList, index, ILD_NORMAL); }

BOOL CImageList::Draw(CDC* dc, int index, POINT p, UINT style) const
{
    return dc ? ::ImageList_Draw(m_hImageList, index, dc->m_hDC, p.x, p.y, style) : FALSE;
}

COLORREF CImageList::SetBkColor(COLORREF colour) { return ::ImageList_SetBkColor(m_hImageList, colour); }
COLORREF CImageList::GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }
