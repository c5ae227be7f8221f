/*
 * Reads the template through a bounds-checked cursor and keeps the open levels in a stack of flags
 * instead of recursing. Reading stops when the top level closes, so bytes after that are not
 * looked at. After an error the entries read so far stay in the list, so the return code must be
 * checked before they are used.
 */
#include "controls/MenuTemplate.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Word(unsigned* value)
    {
        // m_at never passes m_size, because each advance is checked first, so the unsigned
        // difference does not wrap.
        if (m_size - m_at < 2 || m_at > m_size) return false;
        *value = static_cast<unsigned>(m_data[m_at]) | (static_cast<unsigned>(m_data[m_at + 1]) << 8);
        m_at += 2;
        return true;
    }
    bool Text(std::u16string* text)
    {
        text->clear();
        for (;;) {
            unsigned c = 0;
            if (!Word(&c)) return false;
            if (c == 0) return true;
            text->push_back(static_cast<char16_t>(c));
        }
    }
    bool Skip(size_t count)
    {
        if (count > m_size - m_at) return false;
        m_at += count;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

int ParseMenuTemplate(const uint8_t* data, size_t size, std::vector<MenuTemplateEntry>* entries)
{
    entries->clear();
    if (!data) return kMenuTemplateBadHeader;
    Reader in(data, size);
    unsigned version = 0;
    unsigned headerSize = 0;
    if (!in.Word(&version) || !in.Word(&headerSize)) return kMenuTemplateTruncated;
    if (version != 0 || !in.Skip(headerSize)) return kMenuTemplateBadHeader;

    // One flag per open level: its last item has been seen.
    std::vector<bool> ending{false};
    while (!ending.empty()) {
        MenuTemplateEntry e;
        unsigned flags = 0;
        if (!in.Word(&flags)) return kMenuTemplateTruncated;
        e.popup = (flags & kMenuTemplatePopup) != 0;
        if (!e.popup && !in.Word(&e.command)) return kMenuTemplateTruncated;
        if (!in.Text(&e.text)) return kMenuTemplateTruncated;
        e.flags = flags & ~kMenuTemplateEnd;
        e.depth = static_cast<int>(ending.size()) - 1;
        const bool last = (flags & kMenuTemplateEnd) != 0;
        if (e.popup) {
            // The end flag of a popup belongs to the level it stands in, so it is noted before the
            // popup's own level is pushed. If the last top-level popup holds a single end item,
            // that item finds {true, false}, makes it {true, true}, closes both levels and gets
            // closes = 2.
            if (last) ending.back() = true;
            if (static_cast<int>(ending.size()) >= kMenuTemplateMaxDepth) return kMenuTemplateTooDeep;
            ending.push_back(false);
        } else {
            if (last) ending.back() = true;
            while (!ending.empty() && ending.back()) {
                ending.pop_back();
                ++e.closes;
            }
        }
        entries->push_back(std::move(e));
    }
    return kMenuTemplateOk;
}
