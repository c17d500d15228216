#pragma once

// The clipboard of the test's Wine, as any program sees it.

#include <optional>
#include <string>

// The clipboard's Unicode text, or nothing when it holds no text.
std::optional<std::wstring> ClipboardText();
// Puts a Unicode text on the clipboard, in place of whatever was there.
void SetClipboardText(const std::wstring& text);
