#include "shell/Shortcut.h"

#include <windows.h>
// clang-format off
#include <shlobj.h>
#include <shlguid.h>
// clang-format on

#include <stdexcept>

#include "platform/Handles.h"
#include "shell/DesktopFolder.h"
#include "shell/FolderPart.h"
#include "shell/ModulePath.h"

const char* const ShortcutDescription = "Gitterpeil 1.0 starten";

namespace {

// File names from the registry and the A functions are in the ANSI code page.
std::wstring Widen(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}

}  // namespace

void SaveShellLink(const std::string& linkFile, const std::string& target, const std::string& workingFolder,
                   const std::string& description) {
    ComPtr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.Receive())) ||
        !link)
        throw std::runtime_error("the shell's shortcut object cannot be created");
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.Receive())) || !file)
        throw std::runtime_error("the shell's shortcut object cannot be saved");

    link->SetPath(target.c_str());
    link->SetWorkingDirectory(workingFolder.c_str());
    link->SetDescription(description.c_str());
    file->Save(Widen(linkFile).c_str(), FALSE);
}

void WriteDesktopShortcut(const std::string& desktopFolder) {
    const std::string exe = RunningExePath();
    SaveShellLink(ShortcutFileName(desktopFolder), exe, FolderPart(exe), ShortcutDescription);
}
