#pragma once
#include <string>

#include "controls/ChatLinkMap.h"
#include "controls/ChatMarkup.h"
#include "platform/CFont.h"
#include "platform/CRichEditCtrl.h"

// The chat log: a rich edit 2.0 control that appends chat markup texts at its end,
// run by run, with each run's format, face pictures as static OLE pictures and the
// link map of the link runs, and scrolls to the end after every text. Its window is
// the "RichEdit20A" control of a pane's template, attached when the pane binds its
// controls. The box answers no link clicks itself: its owner takes the EN_LINK, reads
// the text of the link's range and asks LookupLink for the target.
class CRichTextBox : public CRichEditCtrl {
public:
    CRichTextBox() = default;

    virtual void SetAutoUrlDetect(BOOL enable);
    // The prefix of the face pictures' file names, ending in a path separator.
    void SetFaceDir(const std::string& folder) { m_faceDir = folder; }
    const std::string& GetFaceDir() const { return m_faceDir; }
    void EnableLinks(BOOL enable) { m_linksEnabled = enable != FALSE; }
    bool AreLinksEnabled() const { return m_linksEnabled; }
    // The largest height in twips that a markup size may ask for.
    void SetSizeLimit(int twips) { m_sizeLimit = twips; }
    int GetSizeLimit() const { return m_sizeLimit; }
    // The box's own font, 9-point "宋体" of the GB2312 character set.
    void SetDefaultFont();

    // Raised text limit: the control's default stops appending after 32,767 characters.
    static constexpr long kTextLimit = 0x7FFFFFFE;

    // Appends a markup text and scrolls. S_OK, or the status of a face picture that
    // could not be made: then what was appended before it stays and the rest of the
    // text is left out (logged).
    HRESULT AppendMarkup(const std::string& markup);
    // The target kept for exactly this visible text; signFlag is written only when
    // found. A text never used as a link answers an empty string.
    std::string LookupLink(const std::string& visibleText, int& signFlag) const;
    size_t GetLinkCount() const { return m_links.GetCount(); }

protected:
    void PreSubclassWindow() override;
    HRESULT AppendRun(const ChatRun& run, const CHARFORMATA& defaults);
    // Face picture n at the end of the text; a missing or unreadable file is skipped.
    HRESULT InsertFace(int number);

private:
    int m_sizeLimit = kChatDefaultSizeLimit;
    CFont m_font;
    std::string m_faceDir;
    bool m_linksEnabled = true;
    CChatLinkMap m_links;
};

// Makes the rich edit 2.0 library available: the layer's rich edit start-up, then
// riched20.dll held until the program ends. True when a module is held.
bool LoadRichEditLibrary();
