#include "app/RotorMenu.h"

#include <windows.h>

#include <stdexcept>

#include "app/ControlIds.h"
#include "app/RotorSettingsWindow.h"
#include "platform/forms/Application.h"
#include "platform/forms/WarningBox.h"
#include "platform/registry/Win32Registry.h"
#include "platform/rotator/RotatorMessages.h"
#include "settings/RotatorSettings.h"

RotorMenu::RotorMenu(Form& mainWindow) : mainWindow_(mainWindow) {}

RotorMenu::~RotorMenu() = default;

void RotorMenu::SetBearing(int degrees) {
    if (!bearing_) {
        mainWindow_.EnableMenuCommand(IDM_ROTOR_TURN, true);
        mainWindow_.EnableMenuCommand(IDM_ROTOR_LONG_PATH, true);
    }
    bearing_ = degrees;  // a turn to 360 goes to 0
}

bool RotorMenu::RunCommand(int id) {
    switch (id) {
        case IDM_ROTOR_TURN:
            // Nothing is sent without a result, whatever asks for it.
            if (bearing_) Send(RotatorCommand::TurnTo(*bearing_));
            return true;
        case IDM_ROTOR_LONG_PATH:
            if (bearing_) Send(RotatorCommand::TurnTo(*bearing_ + 180));
            return true;
        case IDM_ROTOR_STOP:
            Send(RotatorCommand::Stop());
            return true;
        case IDM_ROTOR_SETTINGS:
            Settings().Run(mainWindow_);
            return true;
        default:
            return false;
    }
}

void RotorMenu::Send(const RotatorCommand& command) {
    // Read each time: the dialog may have changed it.
    RotatorAddress address;
    {
        Win32Registry registry;
        address = ReadRotatorAddress(registry);
    }
    try {
        // A command still running is replaced.
        client_.Send(address, command, [this](const RotatorOutcome& outcome) { Report(outcome); });
    } catch (const std::runtime_error& e) {
        Warn(e.what());
    }
}

void RotorMenu::Report(const RotatorOutcome& outcome) {
    if (!outcome.Failure) return;
    Application::Instance().Guard([&] { Warn(RotatorOutcomeMessage(outcome)); });
}

void RotorMenu::Warn(const std::string& message) {
    // Over whichever of the program's windows is in use (the settings
    // dialog, a secondary window, another box), so that closing the box
    // enables no window beneath that one.
    HWND owner = GetActiveWindow();
    if (!owner)
        owner = settingsWindow_ && settingsWindow_->Visible() ? settingsWindow_->Handle() : mainWindow_.Handle();
    ShowWarning(owner, message, "Rotor");
}

RotorSettingsWindow& RotorMenu::Settings() {
    if (!settingsWindow_) {
        settingsWindow_ = std::make_unique<RotorSettingsWindow>();
        settingsWindow_->Create(false);
    }
    return *settingsWindow_;
}
