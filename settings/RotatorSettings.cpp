/*
 * Loads and stores the rotator's host and port, and tells whether either is stored. Reading begins
 * with a default address and replaces each part only after its own check, so the caller gets a
 * complete address whatever the registry holds.
 */
#include "settings/RotatorSettings.h"

#include "settings/SettingsNames.h"

namespace names = SettingsNames;

RotatorAddress ReadRotatorAddress(Registry& registry) {
    RotatorAddress address;
    registry.OpenKeyReadOnly(names::Key);
    try {
        // Host and port each have their own try block: a host of the wrong type ends just the
        // first, and the port is still read.
        if (registry.ValueExists(names::RotorHost)) {
            std::string host = registry.ReadString(names::RotorHost);
            if (IsRotatorHost(host)) address.Host = std::move(host);
        }
    } catch (const RegistryError&) {
        // Not a text: the default stays.
    }
    try {
        if (registry.ValueExists(names::RotorPort)) {
            const int port = registry.ReadInteger(names::RotorPort);
            if (IsRotatorPort(port)) address.Port = port;
        }
    } catch (const RegistryError&) {
        // Not a DWORD: the default stays.
    }
    registry.CloseKey();
    return address;
}

bool RotatorIsSet(Registry& registry) {
    bool set = false;
    try {
        set = registry.OpenKeyReadOnly(names::Key) &&
              (registry.ValueExists(names::RotorHost) || registry.ValueExists(names::RotorPort));
    } catch (const RegistryError&) {
        // Unreadable: as if nothing were stored.
    }
    // Stands after the catch, so the key is closed on the failing path too.
    registry.CloseKey();
    return set;
}

void WriteRotatorAddress(Registry& registry, const RotatorAddress& address) {
    registry.OpenKey(names::Key, true);
    registry.WriteString(names::RotorHost, address.Host);
    registry.WriteInteger(names::RotorPort, address.Port);
    registry.CloseKey();
}
