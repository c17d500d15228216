#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Handles.h"
#include "platform/forms/Layout.h"
#include "platform/forms/Scene.h"

class Control;

// A top-level window built from its layout table at the dpi of its monitor.
// Derived forms declare the controls they work with, bind their handlers to
// the controls' events and override the form's events.
class Form {
public:
    explicit Form(const FormLayout& layout);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Makes the window and all its controls, hidden, then runs OnCreate.
    // The main form has the task-bar button; the others belong to the
    // application's hidden owner window.
    void Create(bool isMainForm);
    void Destroy();

    HWND Handle() const { return hwnd_; }
    const FormLayout& Layout() const { return layout_; }

    // Showing makes the form visible (running OnShow when it was hidden);
    // hiding runs OnHide when it was visible.
    void Show();
    void Hide();
    bool Visible() const;
    void BringToFront();
    void SetEnabled(bool enabled);
    bool Enabled() const;
    enum class WindowState { Normal, Minimized };
    void SetWindowState(WindowState state);

    // The window's edges on the screen in its normal state, also while it
    // is minimised.
    int Left() const;
    int Top() const;
    // Puts the window there, ending the centring on the screen.
    void PlaceAt(int left, int top);

    // Menu commands, from the menu bar or its keys.
    std::function<void(int id)> OnMenuCommand;
    void EnableMenuCommand(int id, bool enabled);
    // Turns a key of the menu's commands into its command; true when it did.
    bool TranslateMenuKey(MSG& msg);

    // The tab key: moves the focus to the next (or previous) control in tab
    // order. False when the key belongs to the focused control.
    bool HandleTabKey(HWND focused, bool forward);

    // --- for the controls -------------------------------------------------
    UINT Dpi() const { return dpi_; }
    int Scale(int length96) const;
    // The control's place in the client area at the current dpi: group-box
    // contents lie at the group's place plus their own.
    RECT PlaceOf(const ControlLayout& layout) const;
    SIZE ClientSize() const;
    const ControlLayout& LayoutOf(int id) const;
    // The controls in layout order.
    const std::vector<Control*>& Controls() const { return controls_; }
    Scene& GetScene() { return scene_; }
    COLORREF TextColour(const ControlLayout& layout) const;
    void Register(Control& control);
    // A control's tip text changed (while it may be shown).
    void HintChanged(Control& control);

protected:
    // The window's own data beyond its controls (menu, pictures), loaded
    // right after the controls exist and before OnCreate.
    virtual void LoadWindowData() {}
    virtual void OnCreate() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    // The close button of the main form: runs before the program ends.
    virtual void OnClose() {}
    // Everything has been laid out again for another dpi.
    virtual void OnDpiChanged() {}
    // The mouse moved, or a button went down or up, over the client area or
    // over a control that lets the mouse through (a label, a picture).
    virtual void OnMouseMessage(UINT /*msg*/, WPARAM /*wp*/, LPARAM /*lp*/) {}

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    void MakeControls();
    void MakeMenu();
    void UseDpi(UINT dpi);
    HFONT FontFor(const FontStyle& style);
    SIZE WindowSize() const;
    void Close();
    void RememberFocus();
    void RestoreFocus();
    LRESULT Colour(HDC dc, HWND child);
    bool SetCursorFor(HWND child, WORD hitTest, WORD mouseMessage);
    void ShowTipOf(Control& control, WORD mouseMessage);

    const FormLayout& layout_;
    HWND hwnd_ = nullptr;
    bool isMainForm_ = false;
    bool hasMenu_ = false;
    UINT dpi_ = 96;
    HWND lastFocus_ = nullptr;
    // Declared controls first, then the plain ones the form made; in layout
    // order in controls_.
    std::vector<Control*> declared_;
    std::vector<std::unique_ptr<Control>> made_;
    std::vector<Control*> controls_;
    std::vector<Control*> tabOrder_;
    // One font per style at the current dpi, shared by the controls.
    std::vector<std::pair<FontStyle, FontHandle>> fonts_;
    HWND tooltip_ = nullptr;
    HMENU menu_ = nullptr;  // destroyed with the window
    Owned<HACCEL, &handles::DestroyAccelerators> menuKeys_;
    Scene scene_{*this};
};
