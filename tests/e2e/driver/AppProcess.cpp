#include "AppProcess.h"

#include "DriverError.h"

void AppProcess::Launch(const std::wstring& exe, const std::wstring& workdir, const std::wstring& args) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!args.empty()) commandLine += L" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Wine reports ERROR_INTERNAL_ERROR when the new process ended inside
    // Wine's own start-up, before it had run any code of the program (seen
    // once in many runs under taskset -c 0). The program then never ran:
    // it is started again, at most twice more.
    for (int attempt = 1;; ++attempt) {
        started_ = Now();
        if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           workdir.empty() ? nullptr : workdir.c_str(), &si, &pi))
            break;
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 3)
            throw DriverError("CreateProcess failed: " + std::to_string(error) + " (attempt " +
                              std::to_string(attempt) + ")");
    }
    CloseHandle(pi.hThread);
    process_ = UniqueHandle(pi.hProcess);
    pid_ = pi.dwProcessId;
}

void AppProcess::Attach(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, pid);
    if (!h) throw DriverError("OpenProcess failed: " + std::to_string(GetLastError()));
    process_ = UniqueHandle(h);
    pid_ = pid;
    started_ = Now();
}

bool AppProcess::WaitExit(DWORD timeoutMs, DWORD* exitCode) const {
    Require();
    if (WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(process_.get(), exitCode);
    return true;
}

void AppProcess::Require() const {
    if (!process_) throw DriverError("no program: launch or attach first");
}

LARGE_INTEGER Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

double MicrosBetween(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1e6 / static_cast<double>(f.QuadPart);
}
