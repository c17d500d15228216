#pragma once

#include <windows.h>

#include <chrono>
#include <optional>

// The pieces of work driven by window messages on the thread that owns them.

// A hidden message-only window whose procedure finds its owner object: the
// owner is kept in GWLP_USERDATA from WM_NCCREATE on. Each class name is
// registered once, with the procedure of its first Create.
class MessageWindow {
public:
    MessageWindow() = default;
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    ~MessageWindow();  // the owner is forgotten first: no message reaches it after

    // Makes the window unless it exists; false when it cannot be made.
    bool Create(const char* className, WNDPROC procedure, void* owner);
    HWND Get() const { return hwnd_; }

    // For the procedure: the owner given to Create, or nullptr.
    static void* Owner(HWND hwnd, UINT message, LPARAM lParam);

private:
    HWND hwnd_ = nullptr;
};

// A window timer kept set to fire just after a deadline: arriving exactly
// on the deadline is in time.
class DeadlineTimer {
public:
    using Millis = std::chrono::milliseconds;

    explicit DeadlineTimer(UINT_PTR id) : id_(id) {}

    // Milliseconds on the steady clock, the time the deadlines are given in.
    static Millis Now();

    // Sets, moves or kills the timer to match the deadline (none: killed).
    void Follow(HWND window, std::optional<Millis> deadline);
    // WM_TIMER with this id came; the next Follow sets it again.
    void Fired() { armed_.reset(); }
    UINT_PTR Id() const { return id_; }

private:
    UINT_PTR id_;
    std::optional<Millis> armed_;  // the deadline the timer is set for
    bool running_ = false;         // set, fired or not, and not killed since
};
