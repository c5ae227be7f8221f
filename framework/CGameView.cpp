/*
 * Fills the whole client area with the system's workspace colour.
 */
#include "framework/CGameView.h"

#include "platform/CDC.h"

void CGameView::OnDraw(CDC* dc)
{
    RECT client;
    GetClientRect(&client);
    FillRect(dc->GetSafeHdc(), &client, GetSysColorBrush(COLOR_APPWORKSPACE));
}
