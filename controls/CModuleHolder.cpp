/*
 * Owns one module's load count, released on replacement or destruction.
 */
#include "controls/CModuleHolder.h"

CModuleHolder::~CModuleHolder()
{
    if (m_module) ::FreeLibrary(m_module);
}

void CModuleHolder::Hold(HMODULE module)
{
    if (m_module) ::FreeLibrary(m_module);
    m_module = module;
}
