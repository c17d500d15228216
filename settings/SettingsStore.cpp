/*
 * Carries the main window's state between a SettingsView and the registry. ReadSettings pushes
 * stored values into the view, and the two writers pull them out again, one after a calculation
 * and one at closing. The order of steps matters, because setting one option in the view can
 * change another.
 */
#include "settings/SettingsStore.h"

#include "settings/SettingsNames.h"

namespace names = SettingsNames;

void ReadSettings(Registry& registry, SettingsView& view) {
    registry.OpenKey(names::Key, true);
    if (registry.ValueExists(names::LastLoc1)) view.SetLocator1(registry.ReadString(names::LastLoc1));
    if (registry.ValueExists(names::LastLoc2)) view.SetLocator2(registry.ReadString(names::LastLoc2));
    if (registry.ValueExists(names::SaveLoc)) {
        // Only a change of state runs the click reaction, so a stored value
        // equal to the designed one leaves "nur Locator 1" alone.
        const bool saveInput = registry.ReadBool(names::SaveLoc);
        if (saveInput != view.SaveInput()) view.SetSaveInput(saveInput);
    }
    // Must come after the SaveLoc step, whose click reaction can change this option; set earlier,
    // the stored state could be lost.
    if (registry.ValueExists(names::Loc1Only)) view.SetLocator1Only(registry.ReadBool(names::Loc1Only));
    if (registry.ValueExists(names::LeftPos) && registry.ValueExists(names::TopPos)) {
        // Both are read before the window moves, so a bad one leaves it centred.
        const int left = registry.ReadInteger(names::LeftPos);
        const int top = registry.ReadInteger(names::TopPos);
        view.PlaceAt(left, top);
    }
    registry.CloseKey();
}

void WriteSettingsAfterCalculation(Registry& registry, SettingsView& view) {
    registry.OpenKey(names::Key, true);
    if (view.SaveInput()) {
        registry.WriteString(names::LastLoc1, view.Locator1());
        // With locator 1 alone, an empty text replaces any second locator stored before, so an old
        // one does not come back at the next start.
        registry.WriteString(names::LastLoc2, view.Locator1Only() ? std::string() : view.Locator2());
    } else {
        registry.WriteString(names::LastLoc1, "");
        registry.WriteString(names::LastLoc2, "");
        // Done before the options are written below, so that Loc1Only is stored from the view's
        // new state.
        view.SetLocator1Only(false);
    }
    registry.WriteBool(names::SaveLoc, view.SaveInput());
    registry.WriteBool(names::Loc1Only, view.Locator1Only());
    registry.CloseKey();
}

// Leaves the locators and Loc1Only as they were last stored, so input changed since the last
// calculation is not kept.
void WriteSettingsAtClose(Registry& registry, const SettingsView& view) {
    registry.OpenKey(names::Key, true);
    registry.WriteInteger(names::LeftPos, view.Left());
    registry.WriteInteger(names::TopPos, view.Top());
    registry.WriteBool(names::SaveLoc, view.SaveInput());
    registry.CloseKey();
}
