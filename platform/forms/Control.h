#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/Layout.h"
#include "platform/forms/Picture.h"
#include "platform/textview/TextView.h"

class ControlHost;

// One control of a form and everything about it: its layout entry, its
// window, its font and the handlers of its events. The window is a child
// window of a standard class (STATIC, EDIT, BUTTON), so that screen readers
// and tests see it; Of finds this object from the window. The control
// reaches its form only through ControlHost.
//
// A form's code declares the controls it works with as members; the form
// makes a plain control for every other entry of its layout.
class Control {
public:
    Control(ControlHost& host, int id);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int Id() const { return layout_.id; }
    const ControlLayout& Layout() const { return layout_; }
    HWND Handle() const { return window_; }
    HFONT Font() const { return font_; }
    // Place and size in the form's client area at the form's dpi, as the
    // layout gives them.
    RECT Place() const;
    // Moves the window elsewhere in the form, until the next change of dpi
    // lays it out again (forms whose size changes place their controls).
    void MoveTo(const RECT& place);

    bool Enabled() const;
    void SetEnabled(bool enabled);
    void SetFocus();
    bool HiddenByLayout() const { return (layout_.flags & Hidden) != 0; }
    bool TakesTab() const { return layout_.tabOrder >= 0 && !Encloses(); }

    // The window's text, Windows-1252.
    std::string Text() const;
    void SetText(const std::string& text);
    // The window text of a control that the form draws (a shape, a
    // picture): what screen readers read. Set without painting it again.
    void SetName(const std::string& name);

    // The tip shown while the mouse rests on the control; empty: none.
    void SetHint(const std::string& hint);
    const std::wstring& Hint() const { return hint_; }

    // The object of a control's window; nullptr for any other window.
    static Control* Of(HWND hwnd);

    // --- for the form -----------------------------------------------------
    // Makes the window (hidden controls stay hidden) at the form's dpi.
    void CreateWindowIn(HWND parent, HFONT font);
    // The form's dpi changed: new place and font.
    void Relayout(HFONT font);
    // The form's window is gone, and with it the control's.
    void WindowDestroyed();

    // Events the form passes on from its window procedure.
    virtual void HandleCommand(WORD /*code*/) {}
    // An owner-drawn window paints: by default its place in the scene.
    virtual void DrawItem(HDC dc) const;
    // The colour of its text (WM_CTLCOLOR...).
    virtual COLORREF TextColour() const;

    // A group box: lies beneath the controls inside it and takes no turn of
    // the tab key itself.
    virtual bool Encloses() const { return false; }
    // Alt with its character clicks it (a button, a check box).
    virtual bool ClickedByMnemonic() const { return false; }
    // Enter clicks it while it has the focus (a push button).
    virtual bool ClickedByEnter() const { return false; }

    // Graphic controls are drawn by the form's off-screen scene, in layout
    // order, each over those before it.
    virtual bool IsGraphic() const { return false; }
    // What lies beneath it is kept, as it changes far more often than its
    // backdrop (a picture).
    virtual bool KeepsBackdrop() const { return false; }
    // The window paints itself whole into a device context it is given
    // (WM_PRINTCLIENT) as it would on the screen.
    virtual bool PaintsWholeOnPrint() const { return false; }
    // Draws a graphic control into the scene: dc and canvas are the same
    // surface, place the control's, area the part being painted.
    virtual void DrawInScene(HDC /*dc*/, const PixelCanvas& /*canvas*/, const RECT& /*place*/,
                             const RECT& /*area*/) const {}

protected:
    // The window class, styles and extended styles of a control's window.
    struct WindowKind {
        const wchar_t* windowClass;
        DWORD style;
        DWORD exStyle;
    };
    // An owner-drawn STATIC unless the class says otherwise.
    virtual WindowKind KindOfWindow() const { return {L"STATIC", SS_OWNERDRAW, 0}; }
    // A window of KindOfWindow for the layout entry; controls with a window
    // of their own make that instead.
    virtual HWND MakeWindow(HWND parent, const RECT& place, DWORD visibility);
    // The state the layout gives the new window.
    virtual void TakeInitialState() {}
    // Key releases in controls whose own messages the control hears.
    virtual void HandleKeyUp(WPARAM /*key*/) {}
    // Controls of the standard classes hear their own messages first (key
    // releases, painting); a window of the program's own class does not need to.
    virtual bool HearsOwnMessages() const { return true; }

    ControlHost& host_;

private:
    static LRESULT CALLBACK OwnMessages(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    const ControlLayout& layout_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    WNDPROC classProc_ = nullptr;
    bool framed_ = false;  // a border in the non-client area
    std::wstring hint_;
};

// A plain control of the class its layout entry's kind chooses, for an entry
// that the form's code does not declare.
std::unique_ptr<Control> MakeControlFor(ControlHost& host, const ControlLayout& layout);

// A text; with AutoSize in its layout its width follows its text, with
// Transparent it is drawn by the form over what lies beneath it. A link
// shows the text of its layout; its window text is its name.
class Label : public Control {
public:
    using Control::Control;
    void SetCaption(const std::string& text);
    std::function<void()> OnClick;

