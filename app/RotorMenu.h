#pragma once

#include <memory>
#include <optional>

#include "platform/rotator/RotatorClient.h"

class Form;
class RotorSettingsWindow;

// The main window's rotor menu: turns the antenna to the last result's
// bearing (or the long way round), stops it, and edits the controller's
// address. A failure shows one warning box naming it.
class RotorMenu {
public:
    explicit RotorMenu(Form& mainWindow);
    ~RotorMenu();
    RotorMenu(const RotorMenu&) = delete;
    RotorMenu& operator=(const RotorMenu&) = delete;

    // A new result: its bearing in whole degrees (360 is north); the turns
    // can be used from now on.
    void SetBearing(int degrees);
    // Runs a command of the rotor menu; false for any other command.
    bool RunCommand(int id);

private:
    void Send(const RotatorCommand& command);
    void Report(const RotatorOutcome& outcome);
    void Warn(const std::string& message);
    RotorSettingsWindow& Settings();

    Form& mainWindow_;
    std::optional<int> bearing_;  // none before the first result
    RotatorClient client_;
    std::unique_ptr<RotorSettingsWindow> settingsWindow_;
};
