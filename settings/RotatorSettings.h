#pragma once

#include "platform/registry/Registry.h"
#include "platform/rotator/RotatorAddress.h"

// The rotator controller's address under the settings key: its own two
// values, read and written only here, never by the main window's occasions.

// Each value that is missing, of the wrong type, or no host name or port
// (see IsRotatorHost, IsRotatorPort) gives its default on its own; the key
// is opened for reading only and never created. Never raises RegistryError.
RotatorAddress ReadRotatorAddress(Registry& registry);

// Whether a rotator was set in the settings dialog: either value is stored.
// Never raises RegistryError.
bool RotatorIsSet(Registry& registry);

// Both values, the key created when missing. Raises RegistryError when they
// cannot be written.
void WriteRotatorAddress(Registry& registry, const RotatorAddress& address);
