/*
 * Gives the controls of a form their behaviour while the windows stay with the form: a control
 * keeps only its ID and asks the form for the window anew in each call. Text and check states live
 * in those windows, so nothing here can get out of step with them. Clicks and key releases come
 * back through HandleCommand and HandleKeyUp, which run a handler if one is set. Separately,
 * ImageList turns a bitmap resource into pixels and a mask, from which Draw copies frames into a
 * Picture; before LoadStrip it draws nothing.
 */
#include "platform/forms/Controls.h"

#include <stdexcept>

#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

// The derived part of the object does not exist yet here, so a virtual call made from Register
// would reach Control's own version.
Control::Control(Form& form, int id) : form_(form), id_(id) { form_.Register(*this); }

HWND Control::Handle() const { return form_.Item(id_); }
bool Control::Enabled() const { return IsWindowEnabled(Handle()) != FALSE; }
void Control::SetEnabled(bool enabled) { EnableWindow(Handle(), enabled ? TRUE : FALSE); }
void Control::SetFocus() { ::SetFocus(Handle()); }
bool Control::Focused() const { return GetFocus() == Handle(); }

BITMAPINFO TopDownBitmapInfo(int width, int height, WORD bitCount) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height means that the first row in memory is the top one; with a positive one
    // pictures would stand on their heads.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = bitCount;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

std::string WindowText(HWND hwnd) {
    // The length can be larger than the text really is, so the string is cut to what was copied.
    // The extra character is room for the terminating null; a failed read gives an empty string.
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return Narrow(text);
}

void SetWindowTextCp1252(HWND hwnd, const std::string& text) { SetWindowTextW(hwnd, Widen(text).c_str()); }

void Label::SetCaption(const std::string& text) {
    const HWND h = Handle();
    const ControlSpec* layout = form_.SpecOf(id_);
    if (layout && (layout->flags & AutoSize)) {
        // Resized before the text changes, so that the label paints its new
        // text at its new size; moving a window is costly, so only when the
        // size changes.
        const SIZE size = form_.TextExtent(id_, Widen(text));
        RECT r;
        GetWindowRect(h, &r);
        const int width = r.right - r.left;
        if (size.cx != width) {
            // The label paints itself with its new text below; only what a
            // narrower label leaves uncovered needs painting by what lies
            // beneath it.
            SetWindowPos(
                h, nullptr, 0, 0, size.cx, r.bottom - r.top,
                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_NOSENDCHANGING);
            if (size.cx < width) {
                // r still holds the old place in screen coordinates. Mapping two points converts
                // both corners to the form's client area, which RedrawWindow expects.
                MapWindowPoints(nullptr, form_.Handle(), reinterpret_cast<POINT*>(&r), 2);
                // A label that shrinks from 100 to 60 pixels leaves only the 40 on its right to
                // repaint.
                r.left += size.cx;
                RedrawWindow(form_.Handle(), &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            }
        }
    }
    SetWindowTextCp1252(h, text);
    // A label drawn by the form is part of the pictures' backdrops.
    if (layout && (layout->flags & Transparent)) form_.GraphicsChanged();
}

void Label::HandleCommand(WORD code) {
    if (code == STN_CLICKED && OnClick) OnClick();
}

int Edit::SelStart() const {
    DWORD start = 0, end = 0;
    // The positions come back through the pointers because the message's return value has only 16
    // bits for each.
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void Edit::HandleKeyUp(WPARAM key) {
    if (OnKeyUp) OnKeyUp(key);
}

void Memo::AddLine(const std::string& line) {
    std::string text = Text();
    // "a" and then "b" gives "a\r\nb"; a text that already ends in a line break, or is empty, gets
    // no second one.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += line;
    SetText(text);
}

void Memo::SetAnsiText(const std::string& text) { SetWindowTextW(Handle(), WidenAnsi(text).c_str()); }

void Memo::SetTextLimit(std::size_t chars) { SendMessageW(Handle(), EM_SETLIMITTEXT, chars, 0); }

bool CheckBox::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
    if (Checked() == checked) return;
    // BM_SETCHECK sends no BN_CLICKED, so the handler is called by hand, after the change, so that
    // it reads the new state.
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (OnClick) OnClick();
}

void CheckBox::HandleCommand(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

void Button::HandleCommand(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

void Image::Repaint() { form_.RepaintGraphic(id_); }

void ImageList::LoadStrip(int resourceId, int frameSize, Rgb transparent) {
    HBITMAP bmp = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bmp) throw std::runtime_error("Bild nicht gefunden");
    BITMAP info{};
    GetObjectW(bmp, sizeof info, &info);
    strip_.SetSize(info.bmWidth, info.bmHeight);
    BITMAPINFO bi = TopDownBitmapInfo(info.bmWidth, info.bmHeight, 24);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bmp, 0, static_cast<UINT>(info.bmHeight), strip_.MutableBits(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(bmp);

    size_ = frameSize;
    // Whole frames only: a strip 70 wide with frames of 16 has 4, and its last 6 columns are never
    // drawn. frameSize must not be zero.
    count_ = info.bmWidth / frameSize;
    // One entry for each pixel of the whole strip, row by row; true marks a pixel that Draw
    // copies.
    mask_.assign(static_cast<std::size_t>(info.bmWidth) * static_cast<std::size_t>(info.bmHeight), false);
    for (int y = 0; y < info.bmHeight; ++y) {
        for (int x = 0; x < info.bmWidth; ++x) {
            const Rgb p = strip_.Pixel(x, y);
            mask_[static_cast<std::size_t>(y) * info.bmWidth + x] =
                !(p.r == transparent.r && p.g == transparent.g && p.b == transparent.b);
        }
    }
}

void ImageList::Draw(Picture& target, int x, int y, int index) const {
    if (index < 0 || index >= count_) return;
    for (int row = 0; row < size_; ++row) {
        for (int col = 0; col < size_; ++col) {
            // Frames lie side by side: column 3 of frame 2, at size 16, is column 35 of the strip.
            const int sx = index * size_ + col;
            if (!mask_[static_cast<std::size_t>(row) * strip_.Width() + sx]) continue;
            const int tx = x + col, ty = y + row;
            if (tx < 0 || ty < 0 || tx >= target.Width() || ty >= target.Height()) continue;
            target.SetPixel(tx, ty, strip_.Pixel(sx, row));
        }
    }
}
