/*
 * Opens a WinInet session in the constructor and hands out each opened URL as a separately owned
 * CInternetFile. The constructor cannot report failure, so callers ask IsOpen or see OpenURL
 * return null.
 */
#include "platform/CInternetSession.h"

#include <cstring>
#include <string>

namespace {

bool HasWebScheme(LPCSTR url)
{
    return ::_strnicmp(url, "http://", 7) == 0 || ::_strnicmp(url, "https://", 8) == 0;
}

std::string ProgramName()
{
    char path[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A path that does not fit returns n equal to MAX_PATH; the name is then left empty and
    // "client" is used, not a cut-off path.
    std::string name(path, n < MAX_PATH ? n : 0);
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name.empty() ? std::string("client") : name;
}

} // namespace

CInternetSession::CInternetSession(LPCSTR agent, DWORD access)
{
    const std::string name = agent ? std::string(agent) : ProgramName();
    m_hSession = ::InternetOpenA(name.c_str(), access, nullptr, nullptr, 0);
}

CInternetSession::~CInternetSession()
{
    Close();
}

std::unique_ptr<CInternetFile> CInternetSession::OpenURL(LPCSTR url, DWORD flags, LPCSTR headers)
{
    if (!m_hSession) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!url || !HasWebScheme(url)) {
        ::SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return nullptr;
    }
    // Length -1 tells WinInet to measure the zero-terminated headers itself.
    HINTERNET file = ::InternetOpenUrlA(m_hSession, url, headers, headers ? static_cast<DWORD>(-1) : 0, flags, 0);
    if (!file) return nullptr;
    return std::make_unique<CInternetFile>(file);
}

BOOL CInternetSession::SetOption(DWORD option, DWORD value)
{
    return m_hSession ? ::InternetSetOptionA(m_hSession, option, &value, sizeof value) : FALSE;
}

void CInternetSession::Close()
{
    if (m_hSession) ::InternetCloseHandle(m_hSession);
    m_hSession = nullptr;
}
