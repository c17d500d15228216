#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A top-level window of the program as the event loop sees it.
class TopLevelWindow {
public:
    virtual HWND Handle() const = 0;
    // Keys, and mouse presses, that the window handles itself before a
    // message of it or its controls is dispatched; true when it took the
    // message.
    virtual bool PreTranslateKey(MSG& msg) = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

protected:
    ~TopLevelWindow() = default;
};

// The application object: the one exception event, COM on demand, the
// window that owns the secondary forms, and the event loop.
class Application {
public:
    static Application& Instance();

    // Makes the process aware of each monitor's dpi and initialises the
    // common controls.
    void Initialize();
    // COM for this thread (single-threaded apartment), initialised when the
    // program first needs it (the shell's shortcut object, opening an
    // address), not at start-up: it makes a hidden window of its own.
    void UseCom();

    // Every exception that leaves an event handler ends up here.
    std::function<void(const std::exception&)> OnException;

    // Runs f; an exception it raises goes to OnException instead of
    // unwinding any further. No exception passes a window procedure.
    template <class F>
    void Guard(F&& f) noexcept {
        try {
            f();
        } catch (const std::exception& e) {
            HandleException(e);
        } catch (...) {
            HandleException(std::runtime_error("Unbekannte Ausnahme"));
        }
    }
    void HandleException(const std::exception& e) noexcept;

    // Registers a window so that its keys reach it before its controls.
    void AddForm(TopLevelWindow& form);
    HWND OwnerWindow();  // the hidden window that owns the secondary forms

    // Shows the main form and runs the event loop until Terminate or the
    // main form is gone. The forms are destroyed afterwards.
    int Run(TopLevelWindow& mainForm);
    // Asks the event loop to end.
    void Terminate();

    // The keys the program handles itself before a message is dispatched
    // (tab and shift+tab between controls, Alt with a control's character,
    // the menus' keys); true when it took the message.
    bool PreTranslate(MSG& msg);
    // One message of the loop: PreTranslate, then translation and dispatch.
    void Dispatch(MSG& msg);

    // The key's release is dropped, wherever it goes: a key that closed a
    // window is not to reach the control that has the focus next.
    void DropKeyUp(WPARAM key) { droppedKeyUp_ = key; }

    void Finalize();

private:
    Application() = default;
    bool comInitialized_ = false;
    HWND owner_ = nullptr;
    WPARAM droppedKeyUp_ = 0;
    std::vector<TopLevelWindow*> forms_;
};
