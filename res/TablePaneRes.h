#pragma once
// Resource numbers of the table pane.

#define IDD_TABLE_PANE 173
