#pragma once
// Resource numbers of the chat pane.

#define IDD_CHAT_PANE 171
#define IDI_CHAT_FACE_BUTTON 172
// The log control of every chat pane template.
#define IDC_CHAT_LOG 1005
