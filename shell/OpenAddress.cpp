#include "shell/OpenAddress.h"

namespace {

using ShellExecuteAFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

// shell32 is loaded on the first click of a link rather than at start-up,
// which it would slow down. It then stays loaded until the process ends:
// the shell may still be at work inside it after ShellExecuteA returns.
ShellExecuteAFunction ShellExecuteAEntry() {
    static const ShellExecuteAFunction entry = []() -> ShellExecuteAFunction {
        const HMODULE shell32 = LoadLibraryA("shell32.dll");
        if (!shell32) return nullptr;
        return reinterpret_cast<ShellExecuteAFunction>(
            reinterpret_cast<void*>(GetProcAddress(shell32, "ShellExecuteA")));
    }();
    return entry;
}

}  // namespace

void OpenAddress(HWND owner, const std::string& address) {
    if (const ShellExecuteAFunction shellExecute = ShellExecuteAEntry())
        shellExecute(owner, nullptr, address.c_str(), nullptr, nullptr, SW_SHOW);
}
