#pragma once

#include <windows.h>

// The system's clock as UTC seconds since 1970-01-01, to the millisecond.
inline double UtcSecondsNow() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    constexpr unsigned long long TicksTo1970 = 116444736000000000ULL;  // 100 ns from 1601 to 1970
    return static_cast<double>(static_cast<long long>(ticks - TicksTo1970) / 10000) / 1000;
}
