#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/net/MessageWindow.h"
#include "platform/rotator/RotatorClient.h"
#include "platform/rotator/RotatorPolling.h"

class Form;
class RotorSettingsWindow;

// What the main window shows of the rotator's position.
class RotorView {
public:
    // The azimuth as the controller reports it, with its text ("Rotor:
    // 123 °"); or no azimuth with the text of why ("Rotor getrennt", or ""
    // when no rotator is set).
    virtual void ShowRotor(const std::optional<double>& azimuth, const std::string& text) = 0;

protected:
    ~RotorView() = default;
};

// The main window's rotor menu: turns the antenna to the last result's
// bearing (or the long way round), stops it, and edits the controller's
// address. A failure of a command shows one warning box naming it. While a
// rotator is set, it also asks where the antenna stands (often while it
// turns, rarely when idle) and shows it; a failed question shows no box.
class RotorMenu {
public:
    RotorMenu(Form& mainWindow, RotorView& view);
    ~RotorMenu();
    RotorMenu(const RotorMenu&) = delete;
    RotorMenu& operator=(const RotorMenu&) = delete;

    // A new result: its bearing in whole degrees (360 is north); the turns
    // can be used from now on.
    void SetBearing(int degrees);
    // Runs a command of the rotor menu; false for any other command.
    bool RunCommand(int id);
    // Reads whether and where a rotator is set, and asks for its position
    // from now on (or stops asking).
    void Watch();

private:
    static LRESULT CALLBACK PollWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Send(const RotatorCommand& command);
    void Report(const RotatorOutcome& outcome);
    void Poll();
    void OnPollOutcome(const RotatorOutcome& outcome);
    void Lost();
    void Schedule();
    void Warn(const std::string& message);
    RotorSettingsWindow& Settings();

    Form& mainWindow_;
    RotorView& view_;
    std::optional<int> bearing_;  // none before the first result
    RotatorClient client_;
    std::unique_ptr<RotorSettingsWindow> settingsWindow_;
    std::optional<RotatorAddress> watched_;  // none while no rotator is set
    std::optional<double> azimuth_;          // the last reading, none when not known
    bool asking_ = false;                    // a question is out
    RotatorPolling polling_;
    MessageWindow pollWindow_;
    DeadlineTimer pollTimer_{1};
};
