/*
 * Ties kernel handles, device contexts, bitmaps and registry keys to C++ scopes. Only UniqueHandle
 * can be moved; the others stay where they were built, so none is freed twice. A failed GetDC or
 * CreateCompatibleDC leaves null, which the destructors skip. A SelectedBitmap must be declared
 * after the MemoryDC it uses: locals end in reverse order, and the bitmap has to leave the DC
 * while that still exists.
 */
#pragma once

// Scoped Win32 handles of the driver: each frees what it holds when it ends.

#include <windows.h>

#include <utility>

class UniqueHandle {
public:
    UniqueHandle() = default;
    // CreateFile reports failure as INVALID_HANDLE_VALUE, many other calls as null; storing null
    // for both lets one bool test cover them.
    explicit UniqueHandle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        // Without this test, self-assignment would close the handle.
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    ~UniqueHandle() { reset(); }
    void reset() {
        if (h_) CloseHandle(h_);
        h_ = nullptr;
    }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    HANDLE h_ = nullptr;
};

// A device context of a window (or of the screen for nullptr) from GetDC.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

class MemoryDC {
public:
    explicit MemoryDC(HDC compatible) : dc_(CreateCompatibleDC(compatible)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() {
        if (dc_) DeleteDC(dc_);
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// A GDI object selected into a DC for the life of this object, then deleted.
class SelectedBitmap {
public:
    SelectedBitmap(HDC dc, HBITMAP bmp) : dc_(dc), bmp_(bmp), old_(bmp ? SelectObject(dc, bmp) : nullptr) {}
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    ~SelectedBitmap() {
        // DeleteObject fails on a bitmap still selected into a DC, so the old one goes back first.
        if (old_) SelectObject(dc_, old_);
        if (bmp_) DeleteObject(bmp_);
    }
    HBITMAP get() const { return bmp_; }

private:
    HDC dc_;
    HBITMAP bmp_;
    HGDIOBJ old_;
};

class RegKey {
public:
    RegKey() = default;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey() {
        if (key_) RegCloseKey(key_);
    }
    // For one open only: a second would overwrite key_ without closing it.
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};
