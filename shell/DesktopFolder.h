#pragma once

#include <string>

#include "platform/registry/Registry.h"

// Where the desktop shortcut goes. Folder names are UTF-16 from the
// registry to the file: a user's folder may have any name, also one the
// ANSI code page cannot spell.

// The user's desktop folder as the shell records it; when it records none,
// the folder older Windows versions used. Only reads: nothing is created.
// A "Desktop" value of a non-string type raises RegistryError.
std::wstring LookupDesktopFolder(Registry& registry);

// The shortcut's file in the desktop folder. The folder text is taken as it
// is, with no check for a separator at its end.
std::wstring ShortcutFileName(const std::wstring& desktopFolder);
