#include "framework/CGameDoc.h"
