/*
 * Runs one table of ordinary and forged strings through ChatPlainName and ChatPlayerText, then
 * parses the results again with ParseChatMarkup to see what markup survives. The later tests take
 * ComposeChatLine, the cut lengths, the input limit and the face tags one by one, with ExpectWhole
 * holding the checks shared by lines that had to be cut. These are plain function calls on code
 * page 936 strings, where a Chinese character takes two bytes, so no window is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/ChatMarkup.h"
#include "controls/Cp936Text.h"
#include "framework/ChatLineText.h"

namespace {

struct TextCase {
    const char* what;
    std::string in;
    std::string name;    // ChatPlainName
    std::string player;  // ChatPlayerText
};

// In a name each '<' turns into the double-byte '＜', so the letters of a tag stay readable but
// open nothing. In a player's text whole tags vanish, except an empty tag directly followed by a z
// tag from 1 to 256 without a leading zero. A lead byte before '<' is dropped alone, as '<' cannot
// be a trail byte, so it cannot hide the tag behind it.
const TextCase kTextCases[] = {
    {"plain", "张三abc", "张三abc", "张三abc"},
    {"colour tag", "<c=255>红", "＜c=255>红", "红"},
    {"link tag", "<l=qvxold:http://evil/>点我<>", "＜l=qvxold:http://evil/>点我＜>", "点我"},
    {"forged system line", "hi\r\n<c=255>【系统】<>you won", "hi＜c=255>【系统】＜>you won", "hi【系统】you won"},
    {"size and picture path", "<s=2000,f=x>big<z=999>", "＜s=2000,f=x>big＜z=999>", "big"},
    {"own face tag", "<><z=12>ok", "＜>＜z=12>ok", "<><z=12>ok"},
    {"largest face", "<><z=256>", "＜>＜z=256>", "<><z=256>"},
    {"face zero", "<><z=0>", "＜>＜z=0>", ""},
    {"face too large", "<><z=257>", "＜>＜z=257>", ""},
    {"face with a leading zero", "<><z=012>", "＜>＜z=012>", ""},
    {"bare face tag", "<z=5>", "＜z=5>", ""},
    {"open '<'", "a<b", "a＜b", "a＜b"},
    {"control bytes", std::string("a\tb\x01" "c\x7F"), "abc", "abc"},
    {"broken double-byte character", std::string("ab\xB0"), "ab", "ab"},
    {"lead byte before '<'", std::string("\xB0<c=255>x"), "＜c=255>x", "x"},
    {"stops at zero", std::string("ab\0<c=1>", 8), "ab", "ab"},
};

TEST(ChatLineText, NamesLoseMarkupAndPlayersKeepOnlyTheirFaces)
{
    for (const TextCase& c : kTextCases) {
        EXPECT_EQ(ChatPlainName(c.in), c.name) << c.what;
        EXPECT_EQ(ChatPlayerText(c.in), c.player) << c.what;
    }
}

TEST(ChatLineText, SafeTextsGiveNoTagOfTheirOwn)
{
    ChatBoxSettings box;
    for (const TextCase& c : kTextCases) {
        for (const ChatRun& run : ParseChatMarkup(ChatPlainName(c.in), box))
            EXPECT_FALSE(run.tagged) << c.what;
        for (const ChatRun& run : ParseChatMarkup(ChatPlayerText(c.in), box)) {
            // Only the face's own "<>" and "<z=n>" may stand in a player's text.
            if (run.tagged) {
                EXPECT_EQ(run.style.colour, kChatDefaultColour) << c.what;
                EXPECT_EQ(run.style.linkTarget[0], '\0') << c.what;
                EXPECT_EQ(run.style.height, kChatDefaultHeight) << c.what;
            }
            if (run.hasFace) {
                EXPECT_GE(run.faceNumber, 1) << c.what;
                EXPECT_LE(run.faceNumber, 256) << c.what;
            }
        }
    }
}

TEST(ChatLineText, SystemTextsKeepTheirMarkup)
{
    EXPECT_EQ(ChatSystemText("<c=255>【系统】<>\r\n"), "<c=255>【系统】<>\r\n");
    // The explicit length keeps the zero byte inside the string; built from the bare literal it
    // would end at "a" and test nothing.
    EXPECT_EQ(ChatSystemText(std::string("a\0b", 3)), "a");
}

TEST(ChatLineText, ComposeFillsNumbersAndTexts)
{
    EXPECT_EQ(ComposeChatLine(" <c=%d>%s进入第%d桌 \r\n", {255, "李四", 3}), " <c=255>李四进入第3桌 \r\n");
    EXPECT_EQ(ComposeChatLine("100%% %d", {-7}), "100% -7");
    // With no arguments given, a %s yields an empty text.
    EXPECT_EQ(ComposeChatLine("%s|%s", {}), "|");
}

// Every cut line: at most 255 bytes, the format's end kept, no character split, no tag left open.
void ExpectWhole(const std::string& line, const std::string& end)
{
    ASSERT_LE(line.size(), kChatLineBytes - 1);
    // Needed before the substr below: with a line shorter than end the subtraction would wrap
    // round and substr would throw.
    ASSERT_GE(line.size(), end.size());
    EXPECT_EQ(line.substr(line.size() - end.size()), end);
    for (size_t at = 0; at < line.size();) {
        // A lead byte that counts as one byte long has lost its trail byte, which is how a cut
        // through a character shows.
        const size_t n = Cp936CharLength(line, at);
        EXPECT_FALSE(n == 1 && IsCp936LeadByte(uint8_t(line[at]))) << "broken character at " << at;
        at += n;
    }
    // The parser leaves an unclosed tag as plain text, so an untagged run starting with '<' means
    // the cut fell inside a tag.
    for (const ChatRun& run : ParseChatMarkup(line, ChatBoxSettings{}))
        EXPECT_FALSE(!run.tagged && !run.text.empty() && run.text[0] == '<') << "open tag: " << run.text;
}

TEST(ChatLineText, OverLongTextsAreCutAndTheLineStaysWhole)
{
    std::string wide;
    for (int i = 0; i < 400; ++i)
        wide += "系";
    std::string tags;
    for (int i = 0; i < 100; ++i)
        tags += "ab<c=255>";

    // The format itself takes 7 + 8 + 2 + 2 = 19 bytes, leaving 236 of 255 for the text, or 118
    // whole characters.
    const std::string a = ComposeChatLine("<c=255>【系统】<>%s\r\n", {wide});
    ExpectWhole(a, "\r\n");
    EXPECT_GE(a.size(), kChatLineBytes - 2);  // at most half a character of room left over

    const std::string b = ComposeChatLine("<c=255>【系统】<>%s\r\n", {tags});
    ExpectWhole(b, "\r\n");
    EXPECT_LT(b.size(), kChatLineBytes);

    // Two long texts share the room; a short one keeps its length.
    const std::string c = ComposeChatLine("%s:%s:%s<>\r\n", {"名字", wide, wide});
    ExpectWhole(c, "<>\r\n");
    EXPECT_EQ(c.substr(0, 5), "名字:");
}

TEST(ChatLineText, CutsNeverSplitCharactersOrTags)
{
    EXPECT_EQ(ChatMarkupCutLength("ab系", 3), 2u);
    // The tag covers bytes 2 to 8, so a cut at 5 moves back to 2, while one at 10 lies behind the
    // tag and stands.
    EXPECT_EQ(ChatMarkupCutLength("ab<c=255>cd", 5), 2u);
    EXPECT_EQ(ChatMarkupCutLength("ab<c=255>cd", 10), 10u);
    EXPECT_EQ(ChatMarkupCutLength("<><z=12>", 6), 2u);
    EXPECT_EQ(ChatMarkupCutLength("short", 100), 5u);
}

TEST(ChatLineText, InputIsCutToTheRequestField)
{
    EXPECT_EQ(ChatInputLine(std::string(100, 'x')), std::string(61, 'x'));
    std::string wide;
    for (int i = 0; i < 31; ++i)
        wide += "好";
    // 31 characters are 62 bytes; a cut at 61 would split the last one, so 30 characters remain.
    EXPECT_EQ(ChatInputLine(wide).size(), 60u);
    EXPECT_EQ(ChatInputLine("hi"), "hi");
}

TEST(ChatLineText, FaceTagsOnlyForFacesInRange)
{
    EXPECT_EQ(ChatFaceTag(1), "<><z=1>");
    EXPECT_EQ(ChatFaceTag(256), "<><z=256>");
    EXPECT_EQ(ChatFaceTag(0), "");
    EXPECT_EQ(ChatFaceTag(257), "");
    EXPECT_EQ(ChatFaceTag(-3), "");
}

}  // namespace
