#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Picture.h"

class Form;

// A control of a form, found by its fixed ID. The window itself is made by
// the form from its layout table; this object gives it behaviour.
class Control {
public:
    Control(Form& form, int id);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int Id() const { return id_; }
    HWND Handle() const;
    bool Enabled() const;
    void SetEnabled(bool enabled);
    void SetFocus();
    bool Focused() const;

    // Notifications from the form's window procedure.
    virtual void HandleCommand(WORD /*code*/) {}
    virtual void HandleKeyUp(WPARAM /*key*/) {}
    // A picture control's picture, which the form paints.
    virtual const Picture* GraphicPicture() const { return nullptr; }

protected:
    Form& form_;
    const int id_;
};

// The header of a top-down, uncompressed bitmap of that size and depth.
BITMAPINFO TopDownBitmapInfo(int width, int height, WORD bitCount);

std::string WindowText(HWND hwnd);
void SetWindowTextCp1252(HWND hwnd, const std::string& text);

class Label : public Control {
public:
    using Control::Control;
    std::string Caption() const { return WindowText(Handle()); }
    // A label with AutoSize in its layout grows or shrinks to its text.
    void SetCaption(const std::string& text);
    std::function<void()> OnClick;
    void HandleCommand(WORD code) override;
};

class Edit : public Control {
public:
    using Control::Control;
    std::string Text() const { return WindowText(Handle()); }
    void SetText(const std::string& text) { SetWindowTextCp1252(Handle(), text); }
    int SelStart() const;
    std::function<void(WPARAM key)> OnKeyUp;
    void HandleKeyUp(WPARAM key) override;
};

class Memo : public Edit {
public:
    using Edit::Edit;
    void Clear() { SetText(""); }
    // Appends one line (a line break first when the text does not end in one).
    void AddLine(const std::string& line);
    void SetTextLimit(std::size_t chars);
    // Text received from outside, in the system's ANSI code page.
    void SetAnsiText(const std::string& text);
};

class CheckBox : public Control {
public:
    using Control::Control;
    bool Checked() const;
    // Changing the state runs OnClick, as a click does; the same state runs nothing.
    void SetChecked(bool checked);
    std::function<void()> OnClick;
    void HandleCommand(WORD code) override;
};

class Button : public Control {
public:
    using Control::Control;
    std::function<void()> OnClick;
    void HandleCommand(WORD code) override;
};

// A picture control: draws its picture at its top-left corner, unscaled,
// leaving out every pixel of the colour of the picture's bottom-left pixel.
class Image : public Control {
public:
    using Control::Control;
    Picture& GetPicture() { return picture_; }
    void Assign(const Picture& picture) { picture_ = picture; }
    // Paints the control now, before returning.
    void Repaint();
    const Picture* GraphicPicture() const override { return &picture_; }

private:
    Picture picture_;
};

// Pictures of one size in a strip, each with a one-bit mask.
class ImageList {
public:
    // Loads a bitmap strip of square frames; pixels of the transparent
    // colour make up the mask.
    void LoadStrip(int resourceId, int frameSize, Rgb transparent);
    int Count() const { return count_; }
    // Copies the frame's opaque pixels into the picture at x, y.
    void Draw(Picture& target, int x, int y, int index) const;

private:
    Picture strip_;
    std::vector<bool> mask_;
    int size_ = 0;
    int count_ = 0;
};
