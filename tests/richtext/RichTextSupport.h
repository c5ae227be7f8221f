#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/CRichTextBox.h"
#include "platform/CDialog.h"
#include "tests/platform/TestSupport.h"
#include "tests/richtext/RichTextTestRes.h"

// Code page 936 text as the control holds it.
std::wstring Wide(const std::string& text);
// The whole text of a rich edit control, one character per position.
std::wstring ControlText(const CRichEditCtrl& box);
// The format that a range of characters has throughout; mask bits that are not
// the same over the range are cleared by the control.
CHARFORMATA FormatOf(CRichEditCtrl& box, long first, long last);
// The bytes of a .bmp file of a solid colour.
std::vector<uint8_t> BitmapFileBytes(int width, int height, COLORREF colour);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A folder of its own for one test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    // The folder with its trailing separator, as a face folder is given.
    std::string Prefix() const;

private:
    std::filesystem::path m_path;
};

// A chat pane's log as the pane sets it up, and the pane's handling of link
// clicks: on the button going down, the text of the link's range is read with
// the selection kept, looked up, and the click noted with its target.
class LogPane : public CDialog {
public:
    struct Click {
        std::string target;
        int sign = 0;
        long first = 0;
    };

    LogPane() : CDialog(IDD_TEST_LOG_PANE) {}

    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

    // Sends the pane the EN_LINK that the log sends for a click on that range.
    LRESULT ClickLink(long first, long last, UINT mouseMessage = WM_LBUTTONDOWN);

    CRichTextBox log;
    std::vector<Click> clicks;
};
