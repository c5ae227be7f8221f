#pragma once
// The column spec of a report list: name|width|format triples separated by '|'
// (format 0 left, 1 right, 2 centred; passed on as the list's column format).
// The text is split into at most 1024 fields; a '|' at the end gives one more,
// empty field; a last incomplete triple is ignored.

#include <string>
#include <vector>

constexpr int kMaxColumnSpecFields = 1024;

struct ColumnSpecEntry {
    std::string name;
    int width = 0;
    int format = 0;
};

class ColumnSpec {
public:
    ColumnSpec() = default;
    explicit ColumnSpec(const char* text) : m_text(text ? text : "") {}

    const std::string& Text() const { return m_text; }
    // One entry per whole triple, in order.
    std::vector<ColumnSpecEntry> Columns() const;
    // The position of the first triple whose name equals name regardless of the
    // case of ASCII letters; -1 when none (or name is null).
    int Find(const char* name) const;

private:
    std::string m_text;
};

// A field read as a decimal integer: leading blanks and a sign allowed, reading
// stops at the first other character, no digits gives 0; values beyond the
// range of int are held at its ends.
int ReadDecimalField(const char* field);

// Code-page-936 text compared regardless of the case of ASCII letters. A
// double-byte character is compared byte for byte: its second byte may lie in
// 'A'..'Z' or 'a'..'z' and is never folded.
bool EqualIgnoringCase936(const char* a, const char* b);
