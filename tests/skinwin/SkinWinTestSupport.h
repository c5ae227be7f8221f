/*
 * Gives the skin window tests their files: the paths of the skin beside the test program, and a
 * scratch folder in which a test can build skins of its own. File names are appended straight to
 * the folder strings, so those have to end in a backslash. BitmapSize lets a test check a picture
 * by its measurements.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "framework/FrameworkText.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls2/Controls2TestSupport.h"
#include "tests/skinwin/SkinLogReader.h"
#include "tools/skinart/RgbImage.h"

// The stand-in library and the skin "skin1" lie beside the test program.
inline std::string ProgramFolder()
{
    return BesideTheProgram("");
}
inline std::string Skin1Ini()
{
    return ProgramFolder() + "skins\\skin1\\skin.ini";
}

// A scratch program folder under the temporary folder, removed at the end.
class ScratchDir {
public:
    ScratchDir()
    {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        for (int i = 0; i < 100 && m_path.empty(); ++i) {
            const auto candidate = base / ("skinwin-" + std::to_string(random()));
            std::error_code error;
            // create_directory gives false for a folder that already exists, so a name in use is
            // passed over and the destructor can only remove a tree made here.
            if (std::filesystem::create_directory(candidate, error)) m_path = candidate.string() + "\\";
        }
        EXPECT_FALSE(m_path.empty());
    }
    ~ScratchDir()
    {
        std::error_code error;
        // An empty path means no folder was made; the error_code form keeps a failed removal from
        // throwing out of the destructor.
        if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
    }
    const std::string& Dir() const { return m_path; }
    // A skin folder skins\<name> with that skin.ini and, when given, an OperateBK picture.
    std::string MakeSkin(const std::string& name, const std::string& ini, const RgbImage* operate = nullptr) const
    {
        const std::string folder = m_path + "skins\\" + name + "\\";
        std::filesystem::create_directories(folder);
        if (FILE* file = std::fopen((folder + "skin.ini").c_str(), "wb")) {
            std::fwrite(ini.data(), 1, ini.size(), file);
            std::fclose(file);
        }
        if (operate) EXPECT_TRUE(operate->WriteBmp24(folder + "OperateBK.bmp"));
        return folder + "skin.ini";
    }

private:
    std::string m_path;
};

inline SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}
