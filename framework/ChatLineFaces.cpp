/*
 * Recognises face pictures by file name and computes the pixel layout of a grid ten cells wide,
 * with no state kept between calls.
 */
#include "framework/ChatLineFaces.h"

#include "framework/ChatLineText.h"

// The folder is appended as it stands, so hallDir must end in a backslash.
std::string FaceFolderOf(const std::string& hallDir)
{
    return hallDir + "Share\\Image\\face\\";
}

int FaceNumberOfFileName(std::string_view fileName)
{
    constexpr std::string_view kExtension = ".bmp";
    // Refusing a bare ".bmp" as well guarantees that stem[0] exists below.
    if (fileName.size() <= kExtension.size())
        return 0;
    const std::string_view stem = fileName.substr(0, fileName.size() - kExtension.size());
    const std::string_view extension = fileName.substr(stem.size());
    for (size_t i = 0; i < kExtension.size(); ++i) {
        const char c = extension[i];
        const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        if (lower != kExtension[i])
            return 0;
    }
    // Three digits at most keep the sum below from overflowing.
    if (stem.size() > 3 || stem[0] == '0')
        return 0;
    int number = 0;
    for (const char c : stem) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    return number >= kChatMinFace && number <= kChatMaxFace ? number : 0;
}

FacePanelCellPos FacePanelCellOf(int index)
{
    if (index < 0)
        index = 0;
    // Index 23 lies in column 3 of row 2, at x 72 and y 48.
    return {(index % kFacePanelColumns) * kFacePanelCell, (index / kFacePanelColumns) * kFacePanelCell};
}

int FacePanelWidth()
{
    return kFacePanelColumns * kFacePanelCell;
}

int FacePanelHeight(int count)
{
    if (count <= 0)
        return 0;
    if (count > kFacePanelMaxFaces)
        count = kFacePanelMaxFaces;
    // Rounds up to whole rows: 21 faces give (21 + 9) / 10 = 3 rows, 72 pixels.
    return kFacePanelCell * ((count + kFacePanelColumns - 1) / kFacePanelColumns);
}
