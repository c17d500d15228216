#pragma once

#include <string>

// The shortcut's texts are UTF-16 from end to end, so folder names outside
// the ANSI code page reach the file as they are.

// The description the desktop shortcut carries.
extern const wchar_t* const ShortcutDescription;

// Saves a shell shortcut to linkFile, replacing any file of that name.
// Sets the target, its working folder and the description, nothing else.
// Raises std::runtime_error only when the shell's shortcut object or one of
// its interfaces is missing; whether each setting and the save succeeded is
// not looked at. COM must already be initialised on this thread.
void SaveShellLink(const std::wstring& linkFile, const std::wstring& target, const std::wstring& workingFolder,
                   const std::wstring& description);

// Puts a shortcut to the running program, started in its own folder, into
// the desktop folder.
void WriteDesktopShortcut(const std::wstring& desktopFolder);
