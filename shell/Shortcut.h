#pragma once

#include <string>

// The description the desktop shortcut carries.
extern const char* const ShortcutDescription;

// Saves a shell shortcut to linkFile, replacing any file of that name.
// Sets the target, its working folder and the description, nothing else.
// Raises std::runtime_error only when the shell's shortcut object or one of
// its interfaces is missing; whether each setting and the save succeeded is
// not looked at. COM must already be initialised on this thread.
void SaveShellLink(const std::string& linkFile, const std::string& target, const std::string& workingFolder,
                   const std::string& description);

// Puts a shortcut to the running program, started in its own folder, into
// the desktop folder.
void WriteDesktopShortcut(const std::string& desktopFolder);
