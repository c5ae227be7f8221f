/*
 * Fills a popup with one button per face picture and reports the chosen face to the owner.
 * WM_CREATE drives the loading: the image list is made, LoadFaces walks the folder and AddFace
 * turns each accepted bitmap into an image and a button. The face number doubles as the button's
 * control id, so a click comes back through OnCommand with the number to send. The folder must
 * therefore be set before the window is created.
 */
#include "framework/CFacePanel.h"

#include "platform/CBitmap.h"
#include "transport/Log.h"

SIZE CFacePanel::GetPanelSize() const
{
    return SIZE{FacePanelWidth(), FacePanelHeight(m_faceCount)};
}

// Searches the first m_faceCount slots. The count is set only after LoadFaces returns, so nothing
// is found during the first load.
CImageButton* CFacePanel::FindFaceButton(int face)
{
    for (int i = 0; i < m_faceCount; ++i)
        if (m_faceNumbers[i] == face)
            return &m_buttons[i];
    return nullptr;
}

int CFacePanel::LoadFaces()
{
    if (m_faceDir.empty())
        return 0;
    WIN32_FIND_DATAA found;
    const std::string pattern = m_faceDir + "*.bmp";
    HANDLE search = ::FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do {
        // In this loop continue goes to the condition below, so a skipped entry still moves the
        // search on to the next file.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const int face = FaceNumberOfFileName(found.cFileName);
        if (face == 0)
            continue;
        const std::string path = m_faceDir + found.cFileName;
        HBITMAP bitmap = static_cast<HBITMAP>(
            ::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (!bitmap)
            continue;
        // The count grows only on success, so the next picture takes the slot of one that failed
        // and the buttons leave no gap.
        if (AddFace(count, face, bitmap))
            ++count;
    } while (count < kFacePanelMaxFaces && ::FindNextFileA(search, &found));
    ::FindClose(search);
    return count;
}

bool CFacePanel::AddFace(int index, int face, HBITMAP bitmap)
{
    char tip[kFaceTooltipBytes] = {};
    const std::string ini = m_faceDir + "face.ini";
    const std::string key = std::to_string(face);
    ::GetPrivateProfileStringA("Remark", key.c_str(), "", tip, sizeof(tip), ini.c_str());

    CBitmap picture;
    picture.Attach(bitmap);  // deleted with the wrapper, once the list has its copy
    const int image = m_images.Add(&picture, RGB(255, 255, 255));
    if (image < 0)
        return false;

    // The index decides the cell and the face number decides the id; the two differ as soon as the
    // folder's numbers have gaps or come in another order.
    const FacePanelCellPos cell = FacePanelCellOf(index);
    const RECT rect{cell.x, cell.y, cell.x + kFacePanelCell, cell.y + kFacePanelCell};
    CImageButton& button = m_buttons[index];
    if (!button.Create("", WS_CHILD | WS_VISIBLE, rect, this, UINT(face)))
        return false;
    button.SetIcons(m_images.ExtractIcon(image), nullptr);
    button.SetTooltipText(tip, TRUE);
    button.SetColor(0, RGB(255, 255, 255), FALSE);
    button.SetColor(2, RGB(255, 255, 255), FALSE);
    button.ShadeColor(0, -255, FALSE);
    m_faceNumbers[index] = face;
    return true;
}

void CFacePanel::OnFaceCommand(int face)
{
    // SendMessage returns only when the owner has handled the choice, so the panel is hidden
    // before that work starts.
    ShowWindow(SW_HIDE);
    if (m_owner && m_owner->m_hWnd)
        m_owner->SendMessage(kFaceChosenMessage, WPARAM(face), 0);
}

BOOL CFacePanel::OnCommand(WPARAM wp, LPARAM lp)
{
    const int id = LOWORD(wp);
    // Ids outside the loaded faces go on to CWnd, so a stray command cannot send the owner a
    // number that has no picture.
    if (HIWORD(wp) == BN_CLICKED && id >= 1 && id <= kFacePanelMaxFaces && FindFaceButton(id)) {
        OnFaceCommand(id);
        return TRUE;
    }
    return CWnd::OnCommand(wp, lp);
}

BOOL CFacePanel::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_CREATE:
        *result = Default();
        if (*result == -1)
            return TRUE;
        // The list must exist before LoadFaces, because AddFace puts every picture into it.
        m_images.Create(kFaceImageSize, kFaceImageSize, ILC_COLOR24 | ILC_MASK, 50, 1);
        m_faceCount = LoadFaces();
        LogWrite("face panel: %d faces", m_faceCount);
        return TRUE;
    case WM_KILLFOCUS: {
        POINT cursor;
        RECT window;
        ::GetCursorPos(&cursor);
        GetWindowRect(&window);
        // Pressing a face button can take the focus from the panel while the cursor is still
        // inside. Hiding then would remove the button before its click arrives.
        if (!::PtInRect(&window, cursor))
            ShowWindow(SW_HIDE);
        break;
    }
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(&client);
        ::FillRect(reinterpret_cast<HDC>(wp), &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        *result = TRUE;
        // Handled here in full: the background is already white, so CWnd does not erase it again.
        return TRUE;
    }
    default:
        break;
    }
    return CWnd::OnWndMsg(msg, wp, lp, result);
}
