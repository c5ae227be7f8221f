#pragma once
#include <windows.h>
#include <wininet.h>

// An open URL of a CInternetSession: its data is read in blocks, and an HTTP
// answer gives its status code. Closed by Close or the destructor.
class CInternetFile {
public:
    explicit CInternetFile(HINTERNET handle) : m_hFile(handle) {}
    ~CInternetFile();
    CInternetFile(const CInternetFile&) = delete;
    CInternetFile& operator=(const CInternetFile&) = delete;

    // Bytes read, 0 at the end of the data, -1 on a failure (the platform's
    // error in GetLastError) or when the file is closed.
    int Read(void* buffer, UINT count);
    // The HTTP status code; FALSE when the answer has none (not HTTP).
    BOOL QueryInfoStatusCode(DWORD& code) const;
    void Close();
    HINTERNET GetHandle() const { return m_hFile; }

private:
    HINTERNET m_hFile = nullptr;
};
