/*
 * Builds a shell link in memory and writes it out through the same object's IPersistFile
 * interface. WriteDesktopShortcut gathers the running program's path and folder and hands them to
 * SaveShellLink, which does the COM work.
 */
#include "shell/Shortcut.h"

#include <windows.h>
// clang-format off
#include <shlobj.h>
#include <shlguid.h>
// clang-format on

#include <stdexcept>

#include "platform/Handles.h"
#include "platform/Ole32.h"
#include "shell/DesktopFolder.h"
#include "shell/FolderPart.h"
#include "shell/ModulePath.h"

const wchar_t* const ShortcutDescription = L"Gitterpeil 1.0 starten";

void SaveShellLink(const std::wstring& linkFile, const std::wstring& target, const std::wstring& workingFolder,
                   const std::wstring& description) {
    using CreateInstance = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
    // The entry is looked up at run time, so it is tested for null before the call below.
    const auto create = Ole32Function<CreateInstance>("CoCreateInstance");
    ComPtr<IShellLinkW> link;
    if (!create || FAILED(create(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Receive())) ||
        !link)
        throw std::runtime_error("the shell's shortcut object cannot be created");
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.Receive())) || !file)
        throw std::runtime_error("the shell's shortcut object cannot be saved");

    link->SetPath(target.c_str());
    link->SetWorkingDirectory(workingFolder.c_str());
    link->SetDescription(description.c_str());
    // Comes last because Save writes the link as it stands at this moment; anything set afterwards
    // would not reach the file.
    file->Save(linkFile.c_str(), FALSE);
}

void WriteDesktopShortcut(const std::wstring& desktopFolder) {
    const std::wstring exe = RunningExePath();
    SaveShellLink(ShortcutFileName(desktopFolder), exe, FolderPart(exe), ShortcutDescription);
}
