/*
 * Parses chat markup into runs without touching the control. ParseChatMarkup cuts the text at each
 * '<' and fills a run's style through ApplyChatTag when it has a tag, or from the box's own format
 * when it has none. ApplyChatTag sets the defaults first, then looks up each attribute separately
 * with FindAttribute, so the order of attributes in a tag does not matter. Searches for attribute
 * and effect letters step by whole characters, because the second byte of a code page 936
 * character can equal an ASCII letter.
 */
#include "controls/ChatMarkup.h"

#include <cstring>
#include <limits>

#include "controls/Cp936Text.h"

namespace {

constexpr size_t kNone = std::string_view::npos;

bool IsNumberBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// An optionally signed decimal after leading blanks; stops at the first other
// character, gives 0 without digits and saturates instead of overflowing.
int32_t ReadNumber(std::string_view s)
{
    size_t at = 0;
    while (at < s.size() && IsNumberBlank(s[at]))
        ++at;
    bool negative = false;
    if (at < s.size() && (s[at] == '+' || s[at] == '-'))
        negative = s[at++] == '-';
    int64_t value = 0;
    // The cap is 2147483648, one above the int32 maximum, so that the negative limit can be
    // reached. "-99999999999" gives -2147483648 and the same digits without the sign give
    // 2147483647.
    constexpr int64_t kCap = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at)
        if (value < kCap)
            value = value * 10 + (s[at] - '0');
    if (value > kCap)
        value = kCap;
    if (negative)
        return int32_t(-value);
    return value >= kCap ? std::numeric_limits<int32_t>::max() : int32_t(value);
}

// Where the value of attribute "<name>=" starts, or kNone when it does not count: only
// its first occurrence is looked at, by characters, and it must follow '<', ',' or ' '.
size_t FindAttribute(std::string_view tag, char name)
{
    char before = 0;
    size_t beforeLength = 0;
    for (size_t at = 0; at < tag.size();) {
        // For 's' in "<c=255,s=200>" the match is at index 7 after a ',', so 9 is returned, where
        // "200" starts. In "<xs=9,s=200>" the first "s=" follows an 'x', and the search ends there
        // with kNone.
        const size_t n = Cp936CharLength(tag, at);
        if (n == 1 && tag[at] == name && at + 1 < tag.size() && tag[at + 1] == '=') {
            const bool counts = beforeLength == 1 && (before == '<' || before == ',' || before == ' ');
            return counts ? at + 2 : kNone;
        }
        before = tag[at];
        beforeLength = n;
        at += n;
    }
    return kNone;
}

// The text of a face, link or effect value: to the first ',' after it, else to the '>'.
std::string_view TextValue(std::string_view tag, size_t start)
{
    // The tag must end in '>', which ApplyChatTag has checked; an empty tag would make this wrap
    // round. In "<f=Arial,e=b>" the value runs from 3 to the ',' at 8.
    const size_t close = tag.size() - 1;
    size_t end = tag.find(',', start);
    if (end == kNone || end > close)
        end = close;
    return start < end ? tag.substr(start, end - start) : std::string_view();
}

void CopyBounded(char* out, size_t outSize, std::string_view text)
{
    // One byte is kept back for the NUL, so outSize must be at least 1.
    const size_t n = Cp936PrefixLength(text, outSize - 1);
    if (n)
        std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// The letters "bip" give 0x3 and set signFlag to 1. Unknown letters are passed over, and signFlag
// is written only for 'p', so the caller sets it to 0 beforehand.
uint32_t EffectBits(std::string_view letters, bool linksEnabled, int32_t& signFlag)
{
    uint32_t effects = 0;
    for (size_t at = 0; at < letters.size();) {
        const size_t n = Cp936CharLength(letters, at);
        if (n == 1) {
            switch (letters[at]) {
            case 'b': effects |= kChatBold; break;
            case 'i': effects |= kChatItalic; break;
            case 'u': effects |= kChatUnderline; break;
            case 'l':
                // With links off the target may still be in the style, but without this bit
                // CChatLinkMap::Remember does not keep the run.
                if (linksEnabled)
                    effects |= kChatLink;
                break;
            case 'p': signFlag = 1; break;
            default: break;
            }
        }
        at += n;
    }
    return effects;
}

void FillUntagged(const ChatBoxSettings& settings, ChatStyleRecord& style)
{
    style = ChatStyleRecord{};
    style.height = settings.defaultHeight;
    style.colour = settings.defaultColour;
    CopyBounded(style.faceName, sizeof(style.faceName), settings.defaultFace);
}

}  // namespace

