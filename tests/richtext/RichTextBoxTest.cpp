/*
 * Appends markup such as <c=255> to the log box of a real dialog and asks the control itself for
 * the resulting text, character formats, picture objects and link clicks. SetUp creates the
 * dialog, and the tests reach its box through one reference. Positions count characters as the
 * control holds them, with a line end as one mark, so Shown and Length convert the expected text
 * before a range is compared. The format table clears the box before each case, while several
 * other tests build on their earlier appends and depend on that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CRichTextBox.h"
#include "tests/richtext/RichTextSupport.h"

namespace {

// What an expected run is compared on. When a range is queried, the control leaves a mask bit set
// only if that attribute is the same throughout, so a missing bit reveals a mixed range.
constexpr DWORD kRunMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_LINK | CFM_CHARSET | CFM_FACE | CFM_COLOR |
                           CFM_SIZE;
constexpr DWORD kRunEffects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_LINK;

// The box's own default format in the table below: unlike the tag defaults, and
// with effects that an untagged run must not take over.
constexpr LONG kBoxHeight = 240;
// Differs from the tag default of 0, so a run shows which of the two defaults it took.
constexpr COLORREF kBoxColour = RGB(10, 20, 30);
const char* const kBoxFace = "楷体_GB2312";

// The initial values are the tag defaults: 180 twips, which is 9 points at 20 twips each, black,
// and no effects.
struct MarkupRun {
    std::string text;
    LONG height = 180;
    COLORREF colour = 0;
    std::string face = "宋体";
    DWORD effects = 0;
};

MarkupRun Tagged(std::string text, LONG height = 180, COLORREF colour = 0, DWORD effects = 0, std::string face = "宋体")
{
    return MarkupRun{std::move(text), height, colour, std::move(face), effects};
}

// Text that no complete tag precedes takes height, colour and face from the box but no effects,
// although SetBoxDefaults turns three of them on.
MarkupRun Untagged(std::string text)
{
    return MarkupRun{std::move(text), kBoxHeight, kBoxColour, kBoxFace, 0};
}

// sizeLimit caps the s= value of a tag, and links decides whether the letter l in e= makes a link.
struct Case {
    const char* name;
    std::string markup;
    int sizeLimit;
    bool links;
    std::vector<MarkupRun> runs;
};

// What the control shows for appended text: a line end is one paragraph mark.
std::wstring Shown(const std::vector<MarkupRun>& runs)
{
    // Runs are joined before line ends are folded, so a pair split between two runs would still
    // count as one mark.
    std::wstring all;
    for (const MarkupRun& run : runs) all += Wide(run.text);
    std::wstring shown;
    for (size_t i = 0; i < all.size(); ++i) {
        shown += all[i];
        // Skips the line feed of a pair, so "张三\r\n" takes 3 positions instead of 4. A carriage
        // return or line feed standing alone is kept.
        if (all[i] == L'\r' && i + 1 < all.size() && all[i + 1] == L'\n') ++i;
    }
    return shown;
}

// Counts wide characters, not the bytes of the source string: "公告：" is 3.
long Length(const std::string& text)
{
    return static_cast<long>(Shown({MarkupRun{text}}).size());
}

// The run must begin at first, because the range is worked out from its text alone.
void ExpectFormat(CRichEditCtrl& box, long first, const MarkupRun& run)
{
    SCOPED_TRACE(run.text);
    const CHARFORMATA f = FormatOf(box, first, first + Length(run.text));
    EXPECT_EQ(f.dwMask & kRunMask, kRunMask) << "the format is not the same over the whole run";
    EXPECT_EQ(f.yHeight, run.height);
    EXPECT_EQ(f.crTextColor, run.colour);
    EXPECT_STREQ(f.szFaceName, run.face.c_str());
    EXPECT_EQ(f.dwEffects & kRunEffects, run.effects);
    // With automatic colour on, the control ignores crTextColor, and the colour comparison above
    // would prove nothing.
    EXPECT_FALSE(f.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(f.bCharSet, GB2312_CHARSET);
}

class RichText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pane.Create(IDD_TEST_LOG_PANE));
        ASSERT_NE(box.m_hWnd, nullptr);
    }
    void TearDown() override { pane.DestroyWindow(); }

    // A read-only control refuses WM_CLEAR, so the flag is lifted for the deletion and then set
    // again. The selection 0 to -1 covers the whole text.
    void Clear()
    {
        box.SetReadOnly(FALSE);
        box.SetSel(0, -1);
        box.SendMessage(WM_CLEAR);
        box.SetReadOnly(TRUE);
    }

    // A distinct default format, with bold, italic and underline on.
    void SetBoxDefaults()
    {
        CHARFORMATA f{};
        // An effect bit counts only if its mask bit is set as well, so the three effects appear in
        // both fields.
        f.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_CHARSET;
        f.dwEffects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE;
        f.yHeight = kBoxHeight;
        f.crTextColor = kBoxColour;
        f.bCharSet = GB2312_CHARSET;
        ::lstrcpynA(f.szFaceName, kBoxFace, sizeof f.szFaceName);
        ASSERT_TRUE(box.SetDefaultCharFormat(f));
    }

    // Returns -1 without an interface, which no expected count equals.
    long Count(IRichEditOle* ole) const { return ole ? ole->GetObjectCount() : -1; }

    // The text with U+FFFC at the place of each object (the control may report
    // another character there).
    std::wstring TextWithPictures(IRichEditOle* ole) const
    {
        std::wstring text = ControlText(box);
        for (long i = 0; i < Count(ole); ++i) {
            REOBJECT object{};
            // The size must be filled in before GetObject is called, as the control checks it.
            object.cbStruct = sizeof object;
            // No interfaces are requested, so there is nothing to release. The bounds check keeps
            // an unexpected position from writing outside the text.
            if (ole->GetObject(i, &object, REO_GETOBJ_NO_INTERFACES) == S_OK && object.cp >= 0 &&
                static_cast<size_t>(object.cp) < text.size())
                text[static_cast<size_t>(object.cp)] = L'\xFFFC';
        }
        return text;
    }

    LogPane pane;
    // Only another name for the dialog's own box; pane has to be declared first.
    CRichTextBox& box = pane.log;
};

} // namespace

TEST_F(RichText, TheLogIsTheTemplatesRichEdit20ControlWithPictures)
{
    char cls[32] = "";
    ::GetClassNameA(box.m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, "RichEdit20A");
    // The returned interface carries a reference that the caller must release.
    IRichEditOle* ole = box.GetIRichEditOle();
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->GetObjectCount(), 0);
    ole->Release();
    EXPECT_TRUE(LoadRichEditLibrary()); // once loaded, the library stays
}

TEST_F(RichText, AppendedRunsCarryTheirFormatsInTheControl)
{
    // Attributes do not carry over from one tag to the next. In the size case 5000 becomes 300,
    // 200 stays, and the third tag names no size and so falls back to 180. Colours are COLORREF
    // numbers with red in the low byte: 255 is red, 32768 (0x008000) green and 16711680 (0xFF0000)
    // blue.
    const std::vector<Case> cases = {
        {"a system line: red tag, then a name in the tag defaults", "<c=255>【系统】<>张三\r\n", 300, false,
         {Tagged("【系统】", 180, 255), Tagged("张三\r\n")}},
        {"text without tags takes the box's format with no effects", "没有标记的一行", 300, false,
         {Untagged("没有标记的一行")}},
        {"sizes above the limit are lowered to it", "<s=5000>甲<s=200>乙<c=16711680>丙", 300, false,
         {Tagged("甲", 300), Tagged("乙", 200), Tagged("丙", 180, 0xFF0000)}},
        {"a notice's larger limit", "<s=5000>甲<s=2500>乙", 3000, true, {Tagged("甲", 3000), Tagged("乙", 2500)}},
        {"s= right after c counts as absent, and c= does not occur", "<cs=200>丁", 300, false, {Tagged("丁")}},
        {"the first s= is inside the link value", "<l=http://q.r/?s=1,s=200>戊", 300, false, {Tagged("戊")}},
        {"face, italic and underline", "<f=楷体_GB2312,e=iu>己", 300, false,
         {Tagged("己", 180, 0, CFE_ITALIC | CFE_UNDERLINE, "楷体_GB2312")}},
        {"b, o, l, d: bold, no link while links are off", "<e=bold>庚", 300, false, {Tagged("庚", 180, 0, CFE_BOLD)}},
        {"b, o, l, d: bold and a link while links are on", "<e=bold>庚", 300, true,
         {Tagged("庚", 180, 0, CFE_BOLD | CFE_LINK)}},
        {"<> and a tag without attributes reset to the defaults", "<c=255,e=b>红<>辛</c>壬", 300, false,
         {Tagged("红", 180, 255, CFE_BOLD), Tagged("辛"), Tagged("壬")}},
        {"the welcome line", "欢迎来到<s=180,c=32768,e=b>一号房\r\n<> 您的位置：一号房 第3桌\r\n", 300, false,
         {Untagged("欢迎来到"), Tagged("一号房\r\n", 180, 32768, CFE_BOLD), Tagged(" 您的位置：一号房 第3桌\r\n")}},
        {"a '<' without '>' is shown as it stands", "ab<c=255 cd", 300, false, {Untagged("ab"), Untagged("<c=255 cd")}},
        {"a '>' before the first '<' is text of the first run", "x>y<c=255>z", 300, false,
         {Untagged("x>y"), Tagged("z", 180, 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        // Repeated for each case so that none starts from formats left by the one before.
        SetBoxDefaults();
        box.SetSizeLimit(c.sizeLimit);
        box.EnableLinks(c.links);
        EXPECT_EQ(box.AppendMarkup(c.markup), S_OK);
        // Stops here on a mismatch, since the positions below hold only for the expected text.
        ASSERT_EQ(ControlText(box), Shown(c.runs));
        long at = 0;
        for (const MarkupRun& run : c.runs) {
            ExpectFormat(box, at, run);
            // In the first case the runs begin at 0 and 4, as "【系统】" fills four positions.
            at += Length(run.text);
        }
    }
}

TEST_F(RichText, AutomaticAddressDetectionFollowsTheSetting)
{
    box.SetAutoUrlDetect(TRUE);
    // Asks the control directly, not the wrapper, so the setting must really have arrived there.
    EXPECT_TRUE(box.SendMessage(EM_GETAUTOURLDETECT));
    box.SetAutoUrlDetect(FALSE);
    EXPECT_FALSE(box.SendMessage(EM_GETAUTOURLDETECT));
}

TEST_F(RichText, TheOwnFontIsNinePointSongOfGb2312)
{
    box.SetDefaultFont();
    box.SetDefaultFont(); // a second call replaces the font
    CHARFORMATA f{};
    box.GetDefaultCharFormat(f);
    EXPECT_STREQ(f.szFaceName, "宋体");
    EXPECT_EQ(f.bCharSet, GB2312_CHARSET);
    EXPECT_FALSE(f.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE));
    // Untagged text now shows in it.
    EXPECT_EQ(box.AppendMarkup("普通"), S_OK);
    EXPECT_STREQ(FormatOf(box, 0, 2).szFaceName, "宋体");
}

TEST_F(RichText, LinkRunsAreKeptByTheirTextAndClicksReachTheOwnerWithTheTarget)
{
    box.EnableLinks(TRUE);
    // In e=, l makes the run a link and p sets its sign flag. The link covers positions 3 to 6,
    // and the empty tag ends it before the comma.
    ASSERT_EQ(box.AppendMarkup("公告：<e=lp,l=http://www.q.r/a.htm>点这里<>，其他"), S_OK);
    const long link = Length("公告：");
    EXPECT_TRUE(FormatOf(box, link, link + 3).dwEffects & CFE_LINK);
    EXPECT_FALSE(FormatOf(box, link + 3, link + 6).dwEffects & CFE_LINK);

    int sign = 0;
    EXPECT_EQ(box.LookupLink("点这里", sign), "http://www.q.r/a.htm");
    EXPECT_EQ(sign, 1);

    EXPECT_EQ(pane.ClickLink(link, link + 3), 1);
    ASSERT_EQ(pane.clicks.size(), 1u);
    EXPECT_EQ(pane.clicks[0].target, "http://www.q.r/a.htm");
    EXPECT_EQ(pane.clicks[0].sign, 1);
    EXPECT_EQ(pane.clicks[0].first, link);

    // The same visible text again: the later run's target and sign flag win.
    ASSERT_EQ(box.AppendMarkup("<e=l,l=http://x.q.r/b>点这里"), S_OK);
    // The map is keyed by the visible text, so the second run replaces the first entry instead of
    // adding one.
    EXPECT_EQ(box.GetLinkCount(), 1u);
    // Clicks the older run, yet the newer target is expected: the range supplies just the text to
    // look up.
    pane.ClickLink(link, link + 3);
    ASSERT_EQ(pane.clicks.size(), 2u);
    EXPECT_EQ(pane.clicks[1].target, "http://x.q.r/b");
    EXPECT_EQ(pane.clicks[1].sign, 0);

    // A range that never was a link run (say, an address the control found itself)
    // is its own target; the lookup leaves the sign flag alone.
    sign = 7;
    EXPECT_EQ(box.LookupLink("其他", sign), "");
    EXPECT_EQ(sign, 7);
    // Positions 7 to 9, which skips the comma at 6 and leaves "其他".
    pane.ClickLink(link + 4, link + 6);
    ASSERT_EQ(pane.clicks.size(), 3u);
    EXPECT_EQ(pane.clicks[2].target, "其他");
    EXPECT_EQ(pane.clicks[2].sign, 0);

    // Clearing the log's text keeps the map.
    Clear();
    EXPECT_EQ(box.LookupLink("点这里", sign), "http://x.q.r/b");
}

TEST_F(RichText, WithLinksOffALinkRunIsPlainTextAndTheMapStaysAsItWas)
{
    // Of the letters in e=lpb, only b may have an effect now. The link is not even stored, as the
    // count of 0 shows.
    box.EnableLinks(FALSE);
    ASSERT_EQ(box.AppendMarkup("<e=lpb,l=http://www.q.r/>关闭的链接"), S_OK);
    const CHARFORMATA f = FormatOf(box, 0, 5);
    EXPECT_FALSE(f.dwEffects & CFE_LINK);
    EXPECT_TRUE(f.dwEffects & CFE_BOLD);
    EXPECT_EQ(box.GetLinkCount(), 0u);
    int sign = 0;
    EXPECT_EQ(box.LookupLink("关闭的链接", sign), "");
    EXPECT_EQ(sign, 0);
}

TEST_F(RichText, FacePicturesStandAsObjectsBeforeTheirRunsText)
{
    ScratchFolder faces;
    const auto bmp = BitmapFileBytes(12, 10, RGB(200, 40, 40));
    // Pictures 0, 1 and 123 are valid files, 3 gets other content below, and 2 is left out, one
    // kind for each way a lookup can end.
    for (const char* name : {"0.bmp", "1.bmp", "123.bmp"}) WriteFileBytes(faces.Path() / name, bmp);
    WriteFileBytes(faces.Path() / "3.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
    box.SetFaceDir(faces.Prefix());
    IRichEditOle* ole = box.GetIRichEditOle();
    ASSERT_NE(ole, nullptr);

    struct Step {
        const char* markup;
        long objects;          // objects in the control afterwards
        std::wstring shown;    // the whole text afterwards, a picture as U+FFFC
    };
    // Each step adds to the text left by the one before. The literals are split after \xFFFC
    // because a hex escape would otherwise swallow a following c or d as further digits.
    const std::vector<Step> steps = {
        {"ab<z=1>cd", 1, L"ab\xFFFC" L"cd"},
        {"<z=2>", 1, L"ab\xFFFC" L"cd"},                               // no such file: nothing at all
        {"<z=12345>x", 2, L"ab\xFFFC" L"cd\xFFFC" L"x"},               // the first three digits
        {"<z=3>q", 2, L"ab\xFFFC" L"cd\xFFFC" L"xq"},                  // not a bitmap: the text alone
        {"<z=qv系统通知>", 3, L"ab\xFFFC" L"cd\xFFFC" L"xq\xFFFC"},     // a letter reads as picture 0
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.markup);
        EXPECT_EQ(box.AppendMarkup(step.markup), S_OK);
        EXPECT_EQ(Count(ole), step.objects);
        EXPECT_EQ(TextWithPictures(ole), step.shown);
    }
    // A picture takes one position: ab fills 0 and 1, the first picture 2, cd 3 and 4, the second
    // picture 5, x and q 6 and 7, the third picture 8.
    const std::vector<long> places = {2, 5, 8};
    for (long i = 0; i < Count(ole); ++i) {
        REOBJECT object{};
        object.cbStruct = sizeof object;
        ASSERT_EQ(ole->GetObject(i, &object, REO_GETOBJ_NO_INTERFACES), S_OK);
        EXPECT_EQ(object.cp, places[static_cast<size_t>(i)]);
        EXPECT_EQ(object.dvaspect, static_cast<DWORD>(DVASPECT_CONTENT));
    }
    // The text after a picture has its own run's format.
    EXPECT_EQ(FormatOf(box, 3, 5).yHeight, 180);
    ole->Release();
}

TEST_F(RichText, WithoutAFaceFolderEntryNoPictureIsLookedFor)
{
    ScratchFolder faces;
    // The scratch folder exists but this subfolder does not; the text must still be appended and
    // S_OK returned.
    box.SetFaceDir(faces.Prefix() + "missing\\");
    IRichEditOle* ole = box.GetIRichEditOle();
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(box.AppendMarkup("<z=1>文字"), S_OK);
    EXPECT_EQ(ole->GetObjectCount(), 0);
    EXPECT_EQ(ControlText(box), Wide("文字"));
    ole->Release();
}

TEST_F(RichText, EveryAppendScrollsToTheEndAlsoAfterTheUserScrolledUp)
{
    for (int i = 0; i < 40; ++i) ASSERT_EQ(box.AppendMarkup("<c=255>第" + std::to_string(i) + "行\r\n"), S_OK);
    const int end = box.GetFirstVisibleLine();
    // The text must be taller than the box, or top and end would be the same line and the scroll
    // checks could not fail.
    EXPECT_GT(end, 0);
    box.SendMessage(WM_VSCROLL, SB_TOP);
    box.SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(box.GetFirstVisibleLine(), end); // it was at the end

    box.SendMessage(WM_VSCROLL, SB_TOP);
    // Confirms that the view really left the end before the next append has to bring it back.
    ASSERT_EQ(box.GetFirstVisibleLine(), 0);
    ASSERT_EQ(box.AppendMarkup(""), S_OK); // nothing added, still scrolled
    EXPECT_EQ(box.GetFirstVisibleLine(), end);

    box.SendMessage(WM_VSCROLL, SB_TOP);
    ASSERT_EQ(box.AppendMarkup("再来一行\r\n"), S_OK);
    const int after = box.GetFirstVisibleLine();
    // One more line may move the end further down but not up.
    EXPECT_GE(after, end);
    box.SendMessage(WM_VSCROLL, SB_TOP);
    box.SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(box.GetFirstVisibleLine(), after);
}

TEST_F(RichText, ALongSessionKeepsAppendingPastTheControlsDefaultLimit)
{
    EXPECT_EQ(box.GetLimitText(), CRichTextBox::kTextLimit);
    // With its line end a line adds at least 100 characters, so 400 lines reach at least 40000,
    // well past 32767.
    const std::string line(99, 'x');
    for (int i = 0; i < 400; ++i) ASSERT_EQ(box.AppendMarkup(line + "\r\n"), S_OK);
    EXPECT_GT(box.GetTextLength(), 32767);
}
