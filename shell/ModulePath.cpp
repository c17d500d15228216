#include "shell/ModulePath.h"

#include <windows.h>

#include <stdexcept>

std::wstring RunningExePath() {
    // GetModuleFileNameW fills the buffer to the brim when the path does not
    // fit, so grow it until there is room to spare. Long-path names reach
    // 32767 characters.
    for (DWORD size = MAX_PATH; size <= 0x10000; size *= 2) {
        std::wstring path(size, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], size);
        if (length == 0) break;
        if (length < size) {
            path.resize(length);
            return path;
        }
    }
    throw std::runtime_error("the program's own path is not known");
}
