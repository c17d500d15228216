#pragma once

// Small owners for Win32 handles: each frees what it holds when it goes.
// Moved, never copied.

#include <windows.h>
#include <objbase.h>

#include <utility>

// A handle with the function that frees it and the value that means none.
template <class Handle, void (*Free)(Handle), Handle None = Handle{}>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle h) : handle_(h) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : handle_(other.Release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~Owned() { Reset(); }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != None; }
    void Reset(Handle h = None) {
        if (handle_ != None) Free(handle_);
        handle_ = h;
    }
    Handle Release() { return std::exchange(handle_, None); }
    // For an out-parameter that receives a new handle.
    Handle* Receive() {
        Reset();
        return &handle_;
    }

private:
    Handle handle_ = None;
};

namespace handles {
template <class GdiHandle>
inline void DeleteGdiObject(GdiHandle h) { DeleteObject(h); }
inline void DeleteMemoryDc(HDC dc) { DeleteDC(dc); }
inline void UnloadModule(HMODULE m) { FreeLibrary(m); }
inline void DestroyAccelerators(HACCEL a) { DestroyAcceleratorTable(a); }
inline void DestroyIconHandle(HICON i) { DestroyIcon(i); }
}  // namespace handles

using FontHandle = Owned<HFONT, &handles::DeleteGdiObject<HFONT>>;
using BitmapHandle = Owned<HBITMAP, &handles::DeleteGdiObject<HBITMAP>>;
using RegionHandle = Owned<HRGN, &handles::DeleteGdiObject<HRGN>>;
using MemoryDc = Owned<HDC, &handles::DeleteMemoryDc>;
using IconHandle = Owned<HICON, &handles::DestroyIconHandle>;
using ModuleHandle = Owned<HMODULE, &handles::UnloadModule>;

// A window's device context from GetDC (the screen's for nullptr).
class WindowDc {
public:
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND hwnd_;
    HDC dc_;
};

// An object selected into a device context until this goes.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (old_) SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// One reference to a COM interface.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { Reset(); }

    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For the out-parameter of CoCreateInstance and QueryInterface.
    void** Receive() {
        Reset();
        return reinterpret_cast<void**>(&pointer_);
    }
    void Reset() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }

private:
    Interface* pointer_ = nullptr;
};
