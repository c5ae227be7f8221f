#pragma once
// The skin menu, as the program's resources hold it.
#define IDR_SKIN_MENU_131 131
#define ID_SKIN_MORE_RESOURCE 2100
