// The map window's place and size in the settings key: read back as
// written, each bad value left out on its own, nothing created by reading.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/registry/MemoryRegistry.h"
#include "settings/MapSettings.h"

namespace {

const char* const Key = "Aetherhof\\Gitterpeil";

}  // namespace

TEST(MapSettings, NothingStoredGivesTheCentredDefaultAndCreatesNothing) {
    // The registry starts empty, so both edges come back as empty optionals and only the size has
    // a default. HasKey then shows that the read opened the key without making it.
    MemoryRegistry registry;
    const MapWindowPlace place = ReadMapWindowPlace(registry);
    EXPECT_FALSE(place.Left);
    EXPECT_FALSE(place.Top);
    EXPECT_EQ(place.Size, DefaultMapSize);
    EXPECT_FALSE(registry.HasKey(Key));
}

TEST(MapSettings, WrittenBesideTheMainWindowsValuesAndReadBack) {
    MemoryRegistry registry;
    registry.PutDword(Key, "LeftPos", 10);
    registry.PutDword(Key, "TopPos", 20);
    // A place left of and above the primary monitor is a place like any other.
    WriteMapWindowPlace(registry, -300, -20, 640);
    // Five values are the two put here plus MapLeft, MapTop and MapSize; more would mean a stray
    // value, fewer that a name was shared.
    EXPECT_EQ(registry.ValueCount(Key), 5u);
    EXPECT_EQ(registry.Get(Key, "MapLeft")->type, RegType::Dword);
    // 10 as a little-endian DWORD. The length 4 is given because the literal would otherwise end
    // at its first NUL.
    EXPECT_EQ(registry.Get(Key, "LeftPos")->data, std::string("\x0A\0\0\0", 4));
    const MapWindowPlace place = ReadMapWindowPlace(registry);
    // A DWORD has no sign: -300 is held as 0xFFFFFED4 and has to come back as a signed number.
    EXPECT_EQ(place.Left, -300);
    EXPECT_EQ(place.Top, -20);
    EXPECT_EQ(place.Size, 640);

    // A failed write must reach the caller as an exception, not be swallowed.
    registry.FailAllWrites();
    EXPECT_THROW(WriteMapWindowPlace(registry, 0, 0, 480), RegistryError);
}

TEST(MapSettings, EachBadValueIsLeftOutAloneAndTheEdgesOnlyTogether) {
    const struct {
        const char* what;
        // The value to spoil with type and bytes below; null leaves MapLeft out instead.
        const char* name;
        RegType type;
        std::string bytes;
        bool placed;
        // An out-of-range size falls back to the default and is not clamped: 159 and 4097 are
        // refused, 160 and 4096 kept.
        int size;
    } cases[] = {
        {"left missing", nullptr, RegType::Dword, "", false, 600},
        {"left as text", "MapLeft", RegType::Sz, std::string("100\0", 4), false, 600},
        {"top of two bytes", "MapTop", RegType::Dword, std::string("\x64\0", 2), false, 600},
        {"size as text", "MapSize", RegType::Sz, std::string("600\0", 4), true, DefaultMapSize},
        {"size too small", "MapSize", RegType::Dword, std::string("\x9F\0\0\0", 4), true, DefaultMapSize},
        {"least size", "MapSize", RegType::Dword, std::string("\xA0\0\0\0", 4), true, LeastMapSize},
        {"greatest size", "MapSize", RegType::Dword, std::string("\0\x10\0\0", 4), true, GreatestMapSize},
        {"size too large", "MapSize", RegType::Dword, std::string("\x01\x10\0\0", 4), true, DefaultMapSize},
        {"negative size", "MapSize", RegType::Dword, std::string("\xFF\xFF\xFF\xFF", 4), true, DefaultMapSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRegistry registry;
        for (const auto& [name, value] : {std::pair{"MapLeft", 100}, std::pair{"MapTop", 200}, std::pair{"MapSize", 600}}) {
            if (!c.name && std::string(name) == "MapLeft") continue;  // missing
            // The null test comes first, since comparing a std::string with a null pointer is
            // undefined.
            if (c.name && std::string(name) == c.name)
                registry.Put(Key, name, c.type, c.bytes);
            else
                registry.PutDword(Key, name, static_cast<std::uint32_t>(value));
        }
        const MapWindowPlace place = ReadMapWindowPlace(registry);
        // One bad edge empties both, though the other was stored correctly; a bad size leaves them
        // alone.
        EXPECT_EQ(place.Left.has_value(), c.placed);
        EXPECT_EQ(place.Top.has_value(), c.placed);
        if (c.placed) {
            EXPECT_EQ(*place.Left, 100);
            EXPECT_EQ(*place.Top, 200);
        }
        EXPECT_EQ(place.Size, c.size);
    }
}
