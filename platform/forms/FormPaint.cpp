// The form's first paint: the graphic controls, labels and buttons drawn in
// the form's own paint, off-screen where a control paints itself.
#include <algorithm>
#include <vector>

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
        SIZE largest{0, 0};
        for (const Control* c : zOrder_) {
            if (!c->PaintsWholeOnPrint() || c->IsGraphic()) continue;
            const RECT r = PlaceOnForm(*c);
            largest.cx = std::max<LONG>(largest.cx, r.right - r.left);
            largest.cy = std::max<LONG>(largest.cy, r.bottom - r.top);
        }
        MemoryDc printed(CreateCompatibleDC(dc));
        BitmapHandle bitmap(printed ? CreateCompatibleBitmap(dc, largest.cx, largest.cy) : nullptr);
        const HGDIOBJ old = bitmap ? SelectObject(printed.Get(), bitmap.Get()) : nullptr;
        std::vector<const Control*> painted, selfPainting;
        // From the bottom of the window order up, as the screen stacks them.
        for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
            Control& c = **it;
            if (!IsWindowVisible(c.Handle())) continue;
            if (c.IsGraphic()) {
                scene_.Paint(dc, c, true);
            } else if (c.PaintsWholeOnPrint() && bitmap) {
                const RECT r = PlaceOnForm(c);
                const RECT whole{0, 0, r.right - r.left, r.bottom - r.top};
                FillRect(printed.Get(), &whole, GetSysColorBrush(COLOR_BTNFACE));
                SendMessageW(c.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.Get()), PRF_CLIENT);
                BitBlt(dc, r.left, r.top, whole.right, whole.bottom, printed.Get(), 0, 0, SRCCOPY);
            } else {
                selfPainting.push_back(&c);
                continue;
            }
            painted.push_back(&c);
        }
        if (old) SelectObject(printed.Get(), old);
        ValidatePainted(painted, selfPainting);
    }
    EndPaint(hwnd_, &ps);
}

RECT Form::PlaceOnForm(const Control& c) const {
    RECT r;
    GetWindowRect(c.Handle(), &r);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void Form::ValidatePainted(const std::vector<const Control*>& painted,
                           const std::vector<const Control*>& selfPainting) {
    // What the painted controls would paint is on the screen now. Their
    // places are validated in one request, which reaches every child there;
    // a painted control that a control painting itself overlaps (a group box
    // beneath its fields) is validated on its own, so that the other keeps
    // its paint.
    std::vector<RECT> kept;
    for (const Control* c : selfPainting) kept.push_back(PlaceOnForm(*c));
    RegionHandle together(CreateRectRgn(0, 0, 0, 0));
    bool any = false;
    for (const Control* c : painted) {
        const RECT r = PlaceOnForm(*c);
        RECT overlap;
        const bool overlapped = std::any_of(kept.begin(), kept.end(),
                                            [&](const RECT& k) { return IntersectRect(&overlap, &r, &k) != FALSE; });
        if (overlapped || !together) {
            RedrawWindow(c->Handle(), nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_NOCHILDREN);
            continue;
        }
        RegionHandle place(CreateRectRgnIndirect(&r));
        if (place) CombineRgn(together.Get(), together.Get(), place.Get(), RGN_OR);
        any = true;
    }
    if (any) RedrawWindow(hwnd_, nullptr, together.Get(), RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_ALLCHILDREN);
}
