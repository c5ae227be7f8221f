#include "framework/PageOpenThread.h"

#include <mutex>
#include <set>

#include "framework/AccountEvents.h"
#include "framework/UrlOpener.h"
#include "transport/Log.h"

namespace {

struct PageJob {
    HWND mainWindow = nullptr;
    const CUrlOpener* opener = nullptr;
    std::string url;   // checked and signed
    bool done = false;
};

std::mutex g_jobsLock;
std::set<PageJob*> g_jobs;

// True when the job was still known (and so is the caller's to free).
bool Forget(PageJob* job)
{
    std::lock_guard<std::mutex> guard(g_jobsLock);
    return g_jobs.erase(job) != 0;
}

DWORD WINAPI PageThread(void* parameter)
{
    PageJob* job = static_cast<PageJob*>(parameter);
    HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    // Checked again without a signature: the address already carries it.
    job->opener->OpenInBrowser(job->url, false);
    ::SetCursor(previous);
    {
        std::lock_guard<std::mutex> guard(g_jobsLock);
        job->done = true;
    }
    // A null window would make the post a message of this thread, which ends now.
    if (!job->mainWindow || !::PostMessageA(job->mainWindow, WM_PAGE_OPENED, reinterpret_cast<WPARAM>(job), 0)) {
        // The window is gone: nobody will take the job back.
        if (Forget(job))
            delete job;
    }
    return 0;
}

}  // namespace

bool OpenPageInBrowser(const CUrlOpener& opener, HWND mainWindow, std::string_view url, bool sign,
                       PageWaitingText waiting, void* context)
{
    HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    if (waiting)
        waiting(context, OpeningPageText(url).c_str(), kOpeningPageSeconds);
    const UrlOpenDecision decision = opener.Decide(url, sign);
    ::SetCursor(previous);
    if (!decision.Allowed()) {
        LogWrite("page not opened: %s", WebUrlErrorText(decision.error));
        if (waiting)
            waiting(context, nullptr, 0);
        return false;
    }
    PageJob* job = new PageJob;
    job->mainWindow = mainWindow;
    job->opener = &opener;
    job->url = decision.url;
    {
        std::lock_guard<std::mutex> guard(g_jobsLock);
        g_jobs.insert(job);
    }
    HANDLE thread = ::CreateThread(nullptr, 0, PageThread, job, 0, nullptr);
    if (!thread) {
        Forget(job);
        delete job;
        if (waiting)
            waiting(context, nullptr, 0);
        return false;
    }
    ::CloseHandle(thread);
    return true;
}

bool TakeOpenedPage(WPARAM wp)
{
    PageJob* job = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_jobsLock);
        for (PageJob* known : g_jobs) {
            if (reinterpret_cast<WPARAM>(known) == wp && known->done) {
                job = known;
                break;
            }
        }
        if (!job)
            return false;
        g_jobs.erase(job);
    }
    delete job;
    return true;
}

size_t PendingPageJobs()
{
    std::lock_guard<std::mutex> guard(g_jobsLock);
    return g_jobs.size();
}
