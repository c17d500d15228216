#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Handles.h"
#include "platform/forms/Application.h"
#include "platform/forms/ControlHost.h"
#include "platform/forms/FormTips.h"
#include "platform/forms/Layout.h"
#include "platform/forms/Scene.h"

class Control;

// A top-level window built from its layout table at the dpi of its monitor.
// Derived forms declare the controls they work with, bind their handlers to
// the controls' events and override the form's events.
//
// Beside this file: FormKeys.cpp (keys before the controls, focus, the tab
// key), FormMenu.cpp (the menu bar and its keys),
// FormPlacement.cpp (where the window stands on the screen, and its size), FormModal.cpp
// (the modal loop), FormPaint.cpp (the first paint with the controls in it)
// and FormAccess.cpp (mnemonics, keyboard cues, high contrast).
class Form : public ControlHost, public TopLevelWindow {
public:
    explicit Form(const FormLayout& layout);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Makes the window and all its controls, hidden, then runs OnCreate.
    // The main form has the task-bar button; the others belong to the
    // application's hidden owner window.
    void Create(bool isMainForm);
    void Destroy() override;

    HWND Handle() const override { return hwnd_; }
    const FormLayout& Layout() const { return layout_; }

    // Showing makes the form visible (running OnShow when it was hidden);
    // hiding runs OnHide when it was visible.
    void Show() override;
    void Hide();
    bool Visible() const;
    void BringToFront();
    void SetEnabled(bool enabled);
    bool Enabled() const;
    enum class WindowState { Normal, Minimized };
    void SetWindowState(WindowState state);

    // Shows the form over its owner and runs the event loop until the form
    // is hidden again (or the program ends). The owner is disabled meanwhile
    // and is active again, with its focus back, afterwards. Enter runs
    // OnEnterKey (on a focused button: the button), Escape OnEscapeKey.
    void ShowModal(Form& owner);

    // The window's edges on the screen in its normal state, also while it
    // is minimised.
    int Left() const;
    int Top() const;
    // Puts the window there, ending the centring on the screen.
    void PlaceAt(int left, int top);
    // A sizeable form: its client area's size in pixels (no larger than the
    // work area of its monitor), and as it is now.
    void SetClientSize(int width, int height);
    SIZE CurrentClientSize() const;
    // In the middle of its monitor's work area.
    void CentreInWorkArea();

    // Menu commands, from the menu bar or its keys.
    std::function<void(int id)> OnMenuCommand;
    void EnableMenuCommand(int id, bool enabled);

    // The keys the form handles itself before a message of its window or
    // its controls is dispatched: tab and shift+tab between controls, Alt
    // with a control's character, the menu's keys; with every key and mouse
    // press it follows Alt for the underlined characters.
    bool PreTranslateKey(MSG& msg) override;

    // The one tooltip of the form: the controls' hints, and tips over areas.
    FormTips& Tips() { return tips_; }

    UINT Dpi() const { return dpi_; }

