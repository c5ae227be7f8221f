/*
 * Builds binary menu templates in memory and checks how ParseMenuTemplate turns them into a flat
 * list of entries, each with its depth and the number of levels that end with it. A small builder
 * writes the header and the items as 16-bit words, and the tests then patch, extend or shorten its
 * bytes to reach the header, depth and truncation errors. The builder does not check nesting: a
 * test must set the end flag itself on the last item of each level.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/MenuTemplate.h"

namespace {

class TemplateBytes {
public:
    // Two zero words form the header: the format version, then the number of extra header bytes to
    // skip.
    TemplateBytes() { Word(0), Word(0); }
    TemplateBytes& Word(unsigned w)
    {
        // Low byte first, as the template stores its words; bits above the sixteenth are dropped.
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
        return *this;
    }
    TemplateBytes& Text(const std::u16string& s)
    {
        for (char16_t c : s) Word(c);
        return Word(0);
    }
    TemplateBytes& Item(unsigned flags, unsigned id, const std::u16string& s) { return Word(flags).Word(id).Text(s); }
    // Unlike Item, a popup has no id word: its text follows the flags directly.
    TemplateBytes& Popup(unsigned flags, const std::u16string& s) { return Word(flags | kMenuTemplatePopup).Text(s); }
    std::vector<uint8_t> bytes;
};

} // namespace

TEST(MenuTemplate, NestedPopupsAndTheLevelsTheyClose)
{
    TemplateBytes t;
    t.Popup(0, u"File")
        .Item(0, 10, u"Open\tCtrl+O")
        .Item(0, 0, u"")
        .Popup(kMenuTemplateEnd, u"Recent")
        .Item(kMenuTemplateEnd, 11, u"a.txt")
        .Popup(kMenuTemplateEnd, u"Help")
        .Item(0x0001 | kMenuTemplateEnd, 12, u"About");
    std::vector<MenuTemplateEntry> entries;
    // Parsing must succeed before the entries are indexed, so this and the size check stop the
    // test on failure.
    ASSERT_EQ(ParseMenuTemplate(t.bytes.data(), t.bytes.size(), &entries), kMenuTemplateOk);
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_TRUE(entries[0].popup);
    EXPECT_EQ(entries[0].text, u"File");
    EXPECT_EQ(entries[0].depth, 0);
    EXPECT_EQ(entries[1].command, 10u);
    EXPECT_EQ(entries[1].text, u"Open\tCtrl+O");
    EXPECT_EQ(entries[1].depth, 1);
    EXPECT_EQ(entries[2].command, 0u);
    EXPECT_TRUE(entries[3].popup);
    EXPECT_EQ(entries[3].flags, kMenuTemplatePopup); // the end flag is taken off
    EXPECT_EQ(entries[4].depth, 2);
    // "a.txt" ends "Recent", and as "Recent" was itself the last item of "File", that level ends
    // too. "File" carries no end flag, so the top level goes on with "Help".
    EXPECT_EQ(entries[4].closes, 2); // "Recent" and "File" end together
    EXPECT_EQ(entries[6].flags, 0x0001u);
    EXPECT_EQ(entries[6].closes, 2); // "Help" and the top level
    for (int i : {0, 1, 2, 3, 5}) EXPECT_EQ(entries[static_cast<size_t>(i)].closes, 0) << i;
}

TEST(MenuTemplate, TheHeaderSizeIsSkippedAndReadingStopsAtTheLastLevel)
{
    TemplateBytes t;
    // Drops the header written by the constructor so that the test can write its own.
    t.bytes.clear();
    t.Word(0).Word(4).Word(0xFFFF).Word(0xFFFF); // four bytes of header extension
    t.Item(kMenuTemplateEnd, 7, u"Only");
    t.Word(0x1234); // trailing bytes after the last level are not read
    std::vector<MenuTemplateEntry> entries;
    ASSERT_EQ(ParseMenuTemplate(t.bytes.data(), t.bytes.size(), &entries), kMenuTemplateOk);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].command, 7u);
}

TEST(MenuTemplate, DamagedTemplatesAreRefused)
{
    TemplateBytes good;
    good.Popup(kMenuTemplateEnd, u"P").Item(kMenuTemplateEnd, 1, u"x");
    std::vector<MenuTemplateEntry> entries;
    // Every shorter prefix ends inside an item or before the last level closes.
    for (size_t n = 0; n < good.bytes.size(); ++n)
        EXPECT_NE(ParseMenuTemplate(good.bytes.data(), n, &entries), kMenuTemplateOk) << n;
    // A null pointer is refused even though the size claims 10 bytes.
    EXPECT_EQ(ParseMenuTemplate(nullptr, 10, &entries), kMenuTemplateBadHeader);

    TemplateBytes extended;
    extended.bytes[0] = 1; // the extended template is another format
    extended.Item(kMenuTemplateEnd, 1, u"x");
    EXPECT_EQ(ParseMenuTemplate(extended.bytes.data(), extended.bytes.size(), &entries), kMenuTemplateBadHeader);

    TemplateBytes farHeader;
    // Low byte of the header size: 64 extra bytes are announced, but the template is only 4 bytes
    // long.
    farHeader.bytes[2] = 0x40;
    EXPECT_EQ(ParseMenuTemplate(farHeader.bytes.data(), farHeader.bytes.size(), &entries), kMenuTemplateBadHeader);

    TemplateBytes deep;
    // These popups are never closed either, so the depth limit has to be reported before the
    // missing end is noticed.
    for (int i = 0; i < kMenuTemplateMaxDepth + 1; ++i) deep.Popup(0, u"p");
    EXPECT_EQ(ParseMenuTemplate(deep.bytes.data(), deep.bytes.size(), &entries), kMenuTemplateTooDeep);

    TemplateBytes unterminated;
    unterminated.Word(kMenuTemplateEnd).Word(1).Word('a').Word('b'); // no zero at the end of the text
    EXPECT_EQ(ParseMenuTemplate(unterminated.bytes.data(), unterminated.bytes.size(), &entries),
              kMenuTemplateTruncated);
}
