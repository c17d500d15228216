#include "shell/DesktopFolder.h"

namespace {

constexpr char ShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char DesktopValue[] = "Desktop";
constexpr char FallbackDesktopFolder[] = "C:\\Windows\\Desktop";
constexpr char ShortcutLeafName[] = "/Gitterpeil.lnk";

}  // namespace

std::string LookupDesktopFolder(Registry& registry) {
    registry.OpenKeyReadOnly(ShellFoldersKey);
    std::string folder =
        registry.ValueExists(DesktopValue) ? registry.ReadString(DesktopValue) : std::string(FallbackDesktopFolder);
    registry.CloseKey();
    return folder;
}

std::string ShortcutFileName(const std::string& desktopFolder) { return desktopFolder + ShortcutLeafName; }
