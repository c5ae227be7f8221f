/*
 * Reads words and texts out of a record, checking the offset against the record's size before
 * touching a byte. A text is not copied: the view points into the record's memory and is valid
 * only as long as that is.
 */
#include "framework/ChatLineRecord.h"

#include <cstring>

#include "framework/ChatLineText.h"

bool ChatLineRecord::Int(size_t offset, int32_t& value) const
{
    value = 0;
    // The offset is compared first because the unsigned subtraction would wrap for one past the
    // end. In a 10-byte record a word fits at 6 but not at 8.
    if (offset > m_size || m_size - offset < sizeof(int32_t))
        return false;
    std::memcpy(&value, m_data + offset, sizeof(value));
    return true;
}

int32_t ChatLineRecord::IntOr0(size_t offset) const
{
    int32_t value = 0;
    Int(offset, value);
    return value;
}

std::string_view ChatLineRecord::Text(size_t offset, size_t fieldBytes) const
{
    if (offset >= m_size)
        return {};
    size_t length = m_size - offset;
    if (length > fieldBytes)
        length = fieldBytes;
    if (length > kChatMaxFieldText)
        length = kChatMaxFieldText;
    const std::string_view field(m_data + offset, length);
    const size_t nul = field.find('\0');
    return nul == std::string_view::npos ? field : field.substr(0, nul);
}

std::string_view ChatLineRecord::TextToEnd(size_t offset) const
{
    return Text(offset, kChatMaxFieldText);
}
