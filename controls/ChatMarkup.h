#pragma once
// The chat markup: the tagged text of every chat, game-event and notice line.
//
// A text is cut into runs just before every '<'. A run that begins with '<' and holds
// a '>' has a tag, from that '<' to its first '>'; the rest is its visible text. Any
// other run is visible text as a whole. A tag sets, for its own run only:
//   s=  height in twips (default 180; a larger value is lowered to the box's limit)
//   c=  colour, a decimal COLORREF (default 0, black)
//   f=  face name (default "宋体"), up to the next ',' or the '>'
//   l=  link target, delimited like f=
//   e=  effect letters: b bold, i italic, u underline, l link (only while the box's
//       links are enabled), p sign flag
//   z=  face picture number, read from the next three characters
// Each attribute counts only at the first place where its two characters occur in the
// tag, and only when a '<', ',' or ' ' stands just before that place; so a tag without
// attributes, "<>" above all, gives every default. Untagged runs take size, colour and
// face from the box's own default format, with no effects.
//
// The texts are code page 936 bytes. Parsing is pure: the box inserts the runs it gets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The effect bits of a run, numbered like the rich edit control's character effects.
constexpr uint32_t kChatBold = 0x1;
constexpr uint32_t kChatItalic = 0x2;
constexpr uint32_t kChatUnderline = 0x4;
constexpr uint32_t kChatLink = 0x20;

constexpr int32_t kChatDefaultHeight = 180;   // twips: 9 points
constexpr uint32_t kChatDefaultColour = 0;
constexpr char kChatDefaultFace[] = "宋体";
constexpr uint8_t kChatCharSet = 134;         // GB2312
constexpr int32_t kChatDefaultSizeLimit = 2000;
constexpr size_t kChatFaceBytes = 32;         // 31 bytes and a NUL
constexpr size_t kChatLinkBytes = 256;        // 255 bytes and a NUL
constexpr size_t kChatMaxFaceFileName = 259;

// The style of one run, and what the link map keeps for a link run. The format the box
// applies always names bold, italic, underline, link, character set, face, colour and
// size; automatic colour is always off.
struct ChatStyleRecord
{
    uint32_t effects = 0;                  // kChat* bits
    int32_t height = 0;                    // twips
    uint32_t colour = 0;                   // COLORREF: 0x00BBGGRR
    uint8_t charSet = kChatCharSet;
    char faceName[kChatFaceBytes] = {};    // NUL-terminated
    char linkTarget[kChatLinkBytes] = {};  // NUL-terminated
    int32_t signFlag = 0;                  // 1 when e= held 'p'
};

// What the box knows when it parses: its limits, its links setting and its default
// character format (which untagged runs take).
struct ChatBoxSettings
{
    int32_t sizeLimit = kChatDefaultSizeLimit;
    bool linksEnabled = true;
    int32_t defaultHeight = kChatDefaultHeight;
    uint32_t defaultColour = kChatDefaultColour;
    std::string defaultFace = kChatDefaultFace;
};

struct ChatRun
{
    std::string text;          // visible text; empty for a run that is only a tag
    bool tagged = false;
    bool hasFace = false;      // insert face picture faceNumber before the text
    int32_t faceNumber = 0;
    ChatStyleRecord style;
};

// The runs of a markup text in order. The text ends at its first zero byte, as the C
// strings the box hands on do. An empty run (the text before a leading '<') is left out.
std::vector<ChatRun> ParseChatMarkup(std::string_view text, const ChatBoxSettings& settings);

// Sets run's style (and face picture) from a tag, '<' to '>' both included.
void ApplyChatTag(std::string_view tag, const ChatBoxSettings& settings, ChatRun& run);

// The file of face picture n: "<face folder><n>.bmp"; false (no picture) when the name
// would be longer than 259 bytes.
bool ChatFaceFileName(std::string_view faceFolder, int32_t number, std::string& name);
