// A form shown modally over its owner: its own event loop, Enter and Escape.
#include "platform/forms/Form.h"
#include "platform/forms/Control.h"

void Form::ShowModal(Form& owner) {
    if (Visible()) return;
    // Owned by the window it stands over, so that it stays above it.
    SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner.Handle()));
    owner.SetEnabled(false);
    modalOwner_ = &owner;
    Show();
    BringToFront();
    MSG msg;
    while (Visible()) {
        const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            // The program ends: the outer loop is to hear it too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (r == -1) break;
        if (!TranslateModalKey(msg)) Application::Instance().Dispatch(msg);
    }
    Hide();
    modalOwner_ = nullptr;
    SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Application::Instance().OwnerWindow()));
    owner.SetEnabled(true);
    owner.BringToFront();
}

bool Form::TranslateModalKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE)) return false;
    if (!msg.hwnd || GetAncestor(msg.hwnd, GA_ROOT) != hwnd_) return false;
    const Control* focused = Control::Of(msg.hwnd);
    Application::Instance().DropKeyUp(msg.wParam);
    if (msg.wParam == VK_ESCAPE) {
        Application::Instance().Guard([this] { OnEscapeKey(); });
    } else if (focused && focused->ClickedByEnter()) {
        SendMessageW(msg.hwnd, BM_CLICK, 0, 0);
    } else {
        Application::Instance().Guard([this] { OnEnterKey(); });
    }
    return true;
}
