#pragma once

#include <optional>

#include "platform/registry/Registry.h"

// The map window's place and size under the settings key: its own three
// values, read when the window is first shown and written when it closes.

// The map's side in pixels at 96 dpi: the default, and the range a stored
// value must lie in.
constexpr int DefaultMapSize = 480;
constexpr int LeastMapSize = 160;
constexpr int GreatestMapSize = 4096;

struct MapWindowPlace {
    // The window's edges in screen pixels, when both are stored.
    std::optional<int> Left, Top;
    int Size = DefaultMapSize;
};

// Each value that is missing or of the wrong type is left out on its own (a
// size out of range gives the default); the edges only together. The key is
// opened for reading only and never created. Never raises RegistryError.
MapWindowPlace ReadMapWindowPlace(Registry& registry);

// All three, the key created when missing. Raises RegistryError when they
// cannot be written.
void WriteMapWindowPlace(Registry& registry, int left, int top, int size);