void ApplyChatTag(std::string_view tag, const ChatBoxSettings& settings, ChatRun& run)
{
    ChatStyleRecord& style = run.style;
    style = ChatStyleRecord{};
    run.tagged = true;
    run.hasFace = false;
    run.faceNumber = 0;
    style.height = kChatDefaultHeight;
    style.colour = kChatDefaultColour;
    CopyBounded(style.faceName, sizeof(style.faceName), kChatDefaultFace);
    if (tag.size() < 2 || tag.front() != '<' || tag.back() != '>')
        return;   // not a tag: the defaults stand
    const std::string_view inside = tag.substr(0, tag.size() - 1);

    if (const size_t at = FindAttribute(tag, 's'); at != kNone) {
        style.height = ReadNumber(inside.substr(at));
        if (style.height > settings.sizeLimit)
            style.height = settings.sizeLimit;
    }

    // The number is a COLORREF with red in the lowest byte, so "c=255" is pure red.
    if (const size_t at = FindAttribute(tag, 'c'); at != kNone)
        style.colour = uint32_t(ReadNumber(inside.substr(at)));

    // An empty face names no font: the default stands.
    if (const size_t at = FindAttribute(tag, 'f'); at != kNone && !TextValue(tag, at).empty())
        CopyBounded(style.faceName, sizeof(style.faceName), TextValue(tag, at));

    if (const size_t at = FindAttribute(tag, 'l'); at != kNone)
        CopyBounded(style.linkTarget, sizeof(style.linkTarget), TextValue(tag, at));

    if (const size_t at = FindAttribute(tag, 'e'); at != kNone)
        style.effects = EffectBits(TextValue(tag, at), settings.linksEnabled, style.signFlag);

    if (const size_t at = FindAttribute(tag, 'z'); at != kNone) {
        // Three characters at most: a longer number names the picture of its first three digits.
        size_t end = at;
        // "<z=1234>" reads "123". In "<z=5,e=b>" the three characters are "5,e", and ReadNumber
        // stops at the ',' and gives 5.
        for (int i = 0; i < 3 && end < inside.size(); ++i)
            end += Cp936CharLength(inside, end);
        run.hasFace = true;
        run.faceNumber = ReadNumber(inside.substr(at, end - at));
    }
}

std::vector<ChatRun> ParseChatMarkup(std::string_view text, const ChatBoxSettings& settings)
{
    if (const size_t nul = text.find('\0'); nul != kNone)
        text = text.substr(0, nul);
    std::vector<ChatRun> runs;
    size_t start = 0;
    // "Hi <e=b>there" gives an untagged "Hi " and a bold "there". In "a<b" the second piece has no
    // '>', so "<b" stays visible text. The search begins after the piece's first byte, so end is
    // always beyond start and the loop moves on.
    while (start < text.size()) {
        // '<' is never a trail byte, so a byte search cuts between characters.
        size_t end = text.find('<', start + 1);
        if (end == kNone)
            end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        ChatRun run;
        const size_t close = piece.front() == '<' ? piece.find('>') : kNone;
        if (close != kNone) {
            ApplyChatTag(piece.substr(0, close + 1), settings, run);
            run.text = std::string(piece.substr(close + 1));
        } else {
            FillUntagged(settings, run.style);
            run.text = std::string(piece);
        }
        runs.push_back(std::move(run));
        start = end;
    }
    return runs;
}

bool ChatFaceFileName(std::string_view faceFolder, int32_t number, std::string& name)
{
    name.assign(faceFolder);
    name += std::to_string(number);
    name += ".bmp";
    // The ".bmp" counts too: with a two-digit number the folder prefix may have 253 bytes, as 253
    // + 2 + 4 = 259.
    if (name.size() > kChatMaxFaceFileName) {
        name.clear();
        return false;
    }
    return true;
}
