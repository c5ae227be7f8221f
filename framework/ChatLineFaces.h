#pragma once
// The face pictures of the chat pane: which files of the hall's face folder are faces,
// and where the face panel puts their buttons.

#include <string>
#include <string_view>

constexpr int kFacePanelMaxFaces = 256;
constexpr int kFacePanelColumns = 10;
constexpr int kFacePanelCell = 24;   // pixels, square
constexpr int kFaceImageSize = 20;   // pixels, square
constexpr int kFaceTooltipBytes = 254;

// "<hall folder>Share\Image\face\".
std::string FaceFolderOf(const std::string& hallDir);

// The face number of a file name "n.bmp" (extension in any case): n a plain decimal
// number 1..256 without sign, blanks or leading zeros; 0 for every other name.
int FaceNumberOfFileName(std::string_view fileName);

struct FacePanelCellPos {
    int x;
    int y;
};
// The cell of the button at index (counted from 0 in the order the faces were taken).
FacePanelCellPos FacePanelCellOf(int index);
// The panel's width and height for count faces: 240 wide, a 24-pixel row for each row begun.
int FacePanelWidth();
int FacePanelHeight(int count);
