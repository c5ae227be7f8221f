#pragma once
#include "platform/CDocument.h"

// The document of the game's single-document start. The table's state lives in
// the application and the panes, so the document holds nothing of its own.
class CGameDoc : public CDocument {
public:
    CGameDoc() = default;
};
