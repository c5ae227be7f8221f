#pragma once
// A bounded view of a notification's data for the chat lines: words and texts are read
// only where the record really has them, so a short or unterminated record gives no
// line instead of an over-read.

#include <cstddef>
#include <cstdint>
#include <string_view>

class ChatLineRecord {
public:
    ChatLineRecord(const void* data, size_t size)
        : m_data(static_cast<const char*>(data)), m_size(data ? size : 0)
    {
    }

    size_t Size() const { return m_size; }
    bool Has(size_t bytes) const { return m_size >= bytes; }
    // False (value 0) when the word does not lie wholly inside the record.
    bool Int(size_t offset, int32_t& value) const;
    int32_t IntOr0(size_t offset) const;
    // The bytes of a text field up to its first zero, read no further than the field's
    // size or the record's end; empty when the field starts beyond the record.
    std::string_view Text(size_t offset, size_t fieldBytes) const;
    // A text field that runs to the record's end.
    std::string_view TextToEnd(size_t offset) const;

private:
    const char* m_data;
    size_t m_size;
};
