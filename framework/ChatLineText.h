#pragma once
// The texts that go into chat markup lines, made safe and composed with bounds.
//
// Names and other people's texts are shown, never interpreted: a name loses every
// markup character, a player's text keeps only the face tags the client itself sends
// ("<><z=n>", n 1..256) and loses every other tag and every line break. The system's
// own texts keep their markup. Every line is composed into a buffer of kChatLineBytes:
// when the pieces do not fit, the longest texts are cut (never inside a double-byte
// character or a tag), while the format's own parts, its line break above all, stay.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// A line and its terminating zero.
constexpr size_t kChatLineBytes = 256;
// Texts read from a record are looked at no further than this.
constexpr size_t kChatMaxFieldText = 4096;
// The faces a player may send: "<><z=n>" with n in this range.
constexpr int kChatMinFace = 1;
constexpr int kChatMaxFace = 256;

// '<' shown as the full-width "＜"; line breaks, control bytes and broken
// double-byte characters dropped.
std::string ChatPlainName(std::string_view name);
// A player's text: "<><z=n>" kept, every other tag (a '<' up to its '>') dropped, a
// '<' without a '>' shown as "＜", line breaks, control bytes and broken characters dropped.
std::string ChatPlayerText(std::string_view text);
// The system's own text: markup kept; only the zero bytes end it.
std::string ChatSystemText(std::string_view text);

// The length of the longest prefix of at most maxBytes that splits no double-byte
// character and leaves no tag open.
size_t ChatMarkupCutLength(std::string_view text, size_t maxBytes);

// What the user typed, as sent: at most 61 bytes (the request's text field and its
// zero), cut on a character boundary.
constexpr size_t kChatInputMaxBytes = 61;
std::string ChatInputLine(std::string_view typed);

// "<><z=n>" for a face in 1..256; empty otherwise.
std::string ChatFaceTag(int face);

// One argument of a line's format: a number for %d, a text for %s. Texts must be made
// safe first (ChatPlainName, ChatPlayerText or ChatSystemText).
class ChatArg {
public:
    ChatArg(int32_t number) : m_isText(false), m_number(number) {}
    ChatArg(std::string_view text) : m_isText(true), m_text(text) {}
    ChatArg(const std::string& text) : m_isText(true), m_text(text) {}
    ChatArg(const char* text) : m_isText(true), m_text(text ? text : "") {}
    bool IsText() const { return m_isText; }
    int32_t Number() const { return m_number; }
    std::string_view Text() const { return m_text; }

private:
    bool m_isText;
    int32_t m_number = 0;
    std::string_view m_text;
};

// The line of a format of the program's own (only %s, %d and %% are read) with its
// arguments, at most kChatLineBytes - 1 bytes. Empty when even the format's own
// parts do not fit (logged).
std::string ComposeChatLine(std::string_view format, std::initializer_list<ChatArg> args);
