// windows-i686 only, linked into every test program: the program does not end
// while a thread of its own is still starting.
//
// On Windows GoogleTest starts a thread the first time a test reports a result
// through it (a skip, a failure, SCOPED_TRACE): it watches the reporting
// thread's end. That can be the last thing a case does before its process
// exits. Wine 8.0 kills a process with SIGSEGV, after everything has run, when
// ExitProcess ends a thread that Wine itself has not finished starting (under
// load, about once in 300 runs). So, at exit, the program waits until every
// thread it has is one the loader has announced (DLL_THREAD_ATTACH, which Wine
// sends once it has set the thread up).
#include <windows.h>

#include <tlhelp32.h>  // after windows.h, whose types it uses

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<long> announcedThreads{1};  // the main thread is never announced

void NTAPI CountThreads(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH) ++announcedThreads;
    if (reason == DLL_THREAD_DETACH) --announcedThreads;
}

// The loader calls every callback between the C runtime's .CRT$XLA and .CRT$XLZ.
extern "C" __attribute__((section(".CRT$XLK"), used)) const PIMAGE_TLS_CALLBACK kivoCountThreads = CountThreads;

long ThreadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    long threads = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++threads;
    }
    CloseHandle(snapshot);
    return threads;
}

// A thread that is ending is no longer announced but still listed, for a moment.
// A thread that never runs is not waited for past a few seconds: the program
// then ends as it would have, rather than hang.
void WaitForThreadsToStart() {
    for (int waited = 0; waited < 5000 && ThreadsOfThisProcess() > announcedThreads.load(); ++waited) Sleep(1);
}

[[maybe_unused]] const int kWaitRegistered = std::atexit(WaitForThreadsToStart);

}  // namespace
