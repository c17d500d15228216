// Where the desktop shortcut is written: the desktop folder lookup and the
// file name, and the working folder of the shortcut's target. Folder names
// travel as UTF-16, whatever the ANSI code page can spell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/MemoryRegistry.h"
#include "shell/DesktopFolder.h"
#include "shell/FolderPart.h"

namespace {

const char* const ShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Kept out of the assertions, whose own text is made a Windows-1252 string.
const wchar_t* const Russian = L"C:\\Рабочий стол";
const wchar_t* const Japanese = L"C:\\デスクトップ";

// The text must come back unchanged: an ExpandSz value keeps its %USERPROFILE%, because the lookup
// does not expand it.
TEST(LookupDesktopFolder, TakesTheShellsDesktopValueAsStored) {
    struct Case {
        RegType type;
        const wchar_t* stored;
    };
    // The œ is 0x9C in Windows-1252 but U+0153 in UTF-16, so widening byte by byte would spoil it;
    // the Russian and Japanese names have no Windows-1252 form at all.
    const Case cases[] = {
        {RegType::Sz, L"C:\\users\\dl1abc\\Desktop"},
        {RegType::ExpandSz, L"%USERPROFILE%\\Desktop"},
        {RegType::Sz, Russian},
        {RegType::Sz, Japanese},
        {RegType::Sz, L"C:\\Bœuf"},
    };
    for (const Case& c : cases) {
        // A new registry for each case keeps the log down to a single lookup.
        MemoryRegistry reg;
        reg.PutWideString(ShellFolders, "Desktop", c.stored, c.type);
        EXPECT_EQ(LookupDesktopFolder(reg), c.stored);
        // Pins the order of calls: open read-only, check that the value exists, read it, and close
        // the key.
        EXPECT_EQ(reg.Log(), (std::vector<std::string>{"OpenKeyReadOnly " + std::string(ShellFolders),
                                                       "ValueExists Desktop", "ReadWideString Desktop", "CloseKey"}));
    }
}

TEST(LookupDesktopFolder, FallsBackWithoutCreatingAnything) {
    MemoryRegistry noKey;
    EXPECT_EQ(LookupDesktopFolder(noKey), L"C:\\Windows\\Desktop");
    // Looking for a missing key must not leave an empty one behind.
    EXPECT_FALSE(noKey.HasKey(ShellFolders));

    MemoryRegistry noValue;
    noValue.PutWideString(ShellFolders, "Personal", L"C:\\users\\dl1abc\\Documents");
    EXPECT_EQ(LookupDesktopFolder(noValue), L"C:\\Windows\\Desktop");
    // Still just "Personal": the fallback folder is returned, not stored.
    EXPECT_EQ(noValue.ValueCount(ShellFolders), 1u);
}

// The fallback covers a missing key or value only. A value of the wrong type raises an error
// rather than being passed over.
TEST(LookupDesktopFolder, ANumberForTheDesktopRaises) {
    MemoryRegistry reg;
    reg.PutDword(ShellFolders, "Desktop", 1);
    EXPECT_THROW(LookupDesktopFolder(reg), RegistryError);
}

// The slash is added without looking at the folder's end, so a trailing backslash gives "\\/" and
// an empty folder gives a name starting with a slash.
TEST(ShortcutFileName, JoinsWithASlashWhateverTheFolderEndsIn) {
    EXPECT_EQ(ShortcutFileName(L"C:\\Windows\\Desktop"), L"C:\\Windows\\Desktop/Gitterpeil.lnk");
    EXPECT_EQ(ShortcutFileName(L"D:\\Desktop\\"), L"D:\\Desktop\\/Gitterpeil.lnk");
    EXPECT_EQ(ShortcutFileName(L""), L"/Gitterpeil.lnk");
}

TEST(FolderPart, KeepsTheTrailingSeparator) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
    };
    // The cut comes after the last backslash or, failing that, after the drive's colon; a bare
    // file name has no folder part and gives an empty text.
    const Case cases[] = {
        {L"C:\\Programme\\Gitterpeil\\gitterpeil.exe", L"C:\\Programme\\Gitterpeil\\"},
        {L"C:\\Программы\\gitterpeil.exe", L"C:\\Программы\\"},
        {L"\\\\server\\share\\g.exe", L"\\\\server\\share\\"},
        {L"C:g.exe", L"C:"},
        {L"g.exe", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
}

}  // namespace
