/*
 * Fills the two fields from the stored address, lets the user try out what is typed, and stores it
 * only when OK finds both fields valid. The test and OK share one check of the fields, so a test
 * is not started with an address that OK would refuse. Hiding the dialog, by either button, also
 * cancels a test still running.
 */
#include "app/RotorSettingsWindow.h"

#include "platform/forms/Application.h"
#include "platform/forms/WarningBox.h"
#include "platform/registry/Win32Registry.h"
#include "platform/rotator/RotatorMessages.h"
#include "settings/RotatorSettings.h"

RotorSettingsWindow::RotorSettingsWindow() : Form(rotor_settings_window::Form) {
    testButton.OnClick = [this] { OnTestClick(); };
    okButton.OnClick = [this] { OnOkClick(); };
    cancelButton.OnClick = [this] { Hide(); };
}

void RotorSettingsWindow::LoadWindowData() {
    // Enter is OK unless another button has the focus: OK is drawn as the default.
    SendMessageW(okButton.Handle(), BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
}

void RotorSettingsWindow::Run(Form& owner) {
    RotatorAddress stored;
    {
        // The inner block closes the registry object before the dialog opens, so it is not held
        // while the user types.
        Win32Registry registry;
        stored = ReadRotatorAddress(registry);
    }
    hostEdit.SetText(stored.Host);
    portEdit.SetText(std::to_string(stored.Port));
    // Clears the result of an earlier test, which would otherwise show again beside the freshly
    // loaded address.
    statusLabel.SetText("");
    ShowModal(owner);
}

void RotorSettingsWindow::OnShow() {
    // Typing replaces the host at once.
    hostEdit.SetFocus();
    SendMessageW(hostEdit.Handle(), EM_SETSEL, 0, -1);
}

void RotorSettingsWindow::OnHide() {
    // A test still running is of no interest any more.
    testClient_.Cancel();
}

std::optional<RotatorAddress> RotorSettingsWindow::EnteredAddress() {
    RotatorAddress address;
    const std::optional<std::string> host = hostEdit.ExactText();
    if (!host || !IsRotatorHost(*host)) {
        ShowWarning(Handle(), "Bitte das Host-Feld richtig ausfüllen...");
        hostEdit.SetFocus();
        return std::nullopt;
    }
    address.Host = *host;
    const std::optional<int> port = RotatorPortFromText(portEdit.Text());
    if (!port) {
        ShowWarning(Handle(), "Bitte das Port-Feld richtig ausfüllen...");
        portEdit.SetFocus();
        return std::nullopt;
    }
    address.Port = *port;
    return address;
}

void RotorSettingsWindow::OnTestClick() {
    const std::optional<RotatorAddress> address = EnteredAddress();
    if (!address) return;
    statusLabel.SetText("Verbindung wird getestet...");
    // A failure to start the test arrives here as an exception, a later result through the
    // callback; both end up in the same label.
    try {
        testClient_.Send(*address, RotatorCommand::AskPosition(), [this](const RotatorOutcome& outcome) {
            Application::Instance().Guard([&] { statusLabel.SetText(RotatorOutcomeMessage(outcome)); });
        });
    } catch (const std::runtime_error& e) {
        statusLabel.SetText(e.what());
    }
}

void RotorSettingsWindow::OnOkClick() {
    const std::optional<RotatorAddress> address = EnteredAddress();
    if (!address) return;
    try {
        Win32Registry registry;
        WriteRotatorAddress(registry, *address);
    } catch (const RegistryError&) {
        ShowWarning(Handle(), "Die Rotor-Einstellungen konnten nicht gespeichert werden.");
        // The dialog stays open with its entries, so the user can try again or cancel.
        return;
    }
    Hide();
}
