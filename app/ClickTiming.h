#pragma once

// Timing of the calculation click, for the benchmark build only
// (gitterpeil-timed.exe, GP_CLICK_TIMING): each click appends one line
// "<microseconds until the pointer is painted> <microseconds until the
// handler returns>" to the file named by the environment variable
// GP_CLICK_TIMES. In the program itself these calls are empty.

#ifdef GP_CLICK_TIMING
#include <windows.h>

#include <cstdio>
#include <cstdlib>

class ClickTiming {
public:
    static void Start() { QueryPerformanceCounter(&Get().start_); }
    static void Painted() { QueryPerformanceCounter(&Get().painted_); }
    static void Finish() {
        ClickTiming& t = Get();
        LARGE_INTEGER end, freq;
        QueryPerformanceCounter(&end);
        QueryPerformanceFrequency(&freq);
        const char* path = std::getenv("GP_CLICK_TIMES");
        if (!path || !t.start_.QuadPart) return;
        if (FILE* f = std::fopen(path, "a")) {
            const double scale = 1e6 / static_cast<double>(freq.QuadPart);
            std::fprintf(f, "%.1f %.1f\n", static_cast<double>(t.painted_.QuadPart - t.start_.QuadPart) * scale,
                         static_cast<double>(end.QuadPart - t.start_.QuadPart) * scale);
            std::fclose(f);
        }
        t.start_.QuadPart = 0;
    }

private:
    static ClickTiming& Get() {
        static ClickTiming t;
        return t;
    }
    LARGE_INTEGER start_{}, painted_{};
};
#else
struct ClickTiming {
    static void Start() {}
    static void Painted() {}
    static void Finish() {}
};
#endif
