#pragma once
#include <string>

#include "controls/CImageButton.h"
#include "framework/ChatLineFaces.h"
#include "platform/CImageList.h"
#include "platform/CWnd.h"

// The popup of face pictures under the chat pane's face button: one button per
// picture of the face folder, ten to a row. Choosing one hides the panel and sends
// its number to the owner (WM_USER+33207); losing the focus to a window outside
// hides it too.
class CFacePanel : public CWnd {
public:
    static constexpr UINT kFaceChosenMessage = WM_USER + 33207;

    CFacePanel() = default;

    void SetOwner(CWnd* owner) { m_owner = owner; }
    // The folder of the pictures and face.ini, ending in a separator; read when the
    // panel's window is made.
    void SetFaceDir(const std::string& folder) { m_faceDir = folder; }
    const std::string& GetFaceDir() const { return m_faceDir; }
    int GetFaceCount() const { return m_faceCount; }
    // The panel's size for its faces.
    SIZE GetPanelSize() const;
    // The button of face n, null when there is none.
    CImageButton* FindFaceButton(int face);

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

protected:
    // Every picture file of the folder that is a face (FaceNumberOfFileName), not
    // read-only and readable as a bitmap, up to 256; the count taken.
    int LoadFaces();
    bool AddFace(int index, int face, HBITMAP bitmap);
    void OnFaceCommand(int face);

private:
    CWnd* m_owner = nullptr;
    std::string m_faceDir;
    CImageList m_images;
    int m_faceCount = 0;
    int m_faceNumbers[kFacePanelMaxFaces] = {};
    CImageButton m_buttons[kFacePanelMaxFaces];
};
