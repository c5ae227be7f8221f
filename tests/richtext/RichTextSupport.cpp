/*
 * Gives the rich edit tests their process-wide set-up and a set of helpers: text conversion and
 * read-back, format queries, bitmap files, scratch folders and a dialog that hosts a log control.
 * OLE and the rich edit library come up once, through a gtest environment, before the first test
 * runs. LogPane::ClickLink sends a hand-built notification to the dialog, OnNotify turns it into a
 * Click, and a test then reads clicks. The helpers that have to move the selection put the old one
 * back.
 */
#include "tests/richtext/RichTextSupport.h"

#include <ole2.h>

#include <cstring>
#include <fstream>
#include <random>

namespace {

// OLE on the test thread, as the program's start-up gives it, and the rich edit
// library before any template names its class.
class RichTextEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        ASSERT_TRUE(LoadRichEditLibrary());
    }
    void TearDown() override { ::OleUninitialize(); }
};

// The initializer runs before main, so the environment is registered by the time the tests start.
// Gtest takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new RichTextEnvironment);

} // namespace

std::wstring Wide(const std::string& text)
{
    // MultiByteToWideChar treats a length of zero as an error, so empty text must not reach it.
    if (text.empty()) return std::wstring();
    const int n = ::MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::wstring ControlText(const CRichEditCtrl& box)
{
    const long length = box.GetTextLength();
    // The extra character is room for the terminating null that EM_GETTEXTEX writes. cb counts
    // bytes, while the returned length counts characters without that null, so the final resize
    // drops it.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    get.flags = GT_RAWTEXT;
    get.codepage = 1200;
    const LRESULT n = box.SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}

CHARFORMATA FormatOf(CRichEditCtrl& box, long first, long last)
{
    CHARRANGE saved{};
    box.GetSel(saved);
    box.SetSel(first, last);
    CHARFORMATA format{};
    box.GetSelectionCharFormat(format);
    box.SetSel(saved);
    return format;
}

std::vector<uint8_t> BitmapFileBytes(int width, int height, COLORREF colour)
{
    // Bitmap rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes, and (9 + 3)
    // & ~3 gives 12.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(stride * height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<uint8_t> bytes(file.bfSize, 0);
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
    // Pixels are stored as blue, green, red. A positive height means the bottom row comes first,
    // which makes no difference with a single colour.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = bytes.data() + file.bfOffBits + y * stride + x * 3;
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    return bytes;
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

ScratchFolder::ScratchFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_path = std::filesystem::temp_directory_path() /
             ("richtext-" + std::string(info ? info->name() : "x") + "-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_path);
}

ScratchFolder::~ScratchFolder()
{
    // The overload with an error code reports a failed removal instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ScratchFolder::Prefix() const
{
    return m_path.string() + "\\";
}

BOOL LogPane::OnInitDialog()
{
    if (!log.SubclassDlgItem(IDC_TEST_LOG, this)) return FALSE;
    log.SetReadOnly(TRUE);
    log.SetSizeLimit(300);
    log.SetDefaultFont();
    log.EnableLinks(FALSE);
    log.SetEventMask(log.GetEventMask() | ENM_LINK);
    return TRUE;
}

BOOL LogPane::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lp);
    if (header->idFrom == IDC_TEST_LOG && header->code == EN_LINK) {
        const auto* link = reinterpret_cast<const ENLINK*>(lp);
        if (link->msg == WM_LBUTTONDOWN) {
            CHARRANGE saved{};
            log.GetSel(saved);
            log.SetSel(link->chrg);
            const std::string text = log.GetSelText();
            log.SetSel(saved);
            Click click;
            click.target = log.LookupLink(text, click.sign);
            // A link for which LookupLink gives no target is recorded with its visible text as the
            // target.
            if (click.target.empty()) click.target = text;
            click.first = link->chrg.cpMin;
            clicks.push_back(click);
            *result = 1;
            return TRUE;
        }
    }
    return CDialog::OnNotify(wp, lp, result);
}

LRESULT LogPane::ClickLink(long first, long last, UINT mouseMessage)
{
    ENLINK link{};
    link.nmhdr.hwndFrom = log.m_hWnd;
    link.nmhdr.idFrom = IDC_TEST_LOG;
    link.nmhdr.code = EN_LINK;
    link.msg = mouseMessage;
    link.chrg = CHARRANGE{first, last};
    // SendMessage returns only after OnNotify has run, so link may live on the stack and clicks is
    // already up to date for the caller.
    return ::SendMessageA(m_hWnd, WM_NOTIFY, IDC_TEST_LOG, reinterpret_cast<LPARAM>(&link));
}