    // --- ControlHost -------------------------------------------------------
    const ControlLayout& LayoutOf(int id) const override;
    void Register(Control& control) override;
    // The controls in layout order.
    const std::vector<Control*>& Controls() const override { return controls_; }
    int Scale(int length96) const override;
    // Group-box contents lie at the group's place plus their own.
    RECT PlaceOf(const ControlLayout& layout) const override;
    SIZE ClientSize() const override;
    COLORREF TextColour(const ControlLayout& layout, bool link) const override;
    bool HighContrast() const override { return highContrast_; }
    std::wstring WindowTextOf(const ControlLayout& layout) const override;
    void PaintScene(HDC dc, const Control& control) override { scene_.Paint(dc, control); }
    void SceneChanged() override { scene_.Changed(); }
    HDC MeasuringDc() override { return scene_.MeasuringDc(); }
    void HintChanged(const Control& control) override { tips_.HintChanged(control); }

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
    // A sizeable form's client area changed its size (not to minimised).
    virtual void OnResized() {}
    // The user began (true) or ended dragging a sizeable form's frame or title bar.
    virtual void OnSizeMove(bool /*begins*/) {}
    // The mouse moved, or a button went down or up, over the client area or
    // over a control that lets the mouse through (a label, a picture).
    virtual void OnMouseMessage(UINT /*msg*/, WPARAM /*wp*/, LPARAM /*lp*/) {}
    // Enter and Escape in a modal form.
    virtual void OnEnterKey() {}
    virtual void OnEscapeKey() { Hide(); }

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    void MakeControls();
    void MakeMenu();
    // Turns a key of the menu's commands into its command; true when it did.
    bool TranslateMenuKey(MSG& msg);
    // The tab key: moves the focus to the next (or previous) control in tab
    // order. False when the key belongs to the focused control.
    bool HandleTabKey(HWND focused, bool forward);
    bool HandleEnterOnButton(HWND focused);
    // Alt with a character that a control's text marks (Layout.h, Mnemonic):
    // a button or check box is clicked, a label's field gets the focus. False
    // when no control takes the character (the menu bar may).
    bool RunMnemonic(wchar_t character);
    // The underlined characters show while Alt is held, in menu mode, or
    // always when the user asked the system for that; called with every key
    // and mouse press the form gets.
    void FollowAltKey(const MSG& msg);
    // The key releases of an Alt chord that ran a mnemonic belong to the
    // chord: true for those, which then reach no control (a field given the
    // focus would take them for typing).
    bool EndsMnemonicChord(const MSG& msg);
    // The program's icon in the sizes the title bar and task bar want at the
    // current dpi.
    void UseIcons();
    void UseDpi(UINT dpi);
    // A sizeable form's size: its least size, its resizing and dragging. True when handled.
    bool HandleSizing(UINT msg, WPARAM wp, LPARAM lp);
    HFONT FontFor(const FontStyle& style);
    SIZE WindowSize() const;
    void Close();
    void RememberFocus();
    void RestoreFocus();
    LRESULT Colour(HDC dc, HWND child);
    bool SetCursorFor(HWND child, WORD hitTest, WORD mouseMessage);
    bool TranslateModalKey(const MSG& msg);
    // High contrast and keyboard cues, read when the window is made and
    // whenever the system's settings change.
    void ReadAccessSettings();
    void AccessSettingsChanged();
    std::wstring MenuTextOf(const MenuEntry& entry) const;
    void ShowKeyboardCues(bool show);
    // The menu bar's texts as MenuTextOf gives them now.
    void SetMenuBarTexts();
    // The form's paint, with its graphic controls, labels and buttons drawn into it.
    void PaintWithControls();
    // A control's window's place in the client area, as it is now.
    RECT PlaceOnForm(const Control& c) const;
    void ValidatePainted(const std::vector<const Control*>& painted, const std::vector<const Control*>& selfPainting);
    void MenuModeChanged(bool entered);

    const FormLayout& layout_;
    HWND hwnd_ = nullptr;
    bool isMainForm_ = false;
    bool hasMenu_ = false;
    UINT dpi_ = 96;
    HWND lastFocus_ = nullptr;
    Form* modalOwner_ = nullptr;  // while shown modally
    // Declared controls first, then the plain ones the form made; in layout
    // order in controls_.
    std::vector<Control*> declared_;
    std::vector<std::unique_ptr<Control>> made_;
    std::vector<Control*> controls_;
    std::vector<Control*> tabOrder_;
    // The controls' windows from the top of the window order down.
    std::vector<Control*> zOrder_;
    // One font per style at the current dpi, shared by the controls.
    std::vector<std::pair<FontStyle, FontHandle>> fonts_;
    // How underlined characters are hidden: not at all (the user wants them
    // always), by the system's UI state (the controls honour it), or by
    // leaving the marks out of the texts (where the system keeps no UI state).
    enum class Cues { Always, UiState, Texts };
    Cues cues_ = Cues::Texts;
    bool cuesShown_ = false;
    bool inMenu_ = false;        // menu mode entered by the keyboard
    bool chordPending_ = false;  // a mnemonic ran; its keys are not all released
    bool highContrast_ = false;
    HMENU menu_ = nullptr;  // destroyed with the window
    Owned<HACCEL, &handles::DestroyAccelerators> menuKeys_;
    IconHandle bigIcon_, smallIcon_;
    Scene scene_{*this};
    FormTips tips_{*this};
    bool paintControlsWithForm_ = false;
};
