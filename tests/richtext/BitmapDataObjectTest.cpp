/*
 * Checks CBitmapDataObject, a COM data object that holds one bitmap, and InsertBitmapIntoRichText,
 * which puts a bitmap into a rich edit control. The tests work on real GDI bitmaps and ask GDI
 * afterwards whether a handle still exists, which shows who freed it. A bitmap given through
 * SetBitmap is freed with the object, while one lent through SetData without the release flag
 * stays with the caller. GetData hands out copies, so a receiver's bitmap does not depend on the
 * object's life.
 */
#include <gtest/gtest.h>

#include "controls/CBitmapDataObject.h"
#include "tests/richtext/RichTextSupport.h"

namespace {

// The screen's device context gives a colour bitmap; a fresh memory context would give a
// monochrome one. Nothing is drawn, since the tests look only at size and lifetime. The caller
// owns the result.
HBITMAP SolidBitmap(int width, int height)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// GetObjectType answers 0 for a deleted handle. Ask before creating further GDI objects, since a
// handle value that is used again would look alive.
bool IsBitmap(HBITMAP bitmap) { return ::GetObjectType(bitmap) == OBJ_BITMAP; }

SIZE SizeOf(HBITMAP bitmap)
{
    BITMAP info{};
    ::GetObjectA(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

} // namespace

TEST(BitmapDataObject, AnswersOnlyItsTwoInterfacesAndCountsReferences)
{
    // The object starts with a count of 0: the two successful queries below make 2, and AddRef
    // then answers 3. The raw pointer holds no reference, so it is valid only until the last
    // interface pointer is released.
    CBitmapDataObject* object = CBitmapDataObject::CreateInstance();
    ASSERT_NE(object, nullptr);
    IDataObject* data = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
    EXPECT_EQ(data, static_cast<IDataObject*>(object));
    IUnknown* unknown = nullptr;
    ASSERT_EQ(data->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // Starts out non-null to show that a failed query sets the pointer to null. It adds no
    // reference either, as the count below confirms.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(data->QueryInterface(IID_IStream, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(data->AddRef(), 3u);
    EXPECT_EQ(data->Release(), 2u);
    EXPECT_EQ(unknown->Release(), 1u);

    FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium{};
    EXPECT_EQ(data->GetDataHere(&format, &medium), E_NOTIMPL);
    EXPECT_EQ(data->QueryGetData(&format), E_NOTIMPL);
    EXPECT_EQ(data->GetCanonicalFormatEtc(&format, &format), E_NOTIMPL);
    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), E_NOTIMPL);
    DWORD connection = 0;
    EXPECT_EQ(data->DAdvise(&format, 0, nullptr, &connection), E_NOTIMPL);
    EXPECT_EQ(data->DUnadvise(0), E_NOTIMPL);
    IEnumSTATDATA* advises = nullptr;
    EXPECT_EQ(data->EnumDAdvise(&advises), E_NOTIMPL);
    // Without a bitmap there is nothing to copy.
    EXPECT_EQ(data->GetData(&format, &medium), E_HANDLE);
    EXPECT_EQ(data->Release(), 0u);
}

TEST(BitmapDataObject, OwnsTheBitmapItWasGivenAndHandsOutCopies)
{
    HBITMAP bitmap = SolidBitmap(14, 9);
    ASSERT_TRUE(IsBitmap(bitmap));
    CBitmapDataObject* object = CBitmapDataObject::CreateInstance();
    IDataObject* data = nullptr;
    object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
    // From here on the object owns the handle, so the test does not delete it.
    ASSERT_EQ(object->SetBitmap(bitmap), S_OK);
    EXPECT_TRUE(object->OwnsMedium());
    EXPECT_EQ(object->GetFormat().cfFormat, CF_BITMAP);
    EXPECT_EQ(object->GetFormat().tymed, static_cast<DWORD>(TYMED_GDI));
    EXPECT_EQ(object->GetFormat().lindex, -1);
    EXPECT_EQ(object->GetFormat().dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));

    // Any format asked for gives a copy of the bitmap.
    FORMATETC asked{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM copy{};
    // A DIB in global memory is asked for, but the answer is a GDI bitmap, so a caller has to look
    // at the returned tymed and not rely on its request.
    ASSERT_EQ(data->GetData(&asked, &copy), S_OK);
    EXPECT_EQ(copy.tymed, static_cast<DWORD>(TYMED_GDI));
    // With no release object in the medium, ReleaseStgMedium deletes the bitmap itself, so the
    // copy belongs to the receiver.
    EXPECT_EQ(copy.pUnkForRelease, nullptr);
    ASSERT_NE(copy.hBitmap, bitmap);
    EXPECT_EQ(SizeOf(copy.hBitmap).cx, 14);
    EXPECT_EQ(SizeOf(copy.hBitmap).cy, 9);
    ::ReleaseStgMedium(&copy);

    EXPECT_EQ(data->Release(), 0u);
    EXPECT_FALSE(IsBitmap(bitmap)); // freed with the object
}

TEST(BitmapDataObject, AMediumLentWithoutTheReleaseFlagStaysTheCallers)
{
    HBITMAP bitmap = SolidBitmap(4, 4);
    CBitmapDataObject* object = CBitmapDataObject::CreateInstance();
    IDataObject* data = nullptr;
    object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
    FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium{};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = bitmap;
    // FALSE means that the medium stays the caller's. The object is released first, then the
    // handle has to be alive still, and the test deletes it.
    ASSERT_EQ(data->SetData(&format, &medium, FALSE), S_OK);
    EXPECT_FALSE(object->OwnsMedium());
    data->Release();
    EXPECT_TRUE(IsBitmap(bitmap));
    ::DeleteObject(bitmap);
}

TEST(BitmapDataObject, APictureThatCannotBeMadeAnswersItsStatusAndInsertsNothing)
{
    LogPane pane;
    ASSERT_TRUE(pane.Create(IDD_TEST_LOG_PANE));
    IRichEditOle* ole = pane.log.GetIRichEditOle();
    ASSERT_NE(ole, nullptr);

    // A handle that is no longer a bitmap cannot be copied into the picture.
    HBITMAP gone = SolidBitmap(4, 4);
    ::DeleteObject(gone);
    // The failed copy has to leave the control as it was, so the object count is checked along
    // with the status.
    EXPECT_TRUE(FAILED(InsertBitmapIntoRichText(ole, gone)));
    EXPECT_EQ(ole->GetObjectCount(), 0);

    HBITMAP bitmap = SolidBitmap(8, 8);
    EXPECT_EQ(InsertBitmapIntoRichText(ole, bitmap), S_OK);
    EXPECT_EQ(ole->GetObjectCount(), 1);
    EXPECT_FALSE(IsBitmap(bitmap)); // the picture keeps its own copy

    EXPECT_EQ(InsertBitmapIntoRichText(nullptr, SolidBitmap(2, 2)), E_POINTER);
    // The reference obtained from the control is given back before its window is destroyed.
    ole->Release();
    pane.DestroyWindow();
}
