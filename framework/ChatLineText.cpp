/*
 * Cleans the texts that go into a chat line and fits them into its fixed size. Each name or text
 * first goes through the cleaning function for its kind, and the results are then handed to
 * ComposeChatLine as arguments. There the format's literals and numbers are measured first, the
 * texts share the bytes that remain, and ChatMarkupCutLength shortens those that exceed their
 * share. No state is kept between calls.
 */
#include "framework/ChatLineText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/Cp936Text.h"
#include "transport/Log.h"

namespace {

constexpr char kFullWidthLess[] = "＜";
constexpr std::string_view kFaceTagHead = "<><z=";

std::string_view UpToZero(std::string_view text)
{
    const size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// Appends the character at text[at] unless it is a control byte or a lead byte
// without its trail; returns its length.
size_t CopyShownChar(std::string_view text, size_t at, std::string& out)
{
    const size_t n = Cp936CharLength(text, at);
    const uint8_t b = uint8_t(text[at]);
    if (n == 2)
        out.append(text.substr(at, 2));
    else if (b >= 0x20 && b != 0x7F && !IsCp936LeadByte(b))
        out.push_back(char(b));
    return n;
}

// The face number of "<><z=n>" at text[at], or 0 when no such tag stands there;
// length receives the tag's length.
int FaceTagAt(std::string_view text, size_t at, size_t& length)
{
    if (text.substr(at, kFaceTagHead.size()) != kFaceTagHead)
        return 0;
    size_t i = at + kFaceTagHead.size();
    int number = 0;
    int digits = 0;
    // Stopping after four digits keeps the number small; a fifth digit then fails the test for '>'
    // below.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
        // A leading zero is refused, so each face has just one accepted spelling.
        if (digits == 0 && text[i] == '0')
            return 0;
        number = number * 10 + (text[i] - '0');
        ++digits;
        ++i;
    }
    if (digits == 0 || i >= text.size() || text[i] != '>' || number < kChatMinFace || number > kChatMaxFace)
        return 0;
    // In "<><z=25>" the digits start at 5 and the last '>' stands at 7, so the length is 8. It is
    // set only on success, so callers must look at the returned number first.
    length = i + 1 - at;
    return number;
}

}  // namespace

std::string ChatPlainName(std::string_view name)
{
    name = UpToZero(name.substr(0, kChatMaxFieldText));
    std::string out;
    out.reserve(name.size());
    for (size_t at = 0; at < name.size();) {
        if (name[at] == '<') {
            out += kFullWidthLess;
            ++at;
        } else {
            at += CopyShownChar(name, at, out);
        }
    }
    return out;
}

std::string ChatPlayerText(std::string_view text)
{
    text = UpToZero(text.substr(0, kChatMaxFieldText));
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (text[at] != '<') {
            at += CopyShownChar(text, at, out);
            continue;
        }
        size_t length = 0;
        // Every '<' in the result comes from ChatFaceTag, since any other is dropped with its tag
        // or replaced. For "<><z=300>" the face test fails, "<>" is dropped, and the next round
        // drops "<z=300>".
        if (const int face = FaceTagAt(text, at, length); face != 0) {
            out += ChatFaceTag(face);
            at += length;
        } else if (const size_t close = text.find('>', at); close != std::string_view::npos) {
            at = close + 1;  // a tag the player may not send
        } else {
            out += kFullWidthLess;
            ++at;
        }
    }
    return out;
}

std::string ChatSystemText(std::string_view text)
{
    return std::string(UpToZero(text.substr(0, kChatMaxFieldText)));
}

size_t ChatMarkupCutLength(std::string_view text, size_t maxBytes)
{
    size_t cut = Cp936PrefixLength(text, maxBytes);
    if (cut == text.size())
        return cut;
    // A plain byte search is enough because '<' and '>' lie below 0x40, where no double-byte
    // character has its second byte. For "ab<c=255>cd" and a cut at 6, the '<' is at 2 and its '>'
    // at 8, so the cut moves back to 2.
    const size_t open = text.rfind('<', cut == 0 ? 0 : cut - 1);
    // With a cut of 0 the search can still find a '<' at 0; the second test then leaves the cut
    // alone.
    if (open != std::string_view::npos && open < cut) {
        const size_t close = text.find('>', open);
        if (close == std::string_view::npos || close >= cut)
            cut = open;
    }
    return cut;
}

