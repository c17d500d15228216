#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/forms/Layout.h"
#include "platform/forms/Picture.h"
#include "platform/textview/TextView.h"

class Form;
class Scene;

// One control of a form and everything about it: its layout entry, its
// window, its font and the handlers of its events. The window is a child
// window of a standard class (STATIC, EDIT, BUTTON), so that screen readers
// and tests see it; its user data points back to this object.
//
// A form's code declares the controls it works with as members; the form
// makes a plain control for every other entry of its layout.
class Control {
public:
    Control(Form& form, int id);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int Id() const { return layout_.id; }
    const ControlLayout& Layout() const { return layout_; }
    HWND Handle() const { return window_; }
    HFONT Font() const { return font_; }
    // Place and size in the form's client area at the form's dpi.
    RECT Place() const;
    Form& Owner() const { return form_; }

    bool Enabled() const;
    void SetEnabled(bool enabled);
    void SetFocus();
    bool Focused() const;
    bool HiddenByLayout() const { return (layout_.flags & Hidden) != 0; }
    bool TakesTab() const { return layout_.tabOrder >= 0 && layout_.kind != ControlKind::GroupBox; }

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

protected:
    Form& form_;

private:
    friend class Form;
    friend class Scene;

    // Makes the window (hidden controls stay hidden) at the form's dpi.
    void CreateWindowIn(HWND parent);
    // A window of a standard class for the layout entry; controls with a
    // window of their own make that instead.
    virtual HWND MakeWindow(HWND parent, const RECT& place, DWORD visibility);
    // The form's dpi changed: new place and font.
    void Relayout(HFONT font);
    // The width of an auto-size label for its text and font.
    void FitWidth(const std::wstring& text);

    // Events the form passes on from its window procedure.
    virtual void HandleCommand(WORD /*code*/) {}
    // Key releases in controls whose own messages the control hears.
    virtual void HandleKeyUp(WPARAM /*key*/) {}
    // Controls of the standard classes hear their own messages first (key
    // releases, painting); a window of the program's own class does not need to.
    virtual bool HearsOwnMessages() const { return true; }

    // Graphic controls are drawn by the form's off-screen scene, in layout
    // order, each over those before it.
    virtual bool IsGraphic() const { return false; }
    // The window paints itself whole into a device context it is given
    // (WM_PRINTCLIENT) as it would on the screen.
    virtual bool PaintsWholeOnPrint() const { return false; }
    // An owner-drawn window paints: by default its place in the scene.
    virtual void DrawItem(HDC dc) const;
    virtual void Draw(Scene& /*scene*/, HDC /*dc*/, const RECT& /*place*/, const RECT& /*area*/) const {}

    static LRESULT CALLBACK OwnMessages(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    const ControlLayout& layout_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    WNDPROC classProc_ = nullptr;
    bool framed_ = false;  // a border in the non-client area
    std::wstring hint_;
    bool tipAdded_ = false;  // the form's tooltip knows this control
};

// A text; with AutoSize in its layout its width follows its text, with
// Transparent it is drawn by the form over what lies beneath it. A link
// shows the text of its layout; its window text is its name.
class Label : public Control {
public:
    using Control::Control;
    void SetCaption(const std::string& text);
    std::function<void()> OnClick;

private:
    void HandleCommand(WORD code) override;
    bool IsGraphic() const override { return (Layout().flags & Transparent) != 0; }
    bool PaintsWholeOnPrint() const override { return true; }
    void Draw(Scene& scene, HDC dc, const RECT& place, const RECT& area) const override;
    void DrawItem(HDC dc) const override;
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

private:
    void HandleKeyUp(WPARAM key) override;
    bool HearsOwnMessages() const override { return true; }
};

// A multi-line, read-only text field for long texts: a text view of our
// own, which looks and behaves like a read-only edit control but lays out
// only the lines it shows.
class Memo : public Control {
public:
    using Control::Control;
    TextView& View() { return view_; }

private:
    HWND MakeWindow(HWND parent, const RECT& place, DWORD visibility) override;
    bool HearsOwnMessages() const override { return false; }
    TextView view_;
};

class CheckBox : public Control {
public:
    using Control::Control;
    bool Checked() const;
    // Changing the state runs OnClick, as a click does; the same state runs nothing.
    void SetChecked(bool checked);
    std::function<void()> OnClick;

private:
    void HandleCommand(WORD code) override;
    bool PaintsWholeOnPrint() const override { return true; }
};

class Button : public Control {
public:
    using Control::Control;
    std::function<void()> OnClick;

private:
    void HandleCommand(WORD code) override;
    bool PaintsWholeOnPrint() const override { return true; }
};

class GroupBox : public Control {
public:
    using Control::Control;

private:
    bool PaintsWholeOnPrint() const override { return true; }
};

// A rule: the top line only, etched.
class Bevel : public Control {
public:
    using Control::Control;

private:
    bool IsGraphic() const override { return true; }
    void Draw(Scene& scene, HDC dc, const RECT& place, const RECT& area) const override;
};

// The largest circle that fits the box, centred in it: white, outlined black
// (in high contrast the system's window colours).
class Shape : public Control {
public:
    using Control::Control;

private:
    bool IsGraphic() const override { return true; }
    void Draw(Scene& scene, HDC dc, const RECT& place, const RECT& area) const override;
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

private:
    bool IsGraphic() const override { return true; }
    void Draw(Scene& scene, HDC dc, const RECT& place, const RECT& area) const override;
    Picture picture_;
};
