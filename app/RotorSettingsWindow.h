#pragma once

#include "app/RotorSettingsWindow_layout.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/rotator/RotatorClient.h"

// The modal dialog for the rotator controller's address: host and port,
// a test of the connection, stored only on OK.
class RotorSettingsWindow : public Form {
public:
    RotorSettingsWindow();

    Edit hostEdit{*this, IDC_ROTOR_HOST};
    Edit portEdit{*this, IDC_ROTOR_PORT};
    Button testButton{*this, IDC_ROTOR_TEST};
    Label statusLabel{*this, IDC_ROTOR_STATUS};
    Button okButton{*this, IDC_ROTOR_OK};
    Button cancelButton{*this, IDC_ROTOR_CANCEL};

    // Shows the stored address over the owner until OK or Abbrechen.
    void Run(Form& owner);

private:
    void LoadWindowData() override;
    void OnShow() override;
    void OnHide() override;
    void OnEnterKey() override { OnOkClick(); }

    void OnTestClick();
    void OnOkClick();
    // The address in the fields; none, after a warning, when a field is wrong.
    std::optional<RotatorAddress> EnteredAddress();

    RotatorClient testClient_;
};
