#pragma once

#include <string>

// What the settings store needs of the main window. The main window
// implements it over its own controls.
class SettingsView {
   public:
    virtual ~SettingsView() = default;

    virtual std::string Locator1() const = 0;  // the Locator 1 field
    virtual void SetLocator1(const std::string& text) = 0;
    virtual std::string Locator2() const = 0;  // the Locator 2 field
    virtual void SetLocator2(const std::string& text) = 0;

    // "Eingabe speichern". SetSaveInput changes its state and runs its
    // click reaction, as a click would. The store calls it only when the
    // state actually changes, so an implementation need not check.
    virtual bool SaveInput() const = 0;
    virtual void SetSaveInput(bool checked) = 0;

    // "nur Locator 1"; it has no click reaction, and it is set
    // also while disabled.
    virtual bool Locator1Only() const = 0;
    virtual void SetLocator1Only(bool checked) = 0;

    // The main window's edges in screen pixels.
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    // Gives up centring on the desktop and puts the window at this place.
    virtual void PlaceAt(int left, int top) = 0;
};
