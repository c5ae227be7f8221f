/*
 * Checks how chat markup is parsed into styled runs, and how link runs are later found again by
 * their text. A parser case pairs markup and box settings with the runs it must give, and
 * ExpectRuns compares them field by field. Expected runs start from T or U and pass through
 * helpers that change one field. The link map tests send parsed runs to a CChatLinkMap and look
 * them up. String literals must be compiled as code page 936, because byte counts and trail bytes
 * decide several results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ChatLinkMap.h"
#include "controls/ChatMarkup.h"
#include "controls/Cp936Text.h"

namespace {

// The box's own default format differs from the tag defaults, so that a run that
// takes the wrong one shows.
ChatBoxSettings Box(int32_t sizeLimit, bool links)
{
    ChatBoxSettings s;
    s.sizeLimit = sizeLimit;
    s.linksEnabled = links;
    s.defaultHeight = 240;
    s.defaultColour = 0x808080;
    s.defaultFace = "楷体_GB2312";
    return s;
}

// The limits tell the two boxes apart: a size of 5000 comes out as 300 here and as 3000 with
// kNotice.
const ChatBoxSettings kChat = Box(300, false);     // the chat log
const ChatBoxSettings kNotice = Box(3000, true);   // while a notice is appended

// One expected run: "T" tagged with the tag defaults unless changed, "U" untagged.
struct Want
{
    std::string text;
    bool tagged = true;
    int32_t height = kChatDefaultHeight;
    uint32_t colour = kChatDefaultColour;
    std::string face = kChatDefaultFace;
    uint32_t effects = 0;
    std::string link;
    int32_t sign = 0;
    int32_t picture = -1;   // -1: none
};

Want T(std::string text)
{
    Want w;
    w.text = std::move(text);
    return w;
}

// These three values repeat the ones set in Box and have to change with them.
Want U(std::string text)
{
    Want w;
    w.text = std::move(text);
    w.tagged = false;
    w.height = 240;
    w.colour = 0x808080;
    w.face = "楷体_GB2312";
    return w;
}

// The helpers take a run by value and return the changed copy, so they nest in whatever order.
Want Sized(Want w, int32_t h) { w.height = h; return w; }
Want Coloured(Want w, uint32_t c) { w.colour = c; return w; }
Want Faced(Want w, std::string f) { w.face = std::move(f); return w; }
Want Effects(Want w, uint32_t e) { w.effects = e; return w; }
Want Linked(Want w, std::string l) { w.link = std::move(l); return w; }
Want Signed(Want w) { w.sign = 1; return w; }
Want Picture(Want w, int32_t n) { w.picture = n; return w; }

struct Case
{
    const char* name;
    std::string markup;
    const ChatBoxSettings* box;
    std::vector<Want> runs;
};

// The count is asserted first because the loop indexes the expected runs by the parsed ones.
// ASSERT_EQ returns from this function alone, so the caller still goes on to its next case.
void ExpectRuns(const Case& c)
{
    SCOPED_TRACE(c.name);
    const std::vector<ChatRun> runs = ParseChatMarkup(c.markup, *c.box);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const ChatRun& got = runs[i];
        const Want& want = c.runs[i];
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.tagged, want.tagged);
        EXPECT_EQ(got.style.height, want.height);
        EXPECT_EQ(got.style.colour, want.colour);
        EXPECT_EQ(std::string(got.style.faceName), want.face);
        EXPECT_EQ(got.style.effects, want.effects);
        EXPECT_EQ(std::string(got.style.linkTarget), want.link);
        EXPECT_EQ(got.style.signFlag, want.sign);
        EXPECT_EQ(got.style.charSet, kChatCharSet);
        // With a wanted picture of -1 hasFace must be false and the number is not looked at.
        // Picture 0 is a real one: z=qv has no digits and gives 0.
        EXPECT_EQ(got.hasFace, want.picture >= 0);
        if (want.picture >= 0) {
            EXPECT_EQ(got.faceNumber, want.picture);
        }
    }
}

}  // namespace

TEST(ChatMarkup, LiteralsAreCodePage936)
{
    // The cases below rely on these bytes: 乻 and 乥 end in 's' and 'b'.
    EXPECT_EQ(std::string(kChatDefaultFace), "\xCB\xCE\xCC\xE5");
    EXPECT_EQ(std::string("乻"), "\x81s");
    // The literal is split because b is a hex digit, which the escape would otherwise take in.
    EXPECT_EQ(std::string("乥"), "\x81" "b");
}

// Tags do not add up: after e=biu, the tag e=b gives bold alone. A face name keeps 31 bytes and a
// link 255. After 29 letters one two-byte character still fits (29 + 2 = 31); after 30 it would be
// cut in half, so it is dropped whole.
TEST(ChatMarkup, RunsAndTheirFormats)
{
    // The welcome line asks for s=180 and has no Sized around it, because 180 is the default
    // height. The first s= in a tag decides: in f=bass=1,s=200 it lies inside the face value, so
    // no size is taken and the height stays at the default. A picture number is read from three
    // characters, so 12345 gives 123. The text with a zero byte passes its length, 11, since the
    // constructor would otherwise stop at the zero.
    const Case cases[] = {
        {"system line", "<c=255>【系统】<>张三\r\n", &kChat, {Coloured(T("【系统】"), 255), T("张三\r\n")}},
        {"no tag", "你好，欢迎光临", &kChat, {U("你好，欢迎光临")}},
        {"empty text", "", &kChat, {}},
        {"reset alone", "<>", &kChat, {T("")}},
        {"closing-style tag resets", "<c=255>红</c>黑", &kChat, {Coloured(T("红"), 255), T("黑")}},
        {"welcome line", "欢迎来到<s=180,c=16711680,e=b>升级\r\n<> 您的位置：大厅 第3桌\r\n", &kChat,
         {U("欢迎来到"), Effects(Coloured(T("升级\r\n"), 16711680), kChatBold), T(" 您的位置：大厅 第3桌\r\n")}},
        {"every tag starts from the defaults", "<s=240,c=65280,f=黑体,e=biu>甲<e=b>乙<>丙", &kChat,
         {Effects(Faced(Coloured(Sized(T("甲"), 240), 65280), "黑体"), kChatBold | kChatItalic | kChatUnderline),
          Effects(T("乙"), kChatBold), T("丙")}},
        {"untagged after tagged", "<c=255>红<c=1 没有结束", &kChat, {Coloured(T("红"), 255), U("<c=1 没有结束")}},

        // Sizes.
        {"size above the limit", "<s=5000>大", &kChat, {Sized(T("大"), 300)}},
        {"size below the limit", "<s=200>中", &kChat, {Sized(T("中"), 200)}},
        {"size at the limit", "<s=300>中", &kChat, {Sized(T("中"), 300)}},
        {"notice limit", "<s=5000>大<s=2500>中", &kNotice, {Sized(T("大"), 3000), Sized(T("中"), 2500)}},
        {"no size", "<c=1>小", &kChat, {Coloured(T("小"), 1)}},
        {"size after c", "<cs=200>x", &kChat, {T("x")}},
        {"size inside a link value", "<l=http://a.cn/?s=1,s=200>x", &kChat, {Linked(T("x"), "http://a.cn/?s=1")}},
        {"size inside a face value", "<f=bass=1,s=200>x", &kChat, {Faced(T("x"), "bass=1")}},
        {"blank separates", "<s=200 c=255>x", &kChat, {Coloured(Sized(T("x"), 200), 255)}},
        {"blanks and sign", "<s= -20>x", &kChat, {Sized(T("x"), -20)}},
        {"no digits", "<s=abc>x", &kChat, {Sized(T("x"), 0)}},
        {"huge", "<s=99999999999999>x", &kNotice, {Sized(T("x"), 3000)}},
        {"capital name", "<S=200>x", &kChat, {T("x")}},

        // Colours.
        {"green", "<c=65280>绿", &kChat, {Coloured(T("绿"), 0xFF00)}},
        {"negative colour", "<c=-1>x", &kChat, {Coloured(T("x"), 0xFFFFFFFFu)}},

        // Faces.
        {"face to the comma", "<f=Arial,s=200>x", &kChat, {Sized(Faced(T("x"), "Arial"), 200)}},
        {"face to the end, blanks included", "<f=Arial s=200>x", &kChat, {Sized(Faced(T("x"), "Arial s=200"), 200)}},
        {"empty face", "<f=>x", &kChat, {T("x")}},
        {"long ASCII face", "<f=" + std::string(40, 'a') + ">x", &kChat, {Faced(T("x"), std::string(31, 'a'))}},
        {"long Chinese face", "<f=" + std::string(29, 'a') + "黑体>x", &kChat, {Faced(T("x"), std::string(29, 'a') + "黑")}},
        {"no half character", "<f=" + std::string(30, 'a') + "黑体>x", &kChat, {Faced(T("x"), std::string(30, 'a'))}},

        // Links.
        {"link, links off", "<e=lp,l=http://a.cn/x>点这里", &kChat, {Signed(Linked(T("点这里"), "http://a.cn/x"))}},
        {"link, links on", "<e=lp,l=http://a.cn/x>点这里", &kNotice,
         {Signed(Effects(Linked(T("点这里"), "http://a.cn/x"), kChatLink))}},
        {"bold letters", "<e=bold>x", &kNotice, {Effects(T("x"), kChatBold | kChatLink)}},
        {"bold letters, links off", "<e=bold>x", &kChat, {Effects(T("x"), kChatBold)}},
        {"empty values", "<l=,e=,s=,c=>x", &kNotice, {Sized(T("x"), 0)}},
        {"long link", "<l=" + std::string(300, 'x') + ">y", &kChat, {Linked(T("y"), std::string(255, 'x'))}},

        // Face pictures.
        {"picture alone", "<z=5>", &kChat, {Picture(T(""), 5)}},
        {"picture before text", "<z=12>笑<>", &kChat, {Picture(T("笑"), 12), T("")}},
        {"five digits", "<z=12345>x", &kChat, {Picture(T("x"), 123)}},
        {"three characters only", "<z=3,l=a,e=l>y", &kNotice, {Picture(Effects(Linked(T("y"), "a"), kChatLink), 3)}},
        {"notice sender tag", "<z=qv系统通知>维护公告", &kChat, {Picture(T("维护公告"), 0)}},

        // '<' and '>' as text.
        {"'<' without '>'", "小于<号", &kChat, {U("小于"), U("<号")}},
        {"'>' before the first '<'", "a>b<c=255>c", &kChat, {U("a>b"), Coloured(T("c"), 255)}},
        {"'>' in visible text", "<c=255>a>b", &kChat, {Coloured(T("a>b"), 255)}},
        {"'<' inside a tag", "<c=255<s=200>x", &kChat, {U("<c=255"), Sized(T("x"), 200)}},
        {"text ends at a zero byte", std::string("ab\0<c=255>x", 11), &kChat, {U("ab")}},

        // Double-byte characters whose trail bytes are letters are no attribute names.
        {"trail byte s", "<f=乻=1,s=200>x", &kChat, {Sized(Faced(T("x"), "乻=1"), 200)}},
        {"trail byte b", "<e=乥>x", &kChat, {T("x")}},
        {"lone lead byte before '<'", "\xB0<c=255>x", &kChat, {U("\xB0"), Coloured(T("x"), 255)}},
        {"lone lead byte before '>'", "<c=255\xB0>x", &kChat, {Coloured(T("x"), 255)}},
    };
    for (const auto& c : cases)
        ExpectRuns(c);
}

// Folder and number are joined with no separator added: 254 letters and 1.bmp make 259 bytes,
// which is accepted. One letter more gives 260, which is refused and empties the name left by the
// call before.
TEST(ChatMarkup, FaceFileNames)
{
    std::string name;
    ASSERT_TRUE(ChatFaceFileName("C:\\游戏\\face\\", 12, name));
    EXPECT_EQ(name, "C:\\游戏\\face\\12.bmp");
    ASSERT_TRUE(ChatFaceFileName(std::string(254, 'd'), 1, name));
    EXPECT_EQ(name.size(), 259u);
    EXPECT_FALSE(ChatFaceFileName(std::string(255, 'd'), 1, name));
    EXPECT_TRUE(name.empty());
}

// A lead byte followed by '<', by 0x7F or by the end of the string counts as one byte, so a stray
// lead byte cannot swallow the '<' that opens a tag.
TEST(ChatMarkup, CodePageWalk)
{
    EXPECT_EQ(Cp936CharLength("啊", 0), 2u);
    EXPECT_EQ(Cp936CharLength("\xB0<", 0), 1u);
    EXPECT_EQ(Cp936CharLength("\xB0\x7F", 0), 1u);
    EXPECT_EQ(Cp936CharLength("\xB0", 0), 1u);
    // A limit inside a pair backs up to the character before: 3 of these 4 bytes give 2.
    EXPECT_EQ(Cp936PrefixLength("啊啊", 3), 2u);
    EXPECT_EQ(Cp936PrefixLength("a啊", 2), 1u);
    EXPECT_EQ(Cp936PrefixLength("ab", 5), 2u);
    std::string mixed = "Mail.乻Q";   // 0x81 0x73 stays, Q lowers
    Cp936LowerAscii(mixed);
    EXPECT_EQ(mixed, "mail.乻q");
    std::string pair = "\x81" "A";     // a pair whose trail byte is 'A'
    // Lowering the second byte of a pair would turn it into another character.
    Cp936LowerAscii(pair);
    EXPECT_EQ(pair, "\x81" "A");
}

namespace {

// What the box does with each run's style: link runs go into its map.
void Append(CChatLinkMap& map, const std::string& markup, const ChatBoxSettings& box)
{
    for (const ChatRun& run : ParseChatMarkup(markup, box))
        map.Remember(run);
}

}  // namespace

TEST(ChatLinkMap, LinkRunsAreFoundByTheirText)
{
    CChatLinkMap map;
    Append(map, "请看<e=ulp,l=http://a.cn/1>公告<>和<e=l,l=qvxnew:2>活动", kNotice);
    // Starts at a value that neither run gives, to show that a hit writes the sign flag and a miss
    // leaves the variable alone.
    int sign = 7;
    EXPECT_EQ(map.Lookup("公告", sign), "http://a.cn/1");
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(map.Lookup("活动", sign), "qvxnew:2");
    EXPECT_EQ(sign, 0);
    EXPECT_EQ(map.GetCount(), 2u);

    sign = 7;
    EXPECT_EQ(map.Lookup("请看", sign), "");   // never a link
    EXPECT_EQ(map.Lookup("公", sign), "");     // byte-wise, whole text only
    EXPECT_EQ(sign, 7);
}

// The text is the key: a later link with the same text replaces the target and the sign of the
// earlier one, and the count stays 1.
TEST(ChatLinkMap, LaterRunReplacesAndDisabledLinksLeaveTheMap)
{
    CChatLinkMap map;
    Append(map, "<e=l,l=http://a.cn/old>这里", kNotice);
    Append(map, "<e=lp,l=http://a.cn/new>这里", kNotice);
    int sign = 0;
    EXPECT_EQ(map.Lookup("这里", sign), "http://a.cn/new");
    EXPECT_EQ(sign, 1);

    // With links off these runs carry a target but not the kChatLink effect, so they neither
    // replace the stored target nor add an entry.
    Append(map, "<e=l,l=http://a.cn/chat>这里<e=l,l=x>那里", kChat);
    EXPECT_EQ(map.Lookup("这里", sign), "http://a.cn/new");
    EXPECT_EQ(map.Lookup("那里", sign), "");
    EXPECT_EQ(map.GetCount(), 1u);
}
