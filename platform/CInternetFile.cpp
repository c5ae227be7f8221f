/*
 * Reads a WinInet handle in blocks and asks for its HTTP status, refusing both once Close has
 * cleared the handle.
 */
#include "platform/CInternetFile.h"

#include <climits>

CInternetFile::~CInternetFile()
{
    Close();
}

int CInternetFile::Read(void* buffer, UINT count)
{
    if (!m_hFile || (!buffer && count)) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    // The result is an int with -1 kept for failure, so a larger count could not be reported.
    if (count > static_cast<UINT>(INT_MAX)) count = INT_MAX;
    DWORD read = 0;
    if (!::InternetReadFile(m_hFile, buffer, count, &read)) return -1;
    return static_cast<int>(read <= count ? read : count);
}

BOOL CInternetFile::QueryInfoStatusCode(DWORD& code) const
{
    code = 0;
    if (!m_hFile) return FALSE;
    DWORD value = 0;
    DWORD size = sizeof value;
    // The number flag makes WinInet write a DWORD instead of text.
    if (!::HttpQueryInfoA(m_hFile, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr))
        return FALSE;
    code = value;
    return TRUE;
}

void CInternetFile::Close()
{
    if (m_hFile) ::InternetCloseHandle(m_hFile);
    m_hFile = nullptr;
}
