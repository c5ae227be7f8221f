#pragma once
#include <windows.h>
#include <vector>

// A private copy of a dialog template of the resource module (DLGTEMPLATE or
// DLGTEMPLATEEX), so that a window made from it can have another style than
// the template says: forms and dialog bars are always child windows.
class CDialogTemplate {
public:
    // FALSE when the module has no such dialog or the resource is too short.
    BOOL Load(UINT id);
    BOOL IsLoaded() const { return !m_data.empty(); }
    DWORD GetStyle() const;
    void SetStyle(DWORD style);
    // As a child: WS_CHILD on, WS_POPUP and WS_VISIBLE off.
    void MakeChild();
    const DLGTEMPLATE* Get() const;

private:
    DWORD* StyleField();
    std::vector<DWORD> m_data; // DWORD-aligned, as CreateDialogIndirect needs
    bool m_extended = false;
};
