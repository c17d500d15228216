/*
 * Copies a text into a global memory block first and opens the clipboard only once that block is
 * complete, so a failed allocation leaves the old contents alone. Local owners free the block and
 * close the clipboard when an exception leaves early.
 */
#include "platform/forms/Clipboard.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/Handles.h"

namespace {

void FreeGlobal(HGLOBAL memory) { GlobalFree(memory); }
using GlobalMemory = Owned<HGLOBAL, &FreeGlobal>;

// The clipboard, open for this thread until this goes.
class OpenClipboardFor {
public:
    explicit OpenClipboardFor(HWND owner) {
        if (!OpenClipboard(owner)) throw std::runtime_error("Zwischenablage konnte nicht geöffnet werden");
    }
    OpenClipboardFor(const OpenClipboardFor&) = delete;
    OpenClipboardFor& operator=(const OpenClipboardFor&) = delete;
    ~OpenClipboardFor() { CloseClipboard(); }
};

}  // namespace

void CopyTextToClipboard(HWND owner, const std::wstring& text) {
    // The terminating null that CF_UNICODETEXT requires is counted in: "abc" takes (3 + 1) * 2 = 8
    // bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) throw std::bad_alloc();
    void* data = GlobalLock(memory.Get());
    if (!data) throw std::bad_alloc();
    std::memcpy(data, text.c_str(), bytes);
    GlobalUnlock(memory.Get());

    const OpenClipboardFor clipboard(owner);
    if (!EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory.Get()))
        throw std::runtime_error("Text konnte nicht in die Zwischenablage gelegt werden");
    // The clipboard owns the memory now.
    memory.Release();
}
