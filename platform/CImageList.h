#pragma once
#include <windows.h>
#include <commctrl.h>

class CBitmap;
class CDC;

// An image list; an attached or created list is destroyed with the object.
class CImageList {
public:
    HIMAGELIST m_hImageList = nullptr;

    CImageList() = default;
    virtual ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Attach(HIMAGELIST h);
    HIMAGELIST Detach();
    BOOL DeleteImageList();
    static CImageList* FromHandle(HIMAGELIST h);

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // From a bitmap resource of the program, cut into images cx wide.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);

    int Add(HICON icon);
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF mask);
    int Replace(int index, HICON icon);
    BOOL Remove(int index);
    int GetImageCount() const;
    BOOL GetImageInfo(int index, IMAGEINFO* info) const;
    BOOL GetIconSize(int& cx, int& cy) const;
    HICON ExtractIcon(int index) const;
    BOOL Draw(CDC* dc, int index, POINT p, UINT style) const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
};
