// The form's first paint: the graphic controls, labels and buttons drawn in
// the form's own paint, off-screen where a control paints itself.
#include <algorithm>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

void Form::PaintWithControls() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (dc) {
        // A control of a standard class measures its clipping from the
        // origin of the device context it is given, so it paints into one of
        // its own size (as large as the largest), which is then copied into
        // place.
        const auto placeOf = [this](const Control& c) {
            RECT r;
            GetWindowRect(c.Handle(), &r);
            MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        SIZE largest{0, 0};
        for (const Control* c : zOrder_) {
            if (!c->PaintsWholeOnPrint() || c->IsGraphic()) continue;
            const RECT r = placeOf(*c);
            largest.cx = std::max<LONG>(largest.cx, r.right - r.left);
            largest.cy = std::max<LONG>(largest.cy, r.bottom - r.top);
        }
        MemoryDc printed(CreateCompatibleDC(dc));
        BitmapHandle bitmap(printed ? CreateCompatibleBitmap(dc, largest.cx, largest.cy) : nullptr);
        const HGDIOBJ old = bitmap ? SelectObject(printed.Get(), bitmap.Get()) : nullptr;
        // From the bottom of the window order up, as the screen stacks them.
        for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
            Control& c = **it;
            if (!IsWindowVisible(c.Handle())) continue;
            if (c.IsGraphic()) {
                scene_.Paint(dc, c, true);
            } else if (c.PaintsWholeOnPrint() && bitmap) {
                const RECT r = placeOf(c);
                const RECT whole{0, 0, r.right - r.left, r.bottom - r.top};
                FillRect(printed.Get(), &whole, GetSysColorBrush(COLOR_BTNFACE));
                SendMessageW(c.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.Get()), PRF_CLIENT);
                BitBlt(dc, r.left, r.top, whole.right, whole.bottom, printed.Get(), 0, 0, SRCCOPY);
            } else {
                continue;
            }
            // What the control would paint is on the screen now.
            RedrawWindow(c.Handle(), nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_NOCHILDREN);
        }
        if (old) SelectObject(printed.Get(), old);
    }
    EndPaint(hwnd_, &ps);
}
