#include "app/RotorMenu.h"

#include <windows.h>

#include <stdexcept>

#include "app/ControlIds.h"
#include "app/RotorSettingsWindow.h"
#include "platform/forms/Application.h"
#include "platform/forms/WarningBox.h"
#include "platform/registry/Win32Registry.h"
#include "platform/rotator/RotatorBearing.h"
#include "platform/rotator/RotatorMessages.h"
#include "settings/RotatorSettings.h"

namespace {

constexpr char kPollWindowClass[] = "GitterpeilRotorPolling";
constexpr char kDisconnected[] = "Rotor getrennt";
// While a command runs, the question waits this long before it tries again.
constexpr RotatorPolling::Millis kBusyRetry{100};

RotatorPolling::Millis Now() { return DeadlineTimer::Now(); }

}  // namespace

RotorMenu::RotorMenu(Form& mainWindow, RotorView& view) : mainWindow_(mainWindow), view_(view) {
    client_.OnLost = [this] { Lost(); };
}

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
            if (bearing_) Send(RotatorCommand::TurnTo(*bearing_, azimuth_));
            return true;
        case IDM_ROTOR_LONG_PATH:
            if (bearing_) Send(RotatorCommand::TurnTo(*bearing_ + 180, azimuth_));
            return true;
        case IDM_ROTOR_STOP:
            Send(RotatorCommand::Stop());
            return true;
        case IDM_ROTOR_SETTINGS:
            Settings().Run(mainWindow_);
            Watch();  // the address may have been stored
            return true;
        default:
            return false;
    }
}

void RotorMenu::Watch() {
    std::optional<RotatorAddress> address;
    {
        Win32Registry registry;
        if (RotatorIsSet(registry)) address = ReadRotatorAddress(registry);
    }
    const bool same = address && watched_ && address->Host == watched_->Host && address->Port == watched_->Port;
    if (same) return;
    watched_ = address;
    azimuth_.reset();
    if (asking_) client_.Cancel();
    asking_ = false;
    if (address) {
        polling_.Start(Now());
    } else {
        polling_.Stop();
    }
    view_.ShowRotor(std::nullopt, "");
    Schedule();
}

void RotorMenu::Schedule() {
    const auto due = polling_.Due();
    // Without a rotator nothing is made: the start-up does not pay for it.
    if (!pollWindow_.Get() && !due) return;
    if (!pollWindow_.Create(kPollWindowClass, PollWindowProc, this)) return;
    pollTimer_.Follow(pollWindow_.Get(), due);
}

LRESULT CALLBACK RotorMenu::PollWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<RotorMenu*>(MessageWindow::Owner(hwnd, message, lParam));
    if (!self || message != WM_TIMER || wParam != self->pollTimer_.Id())
        return DefWindowProcA(hwnd, message, wParam, lParam);
    self->pollTimer_.Fired();
    Application::Instance().Guard([self] { self->Poll(); });
    return 0;
}

// The question waits for a user's command to end; it never replaces one.
void RotorMenu::Poll() {
    const auto due = polling_.Due();
    if (!watched_ || !due) return;
    if (*due > Now()) {
        Schedule();
        return;
    }
    if (client_.Busy()) {
        pollTimer_.Follow(pollWindow_.Get(), Now() + kBusyRetry);
        return;
    }
    polling_.Asked(Now());
    asking_ = true;
    try {
        client_.Send(*watched_, RotatorCommand::AskPosition(),
                     [this](const RotatorOutcome& outcome) { OnPollOutcome(outcome); });
    } catch (const std::runtime_error&) {
        asking_ = false;
        polling_.Failed();
        Lost();
        Schedule();
    }
}

void RotorMenu::OnPollOutcome(const RotatorOutcome& outcome) {
    asking_ = false;
    Application::Instance().Guard([&] {
        if (outcome.Failure) {
            polling_.Failed();
            Lost();
        } else {
            polling_.Answered(outcome.Position.Azimuth);
            azimuth_ = outcome.Position.Azimuth;
            view_.ShowRotor(azimuth_, RotorPositionText(*azimuth_));
        }
    });
    Schedule();
}

void RotorMenu::Lost() {
    azimuth_.reset();
    if (watched_) view_.ShowRotor(std::nullopt, kDisconnected);
}

void RotorMenu::Send(const RotatorCommand& command) {
    // Read each time: the dialog may have changed it.
    RotatorAddress address;
    {
        Win32Registry registry;
        address = ReadRotatorAddress(registry);
    }
    // A question still out is given up for the command.
    if (asking_) polling_.Dropped();
    asking_ = false;
    try {
        // A command still running is replaced.
        client_.Send(address, command, [this](const RotatorOutcome& outcome) { Report(outcome); });
    } catch (const std::runtime_error& e) {
        Warn(e.what());
    }
    Schedule();
}

void RotorMenu::Report(const RotatorOutcome& outcome) {
    if (!outcome.Failure) {
        // Watched closely until it stands.
        if (outcome.Command.What != RotatorCommand::Kind::AskPosition) polling_.Turned(Now());
        Schedule();
        return;
    }
    if (outcome.Failure->Kind != RotatorFailureKind::Refused) Lost();
    Schedule();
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
