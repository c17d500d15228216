// Where the desktop shortcut is written: the desktop folder lookup and the
// file name, and the working folder of the shortcut's target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/MemoryRegistry.h"
#include "shell/DesktopFolder.h"
#include "shell/FolderPart.h"

namespace {

const char* const ShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

TEST(LookupDesktopFolder, TakesTheShellsDesktopValueAsStored) {
    struct Case {
        RegType type;
        const char* stored;
    };
    for (const Case& c :
         {Case{RegType::Sz, "C:\\users\\dl1abc\\Desktop"}, Case{RegType::ExpandSz, "%USERPROFILE%\\Desktop"}}) {
        MemoryRegistry reg;
        reg.PutString(ShellFolders, "Desktop", c.stored, c.type);
        EXPECT_EQ(LookupDesktopFolder(reg), c.stored);
        EXPECT_EQ(reg.Log(), (std::vector<std::string>{"OpenKeyReadOnly " + std::string(ShellFolders),
                                                       "ValueExists Desktop", "ReadString Desktop", "CloseKey"}));
    }
}

TEST(LookupDesktopFolder, FallsBackWithoutCreatingAnything) {
    MemoryRegistry noKey;
    EXPECT_EQ(LookupDesktopFolder(noKey), "C:\\Windows\\Desktop");
    EXPECT_FALSE(noKey.HasKey(ShellFolders));

    MemoryRegistry noValue;
    noValue.PutString(ShellFolders, "Personal", "C:\\users\\dl1abc\\Documents");
    EXPECT_EQ(LookupDesktopFolder(noValue), "C:\\Windows\\Desktop");
    EXPECT_EQ(noValue.ValueCount(ShellFolders), 1u);
}

TEST(LookupDesktopFolder, ANumberForTheDesktopRaises) {
    MemoryRegistry reg;
    reg.PutDword(ShellFolders, "Desktop", 1);
    EXPECT_THROW(LookupDesktopFolder(reg), RegistryError);
}

TEST(ShortcutFileName, JoinsWithASlashWhateverTheFolderEndsIn) {
    EXPECT_EQ(ShortcutFileName("C:\\Windows\\Desktop"), "C:\\Windows\\Desktop/Gitterpeil.lnk");
    EXPECT_EQ(ShortcutFileName("D:\\Desktop\\"), "D:\\Desktop\\/Gitterpeil.lnk");
    EXPECT_EQ(ShortcutFileName(""), "/Gitterpeil.lnk");
}

TEST(FolderPart, KeepsTheTrailingSeparator) {
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\Programme\\Gitterpeil\\gitterpeil.exe", "C:\\Programme\\Gitterpeil\\"},
        {"\\\\server\\share\\g.exe", "\\\\server\\share\\"},
        {"C:g.exe", "C:"},
        {"g.exe", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
}

}  // namespace
