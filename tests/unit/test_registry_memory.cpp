// The in-memory registry behind the store's tests: it must read, refuse and
// fail as the Win32 registry class does, or those tests prove nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry/MemoryRegistry.h"

namespace {

// Seeds a MemoryRegistry through its Put functions, which need no open key, then opens the key and
// checks what the reading and writing calls return, raise or leave behind. Every read and write
// goes through the key opened last, so a test has to open it before its first read. Get and HasKey
// look at the stored data directly, which lets a test prove that a refused write changed nothing.
const char* const Key = "Aetherhof\\Gitterpeil";

TEST(MemoryRegistry, StringReadingRules) {
    struct Case {
        RegType type;
        std::string bytes;
        const char* text;
    };
    // The explicit lengths keep zero bytes in the data, because a std::string made from a bare
    // literal ends at the first one. With length 8, "JO61\0UE\0" is stored whole and only the read
    // cuts it to "JO61".
    const Case cases[] = {
        {RegType::Sz, std::string("JO61UE\0", 7), "JO61UE"},
        {RegType::Sz, "JO61UE", "JO61UE"},                          // no terminating zero byte
        {RegType::Sz, std::string("JO61\0UE\0", 8), "JO61"},        // ends at the first zero byte
        {RegType::Sz, "", ""},                                      // no data at all
        {RegType::ExpandSz, std::string("%TEMP%\0", 7), "%TEMP%"},  // not expanded
        {RegType::Sz, std::string("° Süd\0", 6), "° Süd"},          // Windows-1252 bytes unchanged
    };
    for (const Case& c : cases) {
        MemoryRegistry reg;
        reg.Put(Key, "V", c.type, c.bytes);
        reg.OpenKey(Key, true);
        EXPECT_EQ(reg.ReadString("V"), c.text) << c.bytes;
    }
    // A missing value reads as the empty string and does not raise, unlike ReadInteger. An empty
    // result therefore does not tell a missing value from an empty one; ValueExists does.
    MemoryRegistry reg;
    reg.OpenKey(Key, true);
    EXPECT_EQ(reg.ReadString("Missing"), "");
}

TEST(MemoryRegistry, WideStringReadingRules) {
    struct Case {
        RegType type;
        std::string bytes;  // little-endian UTF-16, as Windows keeps a string
        const wchar_t* text;
    };
    // Each unit takes two bytes, the low one first: \x20\x04 is 0x0420, and the eight bytes of the
    // first case are C, the colon, that letter and the zero unit.
    const Case cases[] = {
        {RegType::Sz, std::string("C\0:\0\x20\x04\0\0", 8), L"C:\x0420"},  // C:Р
        {RegType::Sz, std::string("C\0:\0", 4), L"C:"},                    // no terminating zero unit
        {RegType::Sz, std::string("C\0\0\0:\0\0\0", 8), L"C"},             // ends at the first zero unit
        {RegType::Sz, "", L""},
        {RegType::ExpandSz, std::string("%\0T\0%\0\0\0", 8), L"%T%"},  // not expanded
    };
    for (const Case& c : cases) {
        MemoryRegistry reg;
        reg.Put(Key, "V", c.type, c.bytes);
        reg.OpenKeyReadOnly(Key);
        EXPECT_EQ(reg.ReadWideString("V"), c.text) << c.bytes;
    }

    // Outside the assertion: its text is also made a narrow Windows-1252 string.
    const std::wstring folder = L"C:\\Рабочий стол";
    MemoryRegistry reg;
    reg.PutWideString(Key, "Folder", folder);
    reg.PutDword(Key, "Number", 1);
    // These four bytes would read as "C" with its terminator if the type were Sz, so the refusal
    // below can only come from the type.
    reg.Put(Key, "Binary", RegType::Binary, std::string("C\0\0\0", 4));
    reg.OpenKeyReadOnly(Key);
    EXPECT_EQ(reg.ReadWideString("Folder"), folder);
    EXPECT_EQ(reg.ReadWideString("Missing"), L"");
    for (const char* name : {"Number", "Binary"}) EXPECT_THROW(reg.ReadWideString(name), RegistryError) << name;
}

TEST(MemoryRegistry, TypedReadsRaiseOnWrongTypeOrSize) {
    MemoryRegistry reg;
    reg.PutDword(Key, "Good", 0xFFFFFFFFu);
    reg.Put(Key, "Short", RegType::Dword, std::string(2, '\0'));
    reg.Put(Key, "Long", RegType::Dword, std::string(8, '\0'));
    reg.Put(Key, "Binary", RegType::Binary, std::string(4, '\0'));
    reg.PutString(Key, "Text", "1");
    reg.OpenKey(Key, true);

    // The stored 32 bits are taken as a signed number, so 0xFFFFFFFF comes back as -1.
    EXPECT_EQ(reg.ReadInteger("Good"), -1);
    // Type and size both have to fit: "Binary" has the right four bytes under the wrong type,
    // "Short" and "Long" the right type with two and eight bytes. A missing number raises too,
    // where a missing string does not.
    for (const char* name : {"Short", "Long", "Binary", "Text", "Missing"})
        EXPECT_THROW(reg.ReadInteger(name), RegistryError) << name;
    for (const char* name : {"Good", "Binary"}) EXPECT_THROW(reg.ReadString(name), RegistryError) << name;
}

TEST(MemoryRegistry, WritesKeepTypeAndTerminatingZero) {
    MemoryRegistry reg;
    reg.OpenKey(Key, true);
    reg.WriteString("Empty", "");
    reg.WriteInteger("Number", -2);
    EXPECT_EQ(reg.Get(Key, "Empty")->type, RegType::Sz);
    // Even an empty string is stored with its terminator, as one zero byte and not as no data.
    EXPECT_EQ(reg.Get(Key, "Empty")->data, std::string(1, '\0'));
    EXPECT_EQ(reg.Get(Key, "Number")->type, RegType::Dword);
    // -2 is 0xFFFFFFFE, kept with its lowest byte first.
    EXPECT_EQ(reg.Get(Key, "Number")->data, std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_TRUE(reg.ValueExists("empty"));  // names compare without case
}

TEST(MemoryRegistry, WithoutAnOpenKeyNothingExistsAndEveryWriteRaises) {
    MemoryRegistry failing;
    // The value is stored before the open fails, so ValueExists can say no only because no key is
    // open.
    failing.PutDword(Key, "SaveLoc", 1);
    failing.FailOpens();
    EXPECT_FALSE(failing.OpenKey(Key, true));

    MemoryRegistry closed;
    closed.PutDword(Key, "SaveLoc", 1);
    closed.OpenKey(Key, true);
    closed.CloseKey();

    MemoryRegistry missing;  // opening without creating fails on a missing key
    EXPECT_FALSE(missing.OpenKey(Key, false));
    EXPECT_FALSE(missing.HasKey(Key));

    // A failed open, a closed key and a key that was never there must all behave alike: asking is
    // harmless, writing raises.
    for (MemoryRegistry* reg : {&failing, &closed, &missing}) {
        EXPECT_FALSE(reg->ValueExists("SaveLoc"));
        EXPECT_THROW(reg->WriteString("LastLoc1", ""), RegistryError);
        EXPECT_THROW(reg->WriteInteger("SaveLoc", 0), RegistryError);
    }
    // The refused WriteInteger of 0 has left the stored 1 in place.
    EXPECT_EQ(failing.Get(Key, "SaveLoc")->data, std::string("\x01\0\0\0", 4));
}

TEST(MemoryRegistry, ReadOnlyOpenNeitherCreatesNorWrites) {
    MemoryRegistry reg;
    EXPECT_FALSE(reg.OpenKeyReadOnly(Key));
    EXPECT_FALSE(reg.HasKey(Key));

    reg.PutDword(Key, "SaveLoc", 1);
    EXPECT_TRUE(reg.OpenKeyReadOnly(Key));
    EXPECT_TRUE(reg.ReadBool("SaveLoc"));
    EXPECT_THROW(reg.WriteBool("SaveLoc", false), RegistryError);
    EXPECT_TRUE(reg.ReadBool("SaveLoc"));
}

}  // namespace
