/*
 * Wraps one bitmap in a COM data object and uses it to put a static picture into a rich edit
 * control. InsertBitmapIntoRichText drives the rest: it makes the object, takes its first
 * reference, hands over the bitmap and lets OLE build the picture from it. The object keeps a
 * single format and medium, both set by SetData. Its lifetime runs on the reference count, so
 * early returns need no cleanup of their own.
 */
#include "controls/CBitmapDataObject.h"

#include <new>

CBitmapDataObject* CBitmapDataObject::CreateInstance()
{
    return new (std::nothrow) CBitmapDataObject();
}

CBitmapDataObject::~CBitmapDataObject()
{
    if (m_ownsMedium) ::ReleaseStgMedium(&m_medium);
}

HRESULT CBitmapDataObject::SetBitmap(HBITMAP bitmap)
{
    FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium{};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = bitmap;
    medium.pUnkForRelease = nullptr;
    return SetData(&format, &medium, TRUE);
}

STDMETHODIMP CBitmapDataObject::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CBitmapDataObject::AddRef()
{
    return ++m_refs;
}

STDMETHODIMP_(ULONG) CBitmapDataObject::Release()
{
    // The count is copied first, because m_refs is gone once delete has run.
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP CBitmapDataObject::GetData(FORMATETC*, STGMEDIUM* medium)
{
    if (!medium) return E_POINTER;
    // The requested format is not looked at; the reader gets a bitmap of its own, and the null
    // pUnkForRelease means that ReleaseStgMedium on the reader's side deletes it.
    HANDLE copy = ::OleDuplicateData(m_medium.hBitmap, CF_BITMAP, 0);
    if (!copy) return E_HANDLE;
    medium->tymed = TYMED_GDI;
    medium->hBitmap = static_cast<HBITMAP>(copy);
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP CBitmapDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }
STDMETHODIMP CBitmapDataObject::QueryGetData(FORMATETC*) { return E_NOTIMPL; }
STDMETHODIMP CBitmapDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return E_NOTIMPL; }

STDMETHODIMP CBitmapDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium) return E_POINTER;
    // A medium held before is given up first, so that nothing leaks.
    if (m_ownsMedium) ::ReleaseStgMedium(&m_medium);
    // Only the structs are copied, so with release FALSE the handle stays the caller's and must
    // last as long as this object uses it.
    m_format = *format;
    m_medium = *medium;
    m_ownsMedium = release != FALSE;
    return S_OK;
}

STDMETHODIMP CBitmapDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC**) { return E_NOTIMPL; }
STDMETHODIMP CBitmapDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return E_NOTIMPL; }
STDMETHODIMP CBitmapDataObject::DUnadvise(DWORD) { return E_NOTIMPL; }
STDMETHODIMP CBitmapDataObject::EnumDAdvise(IEnumSTATDATA**) { return E_NOTIMPL; }

namespace {

// Releases an interface when it goes out of scope.
template <class T>
struct Held {
    T* p = nullptr;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (p) p->Release();
    }
};

} // namespace

HRESULT InsertBitmapIntoRichText(IRichEditOle* richEditOle, HBITMAP bitmap)
{
    CBitmapDataObject* source = CBitmapDataObject::CreateInstance();
    if (!source) {
        // With no object to own the bitmap, it has to be freed here.
        if (bitmap) ::DeleteObject(bitmap);
        return E_OUTOFMEMORY;
    }
    Held<IDataObject> data;
    // Raises the count from 0 to 1; from here on the Release in Held deletes the object, and the
    // bitmap with it.
    source->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data.p));
    source->SetBitmap(bitmap);
    // Tested only after SetBitmap, so that this return frees the bitmap too.
    if (!richEditOle) return E_POINTER;

    Held<IOleClientSite> site;
    HRESULT hr = richEditOle->GetClientSite(&site.p);
    if (FAILED(hr)) return hr;

    // Held objects are released in reverse order of declaration, so the storage goes before the
    // lock bytes beneath it.
    Held<ILockBytes> lockBytes;
    hr = ::CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes.p);
    if (FAILED(hr)) return hr;
    Held<IStorage> storage;
    hr = ::StgCreateDocfileOnILockBytes(lockBytes.p, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                                        &storage.p);
    if (FAILED(hr)) return hr;

    FORMATETC format = source->GetFormat();
    Held<IOleObject> object;
    hr = ::OleCreateStaticFromData(data.p, IID_IOleObject, OLERENDER_FORMAT, &format, site.p, storage.p,
                                   reinterpret_cast<void**>(&object.p));
    if (FAILED(hr)) return hr;
    if (!object.p) return E_UNEXPECTED;
    ::OleSetContainedObject(object.p, TRUE);

    CLSID classId{};
    hr = object.p->GetUserClassID(&classId);
    if (FAILED(hr)) return hr;

    REOBJECT insert{};
    insert.cbStruct = sizeof(REOBJECT);
    insert.cp = REO_CP_SELECTION;
    insert.clsid = classId;
    insert.poleobj = object.p;
    insert.pstg = storage.p;
    insert.polesite = site.p;
    insert.sizel = SIZEL{0, 0};
    insert.dvaspect = DVASPECT_CONTENT;
    insert.dwFlags = 0;
    insert.dwUser = 0;
    richEditOle->InsertObject(&insert);
    return S_OK;
}
