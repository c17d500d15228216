#include "platform/forms/WarningBox.h"

#include "platform/forms/Text.h"

void ShowWarning(HWND owner, const std::string& message) {
    MessageBoxW(owner, Widen(message).c_str(), Widen("Warnung").c_str(), MB_OK | MB_ICONEXCLAMATION);
}
