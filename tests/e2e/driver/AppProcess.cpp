#include "AppProcess.h"

#include "DriverError.h"

void AppProcess::Launch(const std::wstring& exe, const std::wstring& workdir, const std::wstring& args) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!args.empty()) commandLine += L" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    started_ = Now();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workdir.empty() ? nullptr : workdir.c_str(), &si, &pi)) {
        throw DriverError("CreateProcess failed: " + std::to_string(GetLastError()));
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
