/*
 * Shows a modal message box in the middle of the primary screen. A hook on the calling thread
 * moves the box as it is activated and then removes itself.
 */
#include "platform/forms/WarningBox.h"

#include "platform/forms/Text.h"

namespace {

// Shared through a global because a hook procedure gets no pointer of its own; null once the hook
// is gone.
HHOOK centringHook = nullptr;

// The system places a message box over its owner; ours stands in the
// middle of the screen.
LRESULT CALLBACK CentreOnScreen(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wp);
        RECT r;
        GetWindowRect(box, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        SetWindowPos(box, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0,
                     0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UnhookWindowsHookEx(centringHook);
        centringHook = nullptr;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace

void ShowWarning(HWND owner, const std::string& message, const char* caption) {
    // Set beforehand, as MessageBoxW returns only after the box is closed.
    centringHook = SetWindowsHookExW(WH_CBT, &CentreOnScreen, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, Cp1252ToUtf16(message).c_str(), Cp1252ToUtf16(caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
    // Still set only if no window was activated, for instance when the box could not be created.
    if (centringHook) UnhookWindowsHookEx(centringHook);
    centringHook = nullptr;
}