std::string ChatInputLine(std::string_view typed)
{
    typed = UpToZero(typed);
    return std::string(typed.substr(0, Cp936PrefixLength(typed, kChatInputMaxBytes)));
}

std::string ChatFaceTag(int face)
{
    if (face < kChatMinFace || face > kChatMaxFace)
        return {};
    // The longest tag, for face 256, takes 9 characters and the zero.
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "<><z=%d>", face);
    return buffer;
}

// Works in two passes, so that the room for texts is known before one is cut. The arguments only
// hold views, so the strings behind them must live until the call returns.
std::string ComposeChatLine(std::string_view format, std::initializer_list<ChatArg> args)
{
    // First pass: the format's own bytes and numbers, and the texts' lengths.
    std::vector<std::string> numbers;
    std::vector<std::string_view> texts;
    std::vector<bool> isText;
    const ChatArg* next = args.begin();
    size_t fixed = 0;
    std::string literal;
    std::vector<std::string> ownLiterals;  // before each conversion, and the tail
    for (size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%' || at + 1 >= format.size()) {
            literal.push_back(format[at]);
            continue;
        }
        const char conv = format[++at];
        if (conv == '%') {
            literal.push_back('%');
            continue;
        }
        // An unknown conversion is copied as written and uses up no argument.
        if (conv != 's' && conv != 'd') {
            literal.push_back('%');
            literal.push_back(conv);
            continue;
        }
        fixed += literal.size();
        ownLiterals.push_back(std::move(literal));
        // A moved-from string has an unspecified value, so it is cleared before the next literal
        // is gathered.
        literal.clear();
        // A missing argument gives 0 for %d and an empty text for %s, and so does an argument of
        // the other kind.
        const ChatArg arg = next != args.end() ? *next++ : ChatArg(int32_t(0));
        if (conv == 's') {
            texts.push_back(arg.IsText() ? arg.Text() : std::string_view());
            isText.push_back(true);
        } else {
            numbers.push_back(std::to_string(arg.IsText() ? 0 : arg.Number()));
            fixed += numbers.back().size();
            isText.push_back(false);
        }
    }
    fixed += literal.size();
    ownLiterals.push_back(std::move(literal));

    if (fixed > kChatLineBytes - 1) {
        LogWrite("chat line: the format alone needs %u bytes", unsigned(fixed));
        return {};
    }

    // The room left is shared among the texts: the shortest keep their length, the
    // longer ones get equal parts of the rest.
    size_t room = kChatLineBytes - 1 - fixed;
    std::vector<size_t> allowed(texts.size());
    std::vector<size_t> order(texts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return texts[a].size() < texts[b].size(); });
    for (size_t k = 0; k < order.size(); ++k) {
        // Going from the shortest up, what a short text leaves over is passed on to the longer
        // ones. With 200 bytes of room and texts of 20, 150 and 300, the shares are 66, 90 and 90,
        // so 20, 90 and 90 bytes are allowed.
        const size_t share = room / (order.size() - k);
        const size_t i = order[k];
        allowed[i] = std::min(texts[i].size(), share);
        room -= allowed[i];
    }

    std::string line;
    line.reserve(kChatLineBytes);
    size_t t = 0;
    size_t n = 0;
    // ownLiterals holds one entry more than isText, the tail, which is added after the loop. Texts
    // and numbers each have their own running index, because they were collected in separate
    // lists.
    for (size_t piece = 0; piece < isText.size(); ++piece) {
        line += ownLiterals[piece];
        if (isText[piece]) {
            line.append(texts[t].substr(0, ChatMarkupCutLength(texts[t], allowed[t])));
            ++t;
        } else {
            line += numbers[n++];
        }
    }
    line += ownLiterals.back();
    return line;
}
