/*
 * Cuts after the last separator, so "C:x.exe" gives "C:".
 */
#include "shell/FolderPart.h"

std::wstring FolderPart(const std::wstring& path) {
    const std::size_t last = path.find_last_of(L"\\/:");
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}
