#pragma once

// The x87 unit's own instructions for the calculation's 80-bit arithmetic,
// so that the Windows program and the native tools compute the same bits
// (the C libraries' sinl and friends differ between the two), with the unit
// set to 64-bit precision while a calculation runs.

#include <cmath>

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#define GP_X87 1
#endif

namespace x87 {

#ifdef GP_X87

inline long double Sin(long double x) {
    long double r;
    __asm__("fsin" : "=t"(r) : "0"(x));
    return r;
}

inline long double Cos(long double x) {
    long double r;
    __asm__("fcos" : "=t"(r) : "0"(x));
    return r;
}

inline long double Sqrt(long double x) {
    long double r;
    __asm__("fsqrt" : "=t"(r) : "0"(x));
    return r;
}

// Sine and cosine at once, each to the same bits as Sin and Cos.
inline void SinCos(long double x, long double& s, long double& c) { __asm__("fsincos" : "=t"(c), "=u"(s) : "0"(x)); }

// x rounded to a whole number in the current rounding mode (to nearest),
// as llrint does, without the library call.
inline long long RoundToInteger(long double x) {
    long long r;
    __asm__("fistpll %0" : "=m"(r) : "t"(x) : "st");
    return r;
}

// atan2(y, x), 0 to pi for y >= 0.
inline long double Atan2(long double y, long double x) {
    long double r;
    __asm__("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// Holds the unit at 64-bit (extended) precision, round to nearest, for its
// lifetime; some runtimes start it at 53 bits.
// Loading the control word stalls the unit, so it is loaded only when it
// has to change (on x86-64 Linux it never does).
class ExtendedPrecision {
public:
    ExtendedPrecision() {
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        unsigned short cw = static_cast<unsigned short>((saved_ & ~0x0F00u) | 0x0300u);
        if (cw != saved_) __asm__ volatile("fldcw %0" : : "m"(cw));
    }
    ~ExtendedPrecision() {
        unsigned short cw;
        __asm__ volatile("fnstcw %0" : "=m"(cw));
        if (cw != saved_) __asm__ volatile("fldcw %0" : : "m"(saved_));
    }
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    unsigned short saved_;
};

#else

inline long double Sin(long double x) { return std::sin(x); }
inline long double Cos(long double x) { return std::cos(x); }
inline long double Sqrt(long double x) { return std::sqrt(x); }
inline long double Atan2(long double y, long double x) { return std::atan2(y, x); }
inline void SinCos(long double x, long double& s, long double& c) {
    s = std::sin(x);
    c = std::cos(x);
}
inline long long RoundToInteger(long double x) { return std::llrint(x); }
struct ExtendedPrecision {};

#endif

}  // namespace x87
