/*
 * Ties a message-only window to the object that owns it and keeps a window timer in step with a
 * deadline. Create passes the owner through window creation, Owner stores it on WM_NCCREATE and
 * returns it for later messages. DeadlineTimer remembers the deadline it last set, so Follow can
 * be called after each event at little cost.
 */
#include "platform/net/MessageWindow.h"

#include <algorithm>

MessageWindow::~MessageWindow() {
    if (!hwnd_) return;
    // DestroyWindow itself sends messages such as WM_DESTROY to the procedure; with the slot
    // zeroed, Owner returns nullptr for them.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

bool MessageWindow::Create(const char* className, WNDPROC procedure, void* owner) {
    if (hwnd_) return true;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    // A class left registered by an earlier window is reused.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    hwnd_ = CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, owner);
    return hwnd_ != nullptr;
}

void* MessageWindow::Owner(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

DeadlineTimer::Millis DeadlineTimer::Now() {
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

void DeadlineTimer::Follow(HWND window, std::optional<Millis> deadline) {
    if (!deadline) {
        // A timer that fired goes on firing until it is killed.
        if (running_) KillTimer(window, id_);
        running_ = false;
        armed_.reset();
        return;
    }
    // Setting the timer again would restart its wait. Fired clears armed_, so the same deadline
    // then gets past this test.
    if (deadline == armed_) return;
    armed_ = deadline;
    // With the deadline at 5000 and now 4980 the wait is 21 ms. At 5200 it is -199, which the
    // maximum below raises to USER_TIMER_MINIMUM before the cast to unsigned.
    const auto wait = *deadline - Now() + Millis(1);
    running_ = SetTimer(window, id_, static_cast<UINT>(std::max<Millis::rep>(wait.count(), USER_TIMER_MINIMUM)),
                        nullptr) != 0;
}
