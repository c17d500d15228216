#include "shell/OpenAddress.h"

#include "platform/DllFunction.h"

namespace {

using ShellExecuteAFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

// shell32 is loaded on the first click of a link rather than at start-up,
// which it would slow down. It then stays loaded until the process ends:
// the shell may still be at work inside it after ShellExecuteA returns.
ShellExecuteAFunction ShellExecuteAEntry() {
    static const ShellExecuteAFunction entry =
        DllFunction<ShellExecuteAFunction>(LoadLibraryA("shell32.dll"), "ShellExecuteA");
    return entry;
}

}  // namespace

void OpenAddress(HWND owner, const std::string& address) {
    if (const ShellExecuteAFunction shellExecute = ShellExecuteAEntry())
        shellExecute(owner, nullptr, address.c_str(), nullptr, nullptr, SW_SHOW);
}
