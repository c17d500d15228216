/*
 * Reads and replaces the clipboard's Unicode text, each time opening the clipboard through a guard
 * object whose destructor closes it again, also when an error is thrown.
 */
#include "ClipboardAccess.h"

#include <windows.h>

#include <cstring>

#include "DriverError.h"

namespace {

// A window of the driver's own to own what it puts on the clipboard (with
// no owner, SetClipboardData fails after EmptyClipboard).
HWND ClipboardOwner() {
    // Created on the first call and kept for later ones; as a message-only window it is not shown,
    // and EnumWindows does not list it.
    static const HWND owner =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    return owner;
}

class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) {
        // The program may hold it open for a moment.
        for (int attempt = 0; !OpenClipboard(owner); ++attempt) {
            // Gives up at the 101st failed try, after 100 sleeps of 10 ms: about a second.
            if (attempt == 100) throw DriverError("OpenClipboard failed: " + std::to_string(GetLastError()));
            Sleep(10);
        }
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    ~OpenedClipboard() { CloseClipboard(); }
};

}  // namespace

std::optional<std::wstring> ClipboardText() {
    OpenedClipboard clipboard(ClipboardOwner());
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text) throw DriverError("GlobalLock failed on the clipboard's text");
    // The block can be larger than its text: the copy ends at the first null, or at the block's
    // end without one.
    std::wstring copy(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
    GlobalUnlock(data);
    return copy;
}

void SetClipboardText(const std::wstring& text) {
    // One character more for the terminating null: "abc" takes 8 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) throw DriverError("GlobalAlloc failed");
    void* data = GlobalLock(memory);
    if (!data) {
        GlobalFree(memory);
        throw DriverError("GlobalLock failed");
    }
    std::memcpy(data, text.c_str(), bytes);
    GlobalUnlock(memory);
    OpenedClipboard clipboard(ClipboardOwner());
    // Once SetClipboardData succeeds the system owns the block, so only the failure path frees it.
    if (!EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory)) {
        GlobalFree(memory);
        throw DriverError("SetClipboardData failed: " + std::to_string(GetLastError()));
    }
}
