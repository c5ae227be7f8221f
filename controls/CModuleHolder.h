#pragma once
#include <windows.h>

// Holds one loaded library and frees it when it goes away.
class CModuleHolder {
public:
    CModuleHolder() = default;
    ~CModuleHolder();
    CModuleHolder(const CModuleHolder&) = delete;
    CModuleHolder& operator=(const CModuleHolder&) = delete;

    // Takes the module and its load count; one held before is freed.
    void Hold(HMODULE module);
    HMODULE Get() const { return m_module; }
    bool IsHeld() const { return m_module != nullptr; }

private:
    HMODULE m_module = nullptr;
};
