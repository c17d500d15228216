#pragma once

// The program under test: started by the driver (or found by its window), so
// that its windows, exit code and memory figures can be read.

#include <windows.h>

#include <string>

#include "Handles.h"

class AppProcess {
public:
    // Starts exe in workdir; the time of the start is kept for StartedAt().
    void Launch(const std::wstring& exe, const std::wstring& workdir, const std::wstring& args);
    // Takes the process of an existing top-level window.
    void Attach(HWND window);

    bool IsKnown() const { return static_cast<bool>(process_); }
    DWORD Pid() const { return pid_; }
    HANDLE Handle() const { return process_.get(); }
    LARGE_INTEGER StartedAt() const { return started_; }

    // Waits up to timeoutMs for the end; true with the exit code when it ended.
    bool WaitExit(DWORD timeoutMs, DWORD* exitCode) const;

    // Throws unless a process is known.
    void Require() const;

private:
    UniqueHandle process_;
    DWORD pid_ = 0;
    LARGE_INTEGER started_{};
};

// Microseconds between two QueryPerformanceCounter readings.
double MicrosBetween(LARGE_INTEGER from, LARGE_INTEGER to);
LARGE_INTEGER Now();
