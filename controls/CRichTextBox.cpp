/*
 * Turns a markup text into formatted text at the end of a rich edit control. AppendMarkup reads
 * the control's default format, has ParseChatMarkup cut the text into runs and passes them in
 * order to AppendRun, which inserts the picture, then the text, records a link run in m_links and
 * formats the new range. These steps share the control's selection, so each insertion first moves
 * it to the end. LoadRichEditLibrary has to succeed before a window of the rich edit 2.0 class can
 * be created.
 */
#include "controls/CRichTextBox.h"

#include <cstring>

#include "controls/CBitmapDataObject.h"
#include "controls/CModuleHolder.h"
#include "transport/Log.h"
#include "transport/Platform.h"

// AppendRun puts a run's effect bits into dwEffects without translating them, so a bit that
// differed would switch on another effect.
static_assert(kChatBold == CFE_BOLD && kChatItalic == CFE_ITALIC && kChatUnderline == CFE_UNDERLINE &&
                  kChatLink == CFE_LINK,
              "the markup's effect bits are the control's");
static_assert(sizeof(CHARFORMATA::szFaceName) == kChatFaceBytes);

namespace {

constexpr DWORD kRunMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_LINK | CFM_CHARSET | CFM_FACE | CFM_COLOR |
                           CFM_SIZE;
constexpr DWORD kRunEffects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_LINK;
// Below this the version flags name the Windows 9x family.
constexpr uint32_t kFirstNtVersionFlag = 16;

CModuleHolder& RichEditModule()
{
    static CModuleHolder holder;
    return holder;
}

} // namespace

bool LoadRichEditLibrary()
{
    if (!AfxInitRichEdit()) return false;
    CModuleHolder& holder = RichEditModule();
    // Once the module is held, further calls skip the load and pile up no extra references.
    if (!holder.IsHeld()) holder.Hold(::LoadLibraryA("RICHED20.DLL"));
    return holder.IsHeld();
}

void CRichTextBox::SetAutoUrlDetect(BOOL enable)
{
    SetAutoURLDetect(enable);
}

void CRichTextBox::PreSubclassWindow()
{
    CRichEditCtrl::PreSubclassWindow();
    // A long session's chat would otherwise stop showing new lines.
    LimitText(kTextLimit);
}

void CRichTextBox::SetDefaultFont()
{
    // The control keeps using the old font until it has the new one.
    HGDIOBJ old = m_font.Detach();
    // A negative height asks for the character height without the internal leading: 12 pixels are
    // 9 points at 96 dpi (12 * 72 / 96).
    m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                      CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, kChatDefaultFace);
    SetFont(&m_font, TRUE);
    if (old) ::DeleteObject(old);
}

HRESULT CRichTextBox::AppendMarkup(const std::string& markup)
{
    const int linesBefore = GetLineCount();

    CHARFORMATA defaults{};
    GetDefaultCharFormat(defaults);
    ChatBoxSettings settings;
    settings.sizeLimit = m_sizeLimit;
    settings.linksEnabled = m_linksEnabled;
    settings.defaultHeight = defaults.yHeight;
    settings.defaultColour = defaults.crTextColor;
    // strnlen stops at the array's end, in case the name fills it without a NUL.
    settings.defaultFace.assign(defaults.szFaceName, ::strnlen(defaults.szFaceName, sizeof defaults.szFaceName));

    for (const ChatRun& run : ParseChatMarkup(markup, settings)) {
        const HRESULT hr = AppendRun(run, defaults);
        if (FAILED(hr)) {
            LogWrite("chat box: face picture %d could not be inserted (0x%08lx); the rest of the line is left out",
                     static_cast<int>(run.faceNumber), static_cast<unsigned long>(hr));
            return hr;
        }
    }

    const int linesAfter = GetLineCount();
    uint32_t flags = 0;
    // The 9x branch scrolls by the lines this text added, so growth from 40 to 43 lines scrolls by
    // 3. When the version query fails, the jump to the bottom is used.
    if (GetWindowsVersionFlags(flags) && flags < kFirstNtVersionFlag)
        LineScroll(linesAfter - linesBefore);
    else
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    return S_OK;
}

HRESULT CRichTextBox::AppendRun(const ChatRun& run, const CHARFORMATA& defaults)
{
    // The face picture stands before the run's text.
    if (run.hasFace) {
        const HRESULT hr = InsertFace(run.faceNumber);
        if (FAILED(hr)) return hr;
    }

    CHARFORMATA format = defaults;
    format.cbSize = sizeof(CHARFORMATA);
    // The mask names every run property, including the effects that are off, so bold or link
    // formatting of the preceding text cannot carry over into this run.
    format.dwMask = kRunMask;
    format.dwEffects = run.style.effects & kRunEffects; // automatic colour off
    format.yHeight = run.style.height;
    format.crTextColor = run.style.colour;
    format.bCharSet = kChatCharSet;
    static_assert(sizeof format.szFaceName == sizeof run.style.faceName);
    std::memcpy(format.szFaceName, run.style.faceName, sizeof format.szFaceName);
    format.szFaceName[sizeof format.szFaceName - 1] = '\0';

    // The previous run is still selected after its formatting. Without this step ReplaceSel would
    // overwrite it.
    SetSel(-1, -1);
    long start = 0, end = 0;
    GetSel(start, end);
    // The caret's place before the insertion is where the run begins. Selecting from there to the
    // end later covers just the new text and leaves earlier runs and the picture alone.
    start = end;
    ReplaceSel(run.text.c_str(), FALSE);
    m_links.Remember(run);

    SetSel(start, -1);
    SetSelectionCharFormat(format);
    HideSelection(TRUE, FALSE);
    return S_OK;
}

HRESULT CRichTextBox::InsertFace(int number)
{
    std::string name;
    if (!ChatFaceFileName(m_faceDir, number, name)) return S_OK;
    if (!PathExists(name.c_str(), false)) return S_OK;
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!bitmap) return S_OK;

    SetSel(-1, -1);
    IRichEditOle* ole = GetIRichEditOle();
    if (!ole) {
        // A control without pictures shows the text alone.
        ::DeleteObject(bitmap);
        LogWrite("chat box: the control holds no pictures; face picture %d left out", number);
        return S_OK;
    }
    const HRESULT hr = InsertBitmapIntoRichText(ole, bitmap);
    // GetIRichEditOle hands out a counted reference, so it is released whether or not the
    // insertion succeeded.
    ole->Release();
    return hr;
}

std::string CRichTextBox::LookupLink(const std::string& visibleText, int& signFlag) const
{
    return m_links.Lookup(visibleText, signFlag);
}
