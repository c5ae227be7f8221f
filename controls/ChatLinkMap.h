#pragma once
// The chat box's link map: the visible text of every link run to that run's style.
// A later run with the same text replaces the entry; entries live as long as the box,
// clearing the log's text does not remove them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "controls/ChatMarkup.h"

class CChatLinkMap
{
public:
    // Keeps run under its visible text when its style has the link effect; true if kept.
    bool Remember(const ChatRun& run);
    // The target kept for exactly this text (byte-wise); writes signFlag only when found.
    // A text never used as a link gives an empty string.
    std::string Lookup(std::string_view visibleText, int& signFlag) const;
    size_t GetCount() const { return m_links.size(); }

private:
    std::map<std::string, ChatStyleRecord, std::less<>> m_links;
};
