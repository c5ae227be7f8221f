#pragma once
// What the game's notification handler asks of the points and record pane.

#include <string>

class IPointsPaneOps {
public:
    virtual ~IPointsPaneOps() = default;

    virtual void ClearCapturedPoints() = 0;
    // The table's page: the pane's web pane opens the address. The window side
    // posts it as a heap copy that the pane frees, and frees it itself when the
    // post fails.
    virtual void OnTableText(const std::string& address) = 0;
};
