#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "transport/PlatformProfile.h"

// The platform's separator as text, for composing expected paths.
inline std::string Sep()
{
    return std::string(1, PathSeparator());
}

// A fresh folder under the system's temporary folder for one test, removed
// with everything in it at the end. Relative names use '/', which both
// platforms accept; paths handed out use the platform's separator.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const auto candidate = base / ("skintest-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) m_path = candidate.string();
        }
        EXPECT_FALSE(m_path.empty());
    }
    ~ScratchFolder()
    {
        std::error_code error;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
    }
    // The folder with its trailing separator.
    std::string Dir() const { return m_path + Sep(); }
    std::string Native(const std::string& relative) const
    {
        std::string path = Dir() + relative;
        for (char& c : path)
            if (c == '/') c = PathSeparator();
        return path;
    }
    std::string MakeFolder(const std::string& relative) const
    {
        std::error_code error;
        std::filesystem::create_directories(Native(relative), error);
        EXPECT_FALSE(error) << relative;
        return Native(relative);
    }
    std::string WriteFile(const std::string& relative, const std::string& text) const
    {
        const std::string path = Native(relative);
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr) << path;
        if (file) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
        return path;
    }
    std::string ReadFile(const std::string& relative) const
    {
        std::string text;
        if (FILE* file = std::fopen(Native(relative).c_str(), "rb")) {
            int c;
            while ((c = std::fgetc(file)) != EOF) text.push_back(static_cast<char>(c));
            std::fclose(file);
        }
        return text;
    }

private:
    std::string m_path;
};

// A skin folder "skins/<name>" with a skin.ini holding text; returns the skin.ini path.
inline std::string MakeSkin(const ScratchFolder& root, const std::string& name, const std::string& ini = "[SKIN]\r\n")
{
    root.MakeFolder("skins/" + name);
    return root.WriteFile("skins/" + name + "/skin.ini", ini);
}
