#pragma once
// Reading the standard menu template of a menu resource: a version word (0)
// and a header size word, then the items, each a flags word, a command word
// (absent for popups) and a zero-ended UTF-16 text; the end flag marks the
// last item of a level. The entries come out in template order with the
// number of levels that close after each, so that a builder can keep a stack.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr unsigned kMenuTemplatePopup = 0x0010;
constexpr unsigned kMenuTemplateEnd = 0x0080;

constexpr int kMenuTemplateOk = 0;
constexpr int kMenuTemplateTruncated = -1; // the data ends inside an item or before the last level closes
constexpr int kMenuTemplateBadHeader = -2; // not version 0, or the items start past the end
constexpr int kMenuTemplateTooDeep = -3;   // more nested popups than kMenuTemplateMaxDepth

constexpr int kMenuTemplateMaxDepth = 16;

struct MenuTemplateEntry {
    unsigned flags = 0;   // without the end flag
    unsigned command = 0; // 0 for popups
    std::u16string text;
    bool popup = false;
    int depth = 0;  // 0 for items of the top level
    int closes = 0; // levels that end after this entry
};

int ParseMenuTemplate(const uint8_t* data, size_t size, std::vector<MenuTemplateEntry>* entries);
