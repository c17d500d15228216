/*
 * Looks the desktop folder up through the caller's registry object and forms the shortcut's file
 * name by plain concatenation.
 */
#include "shell/DesktopFolder.h"

namespace {

constexpr char ShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char DesktopValue[] = "Desktop";
constexpr wchar_t FallbackDesktopFolder[] = L"C:\\Windows\\Desktop";
// Brings its own separator, so "C:\Desk" becomes "C:\Desk/Gitterpeil.lnk"; Windows accepts the
// forward slash.
constexpr wchar_t ShortcutLeafName[] = L"/Gitterpeil.lnk";

}  // namespace

std::wstring LookupDesktopFolder(Registry& registry) {
    registry.OpenKeyReadOnly(ShellFoldersKey);
    std::wstring folder = registry.ValueExists(DesktopValue) ? registry.ReadWideString(DesktopValue)
                                                             : std::wstring(FallbackDesktopFolder);
    registry.CloseKey();
    return folder;
}

std::wstring ShortcutFileName(const std::wstring& desktopFolder) { return desktopFolder + ShortcutLeafName; }