    void HandleCommand(WORD code) override;
    bool IsGraphic() const override { return (Layout().flags & Transparent) != 0; }
    bool PaintsWholeOnPrint() const override { return true; }
    void DrawInScene(HDC dc, const PixelCanvas& canvas, const RECT& place, const RECT& area) const override;

protected:
    WindowKind KindOfWindow() const override;
};

// A label that reacts to a click. The form draws its text, so that its
// window text can be its name for screen readers.
class LinkLabel : public Label {
public:
    using Label::Label;
    void DrawItem(HDC dc) const override;
    COLORREF TextColour() const override;

protected:
    WindowKind KindOfWindow() const override { return {L"STATIC", SS_OWNERDRAW | SS_NOTIFY, 0}; }
};

class Edit : public Control {
public:
    using Control::Control;
    // The text, or nothing when a character in it has no exact Windows-1252
    // form (a letter that only looks like a Latin one).
    std::optional<std::string> ExactText() const;
    int SelStart() const;
    bool HasSelection() const;
    std::function<void(WPARAM key)> OnKeyUp;

protected:
    WindowKind KindOfWindow() const override;
    void HandleKeyUp(WPARAM key) override;
};

// A multi-line, read-only text field for long texts: a text view of our
// own, which looks and behaves like a read-only edit control but lays out
// only the lines it shows.
class Memo : public Control {
public:
    using Control::Control;
    TextView& View() { return view_; }

protected:
    HWND MakeWindow(HWND parent, const RECT& place, DWORD visibility) override;
    bool HearsOwnMessages() const override { return false; }

private:
    TextView view_;
};

class CheckBox : public Control {
public:
    using Control::Control;
    bool Checked() const;
    // Changing the state runs OnClick, as a click does; the same state runs nothing.
    void SetChecked(bool checked);
    std::function<void()> OnClick;

    void HandleCommand(WORD code) override;
    bool ClickedByMnemonic() const override { return true; }
    bool PaintsWholeOnPrint() const override { return true; }

protected:
    WindowKind KindOfWindow() const override { return {L"BUTTON", BS_AUTOCHECKBOX, 0}; }
    void TakeInitialState() override;
};

class Button : public Control {
public:
    using Control::Control;
    std::function<void()> OnClick;

    void HandleCommand(WORD code) override;
    bool ClickedByMnemonic() const override { return true; }
    bool ClickedByEnter() const override { return true; }
    bool PaintsWholeOnPrint() const override { return true; }

protected:
    WindowKind KindOfWindow() const override { return {L"BUTTON", BS_PUSHBUTTON, 0}; }
};

class GroupBox : public Control {
public:
    using Control::Control;
    bool Encloses() const override { return true; }
    bool PaintsWholeOnPrint() const override { return true; }

protected:
    WindowKind KindOfWindow() const override { return {L"BUTTON", BS_GROUPBOX, 0}; }
};

// A rule: the top line only, etched.
class Bevel : public Control {
public:
    using Control::Control;
    bool IsGraphic() const override { return true; }
    void DrawInScene(HDC dc, const PixelCanvas& canvas, const RECT& place, const RECT& area) const override;
};

// The largest circle that fits the box, centred in it: white, outlined black
// (in high contrast the system's window colours).
class Shape : public Control {
public:
    using Control::Control;
    bool IsGraphic() const override { return true; }
    void DrawInScene(HDC dc, const PixelCanvas& canvas, const RECT& place, const RECT& area) const override;
};

// A picture control: draws its picture at its top-left corner, unscaled,
// leaving out every pixel of the colour of the picture's bottom-left pixel
// (in high contrast the others all in the system's highlight colour).
class Image : public Control {
public:
    using Control::Control;
    Picture& GetPicture() { return picture_; }
    // Paints the control now, before returning.
    void Repaint();

    bool IsGraphic() const override { return true; }
    bool KeepsBackdrop() const override { return true; }
    void DrawInScene(HDC dc, const PixelCanvas& canvas, const RECT& place, const RECT& area) const override;

private:
    Picture picture_;
};

// A picture of pixels that the form's code draws, shown centred in the
// control, the rest in a background colour (PixelView.cpp). It takes the focus (and shows
// it), and its window text is its name for screen readers.
class PixelView : public Control {
public:
    using Control::Control;
    // Pixels 0x00RRGGBB, rows top-down, kept by the caller until the next
    // call; shown at the next paint, at their size or stretched to the one given.
    void SetPixels(const std::uint32_t* pixels, int width, int height, COLORREF background);
    void SetPixels(const std::uint32_t* pixels, int width, int height, COLORREF background, SIZE shown);
    // Paints the control now, before returning.
    void Repaint();
    // Runs before each paint: the moment to hand over pixels for the
    // control's size, when that changed.
    std::function<void()> OnPaint;

protected:
    WindowKind KindOfWindow() const override;
    HWND MakeWindow(HWND parent, const RECT& place, DWORD visibility) override;
    bool HearsOwnMessages() const override { return false; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void Paint();

    const std::uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    SIZE shown_{0, 0};
    COLORREF background_ = RGB(255, 255, 255);
};
