#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/FrameworkText.h"

// The lines the stand-in skin library in that folder (with its trailing
// backslash) logged since this object was made.
class SkinLog {
public:
    explicit SkinLog(const std::string& folder) : m_path(folder + "qvSkin.log"), m_start(Size()) {}
    std::vector<std::string> Lines() const
    {
        FILE* file = std::fopen(m_path.c_str(), "rb");
        if (!file) return {};
        std::fseek(file, static_cast<long>(m_start), SEEK_SET);
        std::string text;
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
        std::fclose(file);
        // A line the library is still writing is left for the next look.
        const size_t end = text.rfind('\n');
        text.resize(end == std::string::npos ? 0 : end + 1);
        return SplitLines(text);
    }
    bool Has(const std::string& start) const
    {
        for (const std::string& line : Lines())
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }

private:
    size_t Size() const
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(m_path, error);
        return error ? 0 : static_cast<size_t>(size);
    }
    std::string m_path;
    size_t m_start;
};
