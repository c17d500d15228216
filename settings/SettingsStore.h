#pragma once

#include "platform/registry/Registry.h"
#include "settings/SettingsView.h"

// The three occasions on which the main window's settings meet the
// registry. Each opens the settings key itself (creating it when missing),
// works through its values in a fixed order and stops at the first
// RegistryError, which it lets through: what came before stays done, what
// comes after is left out.

// At start-up, while the main window is created. A value that is missing
// is skipped; one of the wrong type or size raises and ends the reading
// there. The window is placed only when both edges are stored and read.
// The key is closed at the end, so the caller may go on to use the same
// registry object for another key.
void ReadSettings(Registry& registry, SettingsView& view);

// After a completed calculation: the locators (or empty ones, when input is
// not to be kept, which also unchecks "nur Locator 1") and both options.
// When it raises, the caller skips its own remaining steps.
void WriteSettingsAfterCalculation(Registry& registry, SettingsView& view);

// When the main window is closed: its position and "Eingabe speichern".
// Raises when the registry cannot be written; the window's close handling
// must still let the window close (what could not be stored is simply lost)
// rather than keep a window open that then can never be closed.
void WriteSettingsAtClose(Registry& registry, const SettingsView& view);
