#pragma once

// The settings key, directly below HKEY_CURRENT_USER (not below
// "Software"), and its values. These names are written here only.
namespace SettingsNames {

constexpr char Key[] = "Aetherhof\\Gitterpeil";

constexpr char LastLoc1[] = "LastLoc1";  // REG_SZ, Locator 1 or ""
constexpr char LastLoc2[] = "LastLoc2";  // REG_SZ, Locator 2 or ""
constexpr char SaveLoc[] = "SaveLoc";    // REG_DWORD 1/0, "Eingabe speichern"
constexpr char Loc1Only[] = "Loc1Only";  // REG_DWORD 1/0, "nur Locator 1"
constexpr char LeftPos[] = "LeftPos";    // REG_DWORD, main window's left edge
constexpr char TopPos[] = "TopPos";      // REG_DWORD, main window's top edge

// The map window's place and size, kept apart from the values above.
constexpr char MapLeft[] = "MapLeft";  // REG_DWORD, the map window's left edge
constexpr char MapTop[] = "MapTop";    // REG_DWORD, the map window's top edge
constexpr char MapSize[] = "MapSize";  // REG_DWORD, the map's side in pixels at 96 dpi

// The rotator controller's address, kept apart from the values above.
constexpr char RotorHost[] = "RotorHost";  // REG_SZ, host name or dotted address
constexpr char RotorPort[] = "RotorPort";  // REG_DWORD, TCP port

}  // namespace SettingsNames
