// The chat markup parser and the link map: any bytes as a chat line, with the box's
// size limit and links setting taken from the first byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "controls/ChatLinkMap.h"
#include "controls/ChatMarkup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ChatBoxSettings box;
    // The low seven bits give limits from 0 to 6350 in steps of 50.
    box.sizeLimit = (data[0] & 0x7F) * 50;
    box.linksEnabled = (data[0] & 0x80) != 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<ChatRun> runs = ParseChatMarkup(text, box);

    // The parser is expected to stop at the first zero byte, so the counts below must leave out
    // what follows it.
    text = text.substr(0, text.find('\0'));
    size_t opens = 0;
    for (char c : text)
        opens += c == '<';
    // Each '<' starts a run, and text ahead of the first one adds another: "a<b>c<" gives 3.
    const size_t expected = text.empty() ? 0 : opens + (text[0] != '<');
    if (runs.size() != expected)
        std::abort();

    CChatLinkMap links;
    size_t visible = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const ChatRun& run = runs[i];
        visible += run.text.size();
        const size_t lt = run.text.find('<');
        // A '<' in visible text only ever opens an untagged run, which then holds no '>'.
        if (lt != std::string::npos && (run.tagged || lt != 0))
            std::abort();
        if (lt == 0 && run.text.find('>') != std::string::npos)
            std::abort();
        // Only the first run can be plain text without a leading '<'.
        if (i > 0 && !run.tagged && lt != 0)
            std::abort();
        const ChatStyleRecord& s = run.style;
        // Both names must be terminated inside their arrays.
        if (!std::memchr(s.faceName, 0, sizeof(s.faceName)) || !std::memchr(s.linkTarget, 0, sizeof(s.linkTarget)))
            std::abort();
        // The default height is exempt, as it may lie above a small limit.
        if (run.tagged && s.height > box.sizeLimit && s.height != kChatDefaultHeight)
            std::abort();
        if (!run.tagged && (s.effects || s.signFlag || s.linkTarget[0]))
            std::abort();
        if ((s.effects & kChatLink) && !box.linksEnabled)
            std::abort();
        if (run.hasFace && (run.faceNumber < -99 || run.faceNumber > 999))
            std::abort();
        links.Remember(run);
    }
    // Parsing may only remove characters from the line, not add any.
    if (visible > text.size())
        std::abort();
    // Looked up only after all runs are remembered, so a link must still be found when later runs,
    // even with the same text, have followed it.
    for (const ChatRun& run : runs) {
        // The -1 marks a sign that Lookup did not set.
        int sign = -1;
        const std::string target = links.Lookup(run.text, sign);
        if ((run.style.effects & kChatLink) && sign == -1)
            std::abort();
        if (target.size() >= kChatLinkBytes)
            std::abort();
    }
    return 0;
}
