#pragma once
#include <windows.h>
#include <ole2.h>
#include <richole.h>

// A data object over one bitmap, the source of a static picture that a rich edit
// control holds. Whoever reads it gets a copy of the bitmap; once SetData was told
// to release the medium (SetBitmap does so), the bitmap goes with the object.
class CBitmapDataObject : public IDataObject {
public:
    // A new object with no reference yet; the first QueryInterface takes one.
    static CBitmapDataObject* CreateInstance();

    // Hands the object the bitmap (CF_BITMAP, GDI medium, content aspect); the
    // object owns it from now on.
    HRESULT SetBitmap(HBITMAP bitmap);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDataObject
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** advises) override;

    const FORMATETC& GetFormat() const { return m_format; }
    bool OwnsMedium() const { return m_ownsMedium; }

private:
    CBitmapDataObject() = default;
    virtual ~CBitmapDataObject();

    ULONG m_refs = 0;
    bool m_ownsMedium = false;
    STGMEDIUM m_medium{};
    FORMATETC m_format{};
};

// Inserts a static picture of bitmap at the control's selection. The bitmap
// belongs to the picture machinery from the call on (it is freed in any case);
// the picture keeps its own copy. A failure to make the storage or the picture
// answers its status, and nothing is inserted. The status of the insertion
// itself is not looked at, as the control answers it for its own bookkeeping.
HRESULT InsertBitmapIntoRichText(IRichEditOle* richEditOle, HBITMAP bitmap);
