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

// atan2(y, x), 0 to pi for y >= 0.
inline long double Atan2(long double y, long double x) {
    long double r;
    __asm__("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// Holds the unit at 64-bit (extended) precision, round to nearest, for its
// lifetime; some runtimes start it at 53 bits.
class ExtendedPrecision {
public:
    ExtendedPrecision() {
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        unsigned short cw = static_cast<unsigned short>((saved_ & ~0x0F00u) | 0x0300u);
        __asm__ volatile("fldcw %0" : : "m"(cw));
    }
    ~ExtendedPrecision() { __asm__ volatile("fldcw %0" : : "m"(saved_)); }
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
struct ExtendedPrecision {};

#endif

}  // namespace x87
