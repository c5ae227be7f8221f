/*
 * Reads a column spec, a text whose fields come in threes: a name and two numbers. Columns and
 * Find each split a fresh copy of m_text and step through it alike, so an index from Find matches
 * the entry at that place in Columns. The helpers accept null pointers.
 */
#include "controls/ColumnSpec.h"

#include <climits>

#include "controls/Cp936Text.h"
#include "transport/Utilities.h"

namespace {

unsigned char FoldAscii(unsigned char b)
{
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

// Splits a copy of the column spec; the copy owns the bytes the fields point into.
int SplitSpec(const std::string& text, std::string& copy, std::vector<char*>& fields)
{
    copy = text;
    fields.assign(kMaxColumnSpecFields, nullptr);
    char* rest = nullptr;
    return SplitFields(copy.data(), fields.data(), kMaxColumnSpecFields, &rest);
}

} // namespace

int ReadDecimalField(const char* field)
{
    if (!field) return 0;
    const char* p = field;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Holding the value at 2147483648 prevents overflow on long digit strings and still lets a
        // minus sign reach INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

bool EqualIgnoringCase936(const char* a, const char* b)
{
    if (!a || !b) return a == b;
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    for (;;) {
        if (IsCp936LeadByte(*p) && IsCp936TrailByte(p[1])) {
            // Double-byte characters must match exactly, since folding a trail byte would equate
            // different characters. If b ends here, the first comparison fails and q[1] is not
            // read.
            if (p[0] != q[0] || p[1] != q[1]) return false;
            p += 2;
            q += 2;
            continue;
        }
        if (FoldAscii(*p) != FoldAscii(*q)) return false;
        if (!*p) return true;
        ++p;
        ++q;
    }
}

std::vector<ColumnSpecEntry> ColumnSpec::Columns() const
{
    std::string copy;
    std::vector<char*> fields;
    const int count = SplitSpec(m_text, copy, fields);
    std::vector<ColumnSpecEntry> columns;
    // An incomplete last group is dropped: 7 fields give the entries at 0 and 3.
    for (int i = 0; i + 2 < count; i += 3)
        columns.push_back({fields[i], ReadDecimalField(fields[i + 1]), ReadDecimalField(fields[i + 2])});
    return columns;
}

int ColumnSpec::Find(const char* name) const
{
    if (!name) return -1;
    std::string copy;
    std::vector<char*> fields;
    const int count = SplitSpec(m_text, copy, fields);
    // A name in field 3 is column 1. With duplicate names the first one wins.
    for (int i = 0; i + 2 < count; i += 3)
        if (EqualIgnoringCase936(fields[i], name)) return i / 3;
    return -1;
}
