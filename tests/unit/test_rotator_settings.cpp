// The rotator controller's address in the settings key: defaults, what
// counts as a host name and a port, and that each bad value falls back on
// its own.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry/MemoryRegistry.h"
#include "settings/RotatorSettings.h"

namespace {

// The same path is used to prepare values, to look them up and to check that the key is missing.
// If it differed from the one the settings code uses, prepared values would go unseen and the
// reads would give defaults.
const char* const Key = "Aetherhof\\Gitterpeil";

}  // namespace

TEST(RotatorAddress, HostNamesAndPorts) {
    // These are the longest accepted lengths: 63 for a label, and 3 * 63 + 61 + 3 dots = 253 for
    // the whole name. Appending "b" to the name below gives a last label of only 62, so it is the
    // total of 254 that is refused.
    const std::string label63(63, 'a');
    const std::string name253 = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    for (const std::string& good : {std::string("localhost"), std::string("127.0.0.1"),
                                    std::string("Rotor-1.example.org"), std::string("r"), label63, name253}) {
        EXPECT_TRUE(IsRotatorHost(good)) << good;
    }
    // The entry with an embedded NUL needs its explicit length: built from the bare literal it
    // would end at the NUL and become "a", a valid name.
    for (const std::string& bad :
         {std::string(""), std::string("rotor pc"), std::string("rotor_1"), std::string("::1"), std::string("[::1]"),
          std::string("localhost:4533"), std::string("a..b"), std::string(".a"), std::string("a."), std::string("-a"),
          std::string("a-.b"), std::string("h\xF6st"), std::string("a\0b", 3), std::string("%ROTOR%"), label63 + "a",
          name253 + "b"}) {
        EXPECT_FALSE(IsRotatorHost(bad)) << bad;
    }
    EXPECT_FALSE(IsRotatorPort(0));
    EXPECT_TRUE(IsRotatorPort(1));
    EXPECT_TRUE(IsRotatorPort(65535));
    EXPECT_FALSE(IsRotatorPort(65536));
    // Narrowed to 16 bits before the check, -1 would turn into 65535 and pass.
    EXPECT_FALSE(IsRotatorPort(-1));
}

TEST(RotatorAddress, PortAsTyped) {
    EXPECT_EQ(RotatorPortFromText("4533"), 4533);
    EXPECT_EQ(RotatorPortFromText("1"), 1);
    EXPECT_EQ(RotatorPortFromText("65535"), 65535);
    // A leading zero does not make the number octal; the digits are read as decimal.
    EXPECT_EQ(RotatorPortFromText("04533"), 4533);
    // 4294971829 is 2^32 + 4533, so a conversion that wrapped at 32 bits would return a believable
    // 4533. Signs, blanks and hexadecimal notation are refused rather than skipped or cut off.
    for (const char* bad : {"", "0", "00000", "65536", "99999", "123456", "4294971829", "-1", "+4533", " 4533", "4533 ",
                            "45a3", "0x11D5"}) {
        EXPECT_EQ(RotatorPortFromText(bad), std::nullopt) << bad;
    }
}

TEST(RotatorSettings, NothingStoredGivesTheDefaultsAndCreatesNothing) {
    MemoryRegistry registry;
    const RotatorAddress address = ReadRotatorAddress(registry);
    EXPECT_EQ(address.Host, "localhost");
    EXPECT_EQ(address.Port, 4533);
    // Reading the address must leave the registry untouched, unlike ReadSettings, which creates
    // this key.
    EXPECT_FALSE(registry.HasKey(Key));
}

TEST(RotatorSettings, WrittenValuesAreReadBackBesideTheOthers) {
    MemoryRegistry registry;
    registry.PutString(Key, "LastLoc1", "JO61UE");
    WriteRotatorAddress(registry, {"rotor.example.org", 4600});
    EXPECT_EQ(registry.Get(Key, "RotorHost")->type, RegType::Sz);
    EXPECT_EQ(registry.Get(Key, "RotorPort")->type, RegType::Dword);
    // The two address values plus the LastLoc1 put there first; writing must neither remove nor
    // alter the neighbour.
    EXPECT_EQ(registry.ValueCount(Key), 3u);
    EXPECT_EQ(registry.Get(Key, "LastLoc1")->data, std::string("JO61UE\0", 7));

    const RotatorAddress address = ReadRotatorAddress(registry);
    EXPECT_EQ(address.Host, "rotor.example.org");
    EXPECT_EQ(address.Port, 4600);

    // Set only now, so that the write above succeeds. A failed write has to reach the caller as an
    // exception.
    registry.FailAllWrites();
    EXPECT_THROW(WriteRotatorAddress(registry, {"localhost", 4533}), RegistryError);
}

TEST(RotatorSettings, EachBadValueFallsBackAlone) {
    struct Case {
        const char* what;
        const char* name;
        RegType type;
        std::string bytes;
    };
    // The lengths are given explicitly because the data contains NUL bytes, including the
    // terminator stored with a string.
    const Case badHosts[] = {
        {"number", "RotorHost", RegType::Dword, std::string("\x01\0\0\0", 4)},
        {"empty", "RotorHost", RegType::Sz, std::string("\0", 1)},
        {"space", "RotorHost", RegType::Sz, std::string("rotor pc\0", 9)},
        {"port in the name", "RotorHost", RegType::Sz, std::string("localhost:4600\0", 15)},
    };
    // DWORD bytes are stored lowest first, so 00 00 01 00 is 65536. The text, two-byte and qword
    // entries all carry 4600, a valid port, and are refused for their type or size alone.
    const Case badPorts[] = {
        {"zero", "RotorPort", RegType::Dword, std::string("\0\0\0\0", 4)},
        {"65536", "RotorPort", RegType::Dword, std::string("\0\0\x01\0", 4)},
        {"0xFFFFFFFF", "RotorPort", RegType::Dword, std::string("\xFF\xFF\xFF\xFF", 4)},
        {"text", "RotorPort", RegType::Sz, std::string("4600\0", 5)},
        {"two bytes", "RotorPort", RegType::Dword, std::string("\xF8\x11", 2)},
        {"qword", "RotorPort", RegType::Qword, std::string("\xF8\x11\0\0\0\0\0\0", 8)},
    };
    for (const auto& c : badHosts) {
        SCOPED_TRACE(c.what);
        MemoryRegistry registry;
        registry.Put(Key, c.name, c.type, c.bytes);
        // 4600 differs from the default 4533, so finding it proves that the port was really read
        // despite the bad host.
        registry.PutDword(Key, "RotorPort", 4600);
        const RotatorAddress address = ReadRotatorAddress(registry);
        EXPECT_EQ(address.Host, "localhost");
        EXPECT_EQ(address.Port, 4600);
    }
    for (const auto& c : badPorts) {
        SCOPED_TRACE(c.what);
        MemoryRegistry registry;
        registry.PutString(Key, "RotorHost", "192.168.1.20");
        registry.Put(Key, c.name, c.type, c.bytes);
        const RotatorAddress address = ReadRotatorAddress(registry);
        EXPECT_EQ(address.Host, "192.168.1.20");
        EXPECT_EQ(address.Port, 4533);
    }
}
