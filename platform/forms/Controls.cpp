#include "platform/forms/Controls.h"
#include <stdexcept>

#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

Control::Control(Form& form, int id) : form_(form), id_(id) { form_.Register(*this); }

HWND Control::Handle() const { return form_.Item(id_); }
bool Control::Enabled() const { return IsWindowEnabled(Handle()) != FALSE; }
void Control::SetEnabled(bool enabled) { EnableWindow(Handle(), enabled ? TRUE : FALSE); }
void Control::SetFocus() { ::SetFocus(Handle()); }
bool Control::Focused() const { return GetFocus() == Handle(); }

std::string WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return Narrow(text);
}

void SetWindowTextCp1252(HWND hwnd, const std::string& text) { SetWindowTextW(hwnd, Widen(text).c_str()); }

void Label::SetCaption(const std::string& text) {
    const HWND h = Handle();
    SetWindowTextCp1252(h, text);
    const ControlSpec* layout = form_.SpecOf(id_);
    if (!layout || !(layout->flags & AutoSize)) return;
    const std::wstring wide = Widen(text);
    HDC dc = GetDC(h);
    const HGDIOBJ old = SelectObject(dc, form_.FontFor(id_));
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    RECT r;
    GetWindowRect(h, &r);
    SetWindowPos(h, nullptr, 0, 0, size.cx, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(h, nullptr, TRUE);
}

void Label::HandleCommand(WORD code) {
    if (code == STN_CLICKED && OnClick) OnClick();
}

int Edit::SelStart() const {
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void Edit::HandleKeyUp(WPARAM key) {
    if (OnKeyUp) OnKeyUp(key);
}

void Memo::AddLine(const std::string& line) {
    std::string text = Text();
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += line;
    SetText(text);
}

void Memo::SetAnsiText(const std::string& text) { SetWindowTextW(Handle(), WidenAnsi(text).c_str()); }

void Memo::SetTextLimit(std::size_t chars) { SendMessageW(Handle(), EM_SETLIMITTEXT, chars, 0); }

bool CheckBox::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
    if (Checked() == checked) return;
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (OnClick) OnClick();
}

void CheckBox::HandleCommand(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

void Button::HandleCommand(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

void Image::Repaint() {
    // The picture's window lies above the controls it overlaps and paints
    // everything beneath it itself, so it alone is painted again, at once.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void Image::Paint(HDC dc, const RECT& place) {
    if (picture_.Empty()) return;
    // A top-down 24-bit DIB of the picture, copied with its bottom-left
    // colour left out.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = picture_.Width();
    bi.bmiHeader.biHeight = -picture_.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, picture_.Width(), picture_.Height());
    const HGDIOBJ old = SelectObject(mem, bmp);
    SetDIBitsToDevice(mem, 0, 0, picture_.Width(), picture_.Height(), 0, 0, 0, picture_.Height(), picture_.Bits(),
                      &bi, DIB_RGB_COLORS);
    const Rgb key = picture_.Pixel(0, picture_.Height() - 1);
    GdiTransparentBlt(dc, place.left, place.top, picture_.Width(), picture_.Height(), mem, 0, 0, picture_.Width(),
                      picture_.Height(), RGB(key.r, key.g, key.b));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

void ImageList::LoadStrip(int resourceId, int frameSize, Rgb transparent) {
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bmp) throw std::runtime_error("Bild nicht gefunden");
    BITMAP info{};
    GetObjectW(bmp, sizeof info, &info);
    strip_.SetSize(info.bmWidth, info.bmHeight);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bmp, 0, static_cast<UINT>(info.bmHeight), strip_.MutableBits(), &bi,
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(bmp);

    size_ = frameSize;
    count_ = info.bmWidth / frameSize;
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
            const int sx = index * size_ + col;
            if (!mask_[static_cast<std::size_t>(row) * strip_.Width() + sx]) continue;
            const int tx = x + col, ty = y + row;
            if (tx < 0 || ty < 0 || tx >= target.Width() || ty >= target.Height()) continue;
            target.SetPixel(tx, ty, strip_.Pixel(sx, row));
        }
    }
}
