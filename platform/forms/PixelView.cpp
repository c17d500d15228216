// The picture control whose pixels the form's code draws (PixelView in
// Control.h): its own window class, painting, focus.
#include "platform/Handles.h"
#include "platform/forms/Application.h"
#include "platform/forms/Control.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

const wchar_t* const PixelViewClass = L"GitterpeilPixels";

}  // namespace

// Base class and both styles stay zero here: MakeWindow registers the class under this name before
// the base creates a window from it.
Control::WindowKind PixelView::KindOfWindow() const { return {PixelViewClass, 0, 0}; }

HWND PixelView::MakeWindow(HWND parent, const RECT& place, DWORD visibility) {
    // Registered once, at the first call. The result is kept for the life of the program, so after
    // a failed registration every later call returns nullptr too.
    static const ATOM windowClass = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // A new size is a new picture, painted whole.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &PixelView::WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = PixelViewClass;
        return RegisterClassExW(&wc);
    }();
    if (!windowClass) return nullptr;
    return Control::MakeWindow(parent, place, visibility);
}

// Shown at its own size, so Paint copies pixel for pixel and does not stretch.
void PixelView::SetPixels(const std::uint32_t* pixels, int width, int height, COLORREF background) {
    SetPixels(pixels, width, height, background, SIZE{width, height});
}

// Keeps the pointer, not a copy: the caller's buffer must stay alive, with width * height 32-bit
// pixels and the top row first, as long as a paint may come. Nothing is redrawn here; that takes a
// Repaint.
void PixelView::SetPixels(const std::uint32_t* pixels, int width, int height, COLORREF background, SIZE shown) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    background_ = background;
    shown_ = shown;
}

// Paints before it returns, since UpdateWindow sends WM_PAINT directly instead of leaving it to
// the message loop. A hidden window is skipped.
void PixelView::Repaint() {
    if (!Handle() || !IsWindowVisible(Handle())) return;
    InvalidateRect(Handle(), nullptr, FALSE);
    UpdateWindow(Handle());
}

void PixelView::Paint() {
    // The handler runs before anything is read from the members, so pixels it sets appear in this
    // very paint. It must not call Repaint: the window is still invalid until BeginPaint, and
    // Paint would be entered again.
    if (OnPaint) Application::Instance().Guard([this] { OnPaint(); });
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(Handle(), &client);
    const int w = shown_.cx, h = shown_.cy;
    // Centred: a client width of 100 and a shown width of 60 give x = 20. A picture 120 wide gives
    // x = -10 and loses 10 pixels on either side.
    const int x = (Width(client) - w) / 2, y = (Height(client) - h) / 2;
    // The margins round the picture, each drawn once.
    const Owned<HBRUSH, &handles::DeleteGdiObject<HBRUSH>> brush(CreateSolidBrush(background_));
    // Top and bottom take the full width, the sides only the picture's rows. With a client of 100
    // x 80 and 60 x 40 shown, the strips are rows 0 to 20, rows 60 to 80, and columns 0 to 20 and
    // 80 to 100 between them.
    const RECT margins[] = {{0, 0, client.right, y},
                            {0, y + h, client.right, client.bottom},
                            {0, y, x, y + h},
                            {x + w, y, client.right, y + h}};
    // A picture larger than the client area makes margins empty or inverted; these are skipped.
    for (const RECT& m : margins)
        if (m.right > m.left && m.bottom > m.top) FillRect(dc, &m, brush.Get());
    if (pixels_ && width_ > 0 && height_ > 0) {
        const BITMAPINFO bi = TopDownBitmapInfo(width_, height_, 32);
        if (w == width_ && h == height_) {
            SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                              static_cast<UINT>(height_), pixels_, &bi, DIB_RGB_COLORS);
        } else {
            // COLORONCOLOR drops or repeats whole pixels and mixes no colours.
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchDIBits(dc, x, y, w, h, 0, 0, width_, height_, pixels_, &bi, DIB_RGB_COLORS, SRCCOPY);
        }
    }
    // DrawFocusRect inverts what is there, so it has to come last, over pixels drawn afresh in the
    // same paint.
    if (GetFocus() == Handle()) {
        RECT focus = client;
        InflateRect(&focus, -1, -1);
        DrawFocusRect(dc, &focus);
    }
    EndPaint(Handle(), &ps);
}

LRESULT CALLBACK PixelView::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = dynamic_cast<PixelView*>(Of(hwnd));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_PAINT:
            self->Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_SETFOCUS:
        // The focus rectangle is part of the paint, so gaining or losing the focus needs a new
        // one.
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
        case WM_LBUTTONDOWN:
            ::SetFocus(hwnd);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}
