#include "platform/forms/Application.h"

#include <commctrl.h>
#include <objbase.h>

#include <stdexcept>

#include "platform/DllFunction.h"
#include "platform/Ole32.h"
#include "platform/forms/Dpi.h"

Application& Application::Instance() {
    static Application app;
    return app;
}

namespace {

// The program's fields take letters, digits and host names: composing text
// with an input method is of no use there, and the hidden window an input
// method keeps for each thread costs the start-up. (imm32.dll is loaded by
// the window system anyway.)
void WithoutInputMethod() {
    using Disable = BOOL(WINAPI*)(DWORD);
    if (const auto disable = DllFunction<Disable>(GetModuleHandleW(L"imm32.dll"), "ImmDisableIME")) disable(0);
}

}  // namespace

void Application::Initialize() {
    BecomeDpiAware();
    WithoutInputMethod();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
}

void Application::UseCom() {
    if (comInitialized_) return;
    using Initialize = HRESULT(WINAPI*)(void*, DWORD);
    const auto initialize = Ole32Function<Initialize>("CoInitializeEx");
    comInitialized_ = initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
}

void Application::HandleException(const std::exception& e) noexcept {
    if (!OnException) return;
    try {
        OnException(e);
    } catch (...) {
        // The exception event itself failed: nothing left to tell.
    }
}

void Application::AddForm(TopLevelWindow& form) { forms_.push_back(&form); }

HWND Application::OwnerWindow() {
    if (!owner_) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GitterpeilApplication";
        RegisterClassW(&wc);
        owner_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance,
                                 nullptr);
    }
    return owner_;
}

bool Application::PreTranslate(MSG& msg) {
    if (droppedKeyUp_ && msg.message == WM_KEYUP && msg.wParam == droppedKeyUp_) {
        droppedKeyUp_ = 0;
        return true;
    }
    // Another key pressed first: that release went to another program.
    if (msg.message == WM_KEYDOWN && msg.wParam != droppedKeyUp_) droppedKeyUp_ = 0;
    const UINT m = msg.message;
    const bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP || m == WM_SYSCHAR;
    if (!msg.hwnd || (!key && m != WM_LBUTTONDOWN && m != WM_RBUTTONDOWN && m != WM_NCLBUTTONDOWN)) return false;
    const HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    for (TopLevelWindow* f : forms_)
        if (f->Handle() == top) return f->PreTranslateKey(msg);
    return false;
}

void Application::Dispatch(MSG& msg) {
    if (PreTranslate(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

int Application::Run(TopLevelWindow& mainForm) {
    mainForm.Show();
    MSG msg;
    int code = 0;
    for (;;) {
        const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            code = static_cast<int>(msg.wParam);
            break;
        }
        if (r == -1) break;
        Dispatch(msg);
    }
    Finalize();
    return code;
}

void Application::Terminate() { PostQuitMessage(0); }

void Application::Finalize() {
    // The windows go without their close events.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) (*it)->Destroy();
    forms_.clear();
    if (owner_) DestroyWindow(owner_);
    owner_ = nullptr;
    if (comInitialized_) {
        using Uninitialize = void(WINAPI*)();
        if (const auto uninitialize = Ole32Function<Uninitialize>("CoUninitialize")) uninitialize();
    }
    comInitialized_ = false;
}
