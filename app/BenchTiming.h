#pragma once

// Timing points for the benchmarks, compiled into gitterpeil-timed.exe only
// (GP_BENCH_TIMING); in the program itself every call is empty. Each timed
// action appends one line to the file named by the environment variable
// GP_BENCH_TIMES, figures in microseconds:
//   click <until the pointer is painted> <until the handler returns>
//   news <until the news window is shown> <transfer> <showing the text> <until the handler returns>
// where the transfer is the time inside the request minus the time spent
// showing text in the news window.

#ifdef GP_BENCH_TIMING
#include <windows.h>

#include <cstdio>
#include <cstdlib>

class BenchTiming {
public:
    static double Micros() {
        static const double scale = [] {
            LARGE_INTEGER f;
            QueryPerformanceFrequency(&f);
            return 1e6 / static_cast<double>(f.QuadPart);
        }();
        LARGE_INTEGER t;
        QueryPerformanceCounter(&t);
        return static_cast<double>(t.QuadPart) * scale;
    }
    static void Write(const char* line) {
        const char* path = std::getenv("GP_BENCH_TIMES");
        if (!path) return;
        if (FILE* f = std::fopen(path, "a")) {
            std::fputs(line, f);
            std::fclose(f);
        }
    }
};

class ClickTiming {
public:
    static void Start() { start_ = BenchTiming::Micros(); }
    static void Painted() { painted_ = BenchTiming::Micros(); }
    static void Finish() {
        char line[96];
        std::snprintf(line, sizeof line, "click %.1f %.1f\n", painted_ - start_, BenchTiming::Micros() - start_);
        BenchTiming::Write(line);
    }

private:
    static inline double start_ = 0, painted_ = 0;
};

class NewsTiming {
public:
    static void Press() {
        press_ = BenchTiming::Micros();
        shown_ = press_;
        display_ = 0;
    }
    static void Shown() { shown_ = BenchTiming::Micros(); }
    static void DisplayBegin() { displayStart_ = BenchTiming::Micros(); }
    static void DisplayEnd() { display_ += BenchTiming::Micros() - displayStart_; }
    static void Finish() {
        const double end = BenchTiming::Micros();
        char line[128];
        std::snprintf(line, sizeof line, "news %.1f %.1f %.1f %.1f\n", shown_ - press_, end - shown_ - display_,
                      display_, end - press_);
        BenchTiming::Write(line);
    }

private:
    static inline double press_ = 0, shown_ = 0, displayStart_ = 0, display_ = 0;
};
#else
struct ClickTiming {
    static void Start() {}
    static void Painted() {}
    static void Finish() {}
};
struct NewsTiming {
    static void Press() {}
    static void Shown() {}
    static void DisplayBegin() {}
    static void DisplayEnd() {}
    static void Finish() {}
};
#endif
