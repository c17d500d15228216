/*
 * Moves the map window's edges and size between the registry and a MapWindowPlace. Reading starts
 * from a place without edges and with the default size, and fills in what passes its checks.
 */
#include "settings/MapSettings.h"

#include "settings/SettingsNames.h"

namespace names = SettingsNames;

namespace {

// Gives nullopt for a missing value and a failed read alike, so one bad value does not keep the
// others from being read.
std::optional<int> ReadOptional(Registry& registry, const char* name) {
    try {
        if (registry.ValueExists(name)) return registry.ReadInteger(name);
    } catch (const RegistryError&) {
        // Not a DWORD: as if it were missing.
    }
    return std::nullopt;
}

}  // namespace

MapWindowPlace ReadMapWindowPlace(Registry& registry) {
    MapWindowPlace place;
    if (registry.OpenKeyReadOnly(names::Key)) {
        const std::optional<int> left = ReadOptional(registry, names::MapLeft);
        const std::optional<int> top = ReadOptional(registry, names::MapTop);
        if (left && top) {
            place.Left = left;
            place.Top = top;
        }
        const std::optional<int> size = ReadOptional(registry, names::MapSize);
        // A stored 5000 lies above 4096, so Size stays at 480.
        if (size && *size >= LeastMapSize && *size <= GreatestMapSize) place.Size = *size;
    }
    registry.CloseKey();
    return place;
}

void WriteMapWindowPlace(Registry& registry, int left, int top, int size) {
    registry.OpenKey(names::Key, true);
    registry.WriteInteger(names::MapLeft, left);
    registry.WriteInteger(names::MapTop, top);
    registry.WriteInteger(names::MapSize, size);
    registry.CloseKey();
}
