/*
 * Stands in for the two things the chat line formatter needs from outside: the application's state
 * and the raw bytes of a notification. A test writes the public fields of FakeChatContext directly
 * and the overrides return them. RecordBytes starts as zeros and is filled by chained calls, then
 * handed over as pointer and size.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/ChatLineContext.h"

// The application's answers, set by each test.
class FakeChatContext : public IChatLineContext {
public:
    std::map<int32_t, std::string> names;
    std::set<int32_t> members;
    std::set<int32_t> othersOnly;
    int32_t userId = 100;
    // Counted from zero, so the lines show table 5.
    int32_t tableNo = 4;
    bool randomSeating = false;
    bool lookerOn = false;
    int32_t gameId = 77;
    std::string windowTitle = "升级";
    std::string roomName = "新手房";
    std::string placeName = "一区";

    std::string GetUserName(int32_t id) const override
    {
        // find is used because operator[] would insert an entry and cannot be called in a const
        // method. An unknown id gives an empty name.
        const auto it = names.find(id);
        return it == names.end() ? std::string() : it->second;
    }
    int32_t GetUserId() const override { return userId; }
    int32_t GetTableNo() const override { return tableNo; }
    bool IsRandomSeating() const override { return randomSeating; }
    bool IsLookerOn() const override { return lookerOn; }
    bool IsMember(int32_t id) const override { return members.count(id) != 0; }
    bool IsOtherUserOnly(int32_t id) const override { return othersOnly.count(id) != 0; }
    int32_t GetGameId() const override { return gameId; }
    std::string GetWindowTitle() const override { return windowTitle; }
    std::string GetRoomName() const override { return roomName; }
    std::string GetPlaceName() const override { return placeName; }
};

// A notification's bytes, written word by word and text by text.
class RecordBytes {
public:
    // Fields a test leaves out read as 0, and a text shorter than its field is ended by the zeros
    // already there.
    explicit RecordBytes(size_t size) : m_bytes(size, 0) {}
    RecordBytes& Int(size_t offset, int32_t value)
    {
        // Copying bytes allows any alignment. Nothing checks the range, so offset + 4 must not
        // exceed the size.
        std::memcpy(m_bytes.data() + offset, &value, sizeof(value));
        return *this;
    }
    // Writes the text without its zero when it fills the field.
    RecordBytes& Text(size_t offset, const std::string& text)
    {
        // The limit is the end of the record, not of the field, so a long text runs on into the
        // next field. The offset must lie within the record, or the unsigned subtraction wraps.
        std::memcpy(m_bytes.data() + offset, text.data(), std::min(text.size(), m_bytes.size() - offset));
        return *this;
    }
    const void* data() const { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<char> m_bytes;
};
