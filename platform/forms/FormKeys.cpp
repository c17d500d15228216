// The keys a form handles before its controls do, and where its focus goes.
#include <algorithm>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

bool Form::PreTranslateKey(MSG& msg) {
    const UINT m = msg.message;
    FollowAltKey(msg);
    if (EndsMnemonicChord(msg)) return true;
    // Alt with a character: a control's mnemonic, else the menu bar's.
    if (m == WM_SYSCHAR) return RunMnemonic(static_cast<wchar_t>(msg.wParam));
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return false;
    if (TranslateMenuKey(msg)) return true;
    if (m == WM_KEYDOWN && msg.wParam == VK_TAB) return HandleTabKey(msg.hwnd, (GetKeyState(VK_SHIFT) & 0x8000) == 0);
    if (m == WM_KEYDOWN && msg.wParam == VK_RETURN) return HandleEnterOnButton(msg.hwnd);
    return false;
}

// Enter on a focused push button presses it, as in a dialog, where the
// focused button is the default one. Its key-up is dropped, so that it does
// not reach the control that the click puts the focus into.
bool Form::HandleEnterOnButton(HWND focused) {
    const Control* control = GetParent(focused) == hwnd_ ? Control::Of(focused) : nullptr;
    if (!control || !control->ClickedByEnter() || (GetKeyState(VK_MENU) & 0x8000) ||
        (GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_SHIFT) & 0x8000))
        return false;
    Application::Instance().DropKeyUp(VK_RETURN);
    SendMessageW(focused, BM_CLICK, 0, 0);
    return true;
}

bool Form::HandleTabKey(HWND focused, bool forward) {
    Control* current = GetParent(focused) == hwnd_ ? Control::Of(focused) : nullptr;
    if (current && (current->Layout().flags & WantTab)) return false;
    const int n = static_cast<int>(tabOrder_.size());
    if (n == 0) return false;
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), current);
    const int at = found == tabOrder_.end() ? -1 : static_cast<int>(found - tabOrder_.begin());
    for (int step = 1; step <= n; ++step) {
        const int i = at < 0 ? (forward ? step - 1 : n - step) : (at + (forward ? step : n - step)) % n;
        const HWND h = tabOrder_[static_cast<std::size_t>(i)]->Handle();
        if (IsWindowVisible(h) && IsWindowEnabled(h)) {
            ::SetFocus(h);
            return true;
        }
    }
    return true;
}

void Form::RememberFocus() {
    const HWND f = GetFocus();
    if (f && GetParent(f) == hwnd_) lastFocus_ = f;
}

// Like a dialog: the focus comes back to the control that had it.
void Form::RestoreFocus() {
    if (!lastFocus_ || !IsWindow(lastFocus_) || IsIconic(hwnd_) || !IsWindowEnabled(hwnd_)) return;
    if (GetActiveWindow() != hwnd_) return;
    const HWND f = GetFocus();
    if (!f || (f != lastFocus_ && GetParent(f) != hwnd_)) ::SetFocus(lastFocus_);
}
