/*
 * Builds a folder tree for the face files under the temporary folder and records each folder and
 * file it makes, so that the destructor can remove them again.
 */
#include <cstdio>

#include "tests/chatpane/ChatPaneTestSupport.h"

TempHallFolder::TempHallFolder()
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps test programs running at the same time apart; two objects within one
    // process would share the folder.
    m_root = std::string(temp) + "chatpane_hall_" + std::to_string(::GetCurrentProcessId()) + "\\";
    std::string folder = m_root;
    // Parents come first, as CreateDirectory makes one level at a time. The last folder made
    // becomes the face folder.
    for (const char* part : {"", "Share\\", "Share\\Image\\", "Share\\Image\\face\\"}) {
        folder = m_root + part;
        ::CreateDirectoryA(folder.c_str(), nullptr);
        m_folders.push_back(folder);
    }
    m_faceDir = folder;
}

TempHallFolder::~TempHallFolder()
{
    // DeleteFile refuses read-only files, so the attribute that AddFace may have set is cleared
    // first.
    for (const std::string& file : m_files) {
        ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(file.c_str());
    }
    // Deepest folder first, because RemoveDirectory removes only empty ones.
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it)
        ::RemoveDirectoryA(it->c_str());
}

void TempHallFolder::AddFile(const std::string& name, const std::string& bytes)
{
    const std::string path = m_faceDir + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    m_files.push_back(path);
}

void TempHallFolder::AddFace(const std::string& name, COLORREF colour, bool readOnly)
{
    const std::string path = m_faceDir + name;
    WriteFaceBitmap(path, colour);
    if (readOnly)
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    m_files.push_back(path);
}
