/*
 * Draws a form's graphic controls into an off-screen 32-bit bitmap and copies one control's place
 * from there to the screen. Paint has Ensure make the bitmap on demand, fills the place with the
 * button colour, lets DrawGraphics draw what overlaps it in list order and ends with a single
 * BitBlt. For a control that keeps its backdrop, the drawing is split at its index: the part
 * beneath is saved by CopyArea and put back at later paints until Changed marks it stale. Reset
 * drops everything, and the next use builds the scene at the form's size of that moment.
 */
#include "platform/forms/Scene.h"

#include <algorithm>

#include "platform/forms/Control.h"
#include "platform/forms/ControlHost.h"
#include "platform/forms/Picture.h"

Scene::~Scene() { Reset(); }

void Scene::Reset() {
    // The bitmap must leave the DC first, because GDI does not delete a bitmap that is still
    // selected into one.
    if (dc_ && oldBitmap_) SelectObject(dc_.Get(), oldBitmap_);
    oldBitmap_ = nullptr;
    dc_.Reset();
    bitmap_.Reset();
    bits_ = nullptr;
    width_ = height_ = 0;
    backdrops_.clear();
}

// On failure neither DC nor bitmap is kept, so the next call tries again.
bool Scene::Ensure() {
    if (dc_) return true;
    const SIZE size = form_.ClientSize();
    BITMAPINFO bi = TopDownBitmapInfo(size.cx, size.cy, 32);
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_) return false;
    dc_.Reset(CreateCompatibleDC(nullptr));
    if (!dc_) {
        bitmap_.Reset();
        return false;
    }
    oldBitmap_ = SelectObject(dc_.Get(), bitmap_.Get());
    bits_ = static_cast<std::uint32_t*>(bits);
    width_ = size.cx;
    height_ = size.cy;
    // Text drawn into the scene leaves the pixels between its strokes as they are.
    SetBkMode(dc_.Get(), TRANSPARENT);
    return true;
}

HDC Scene::MeasuringDc() {
    if (Ensure()) return dc_.Get();
    // Without room for the scene a plain memory DC measures as well.
    static const MemoryDc fallback(CreateCompatibleDC(nullptr));
    return fallback.Get();
}

void Scene::Changed() {
    // Only the flags fall; the entries keep their buffers for the next save.
    for (Backdrop& b : backdrops_) b.valid = false;
}

void Scene::Paint(HDC target, const Control& control, bool inForm) {
    const RECT place = control.Place();
    // Where the place begins in the target: a control's own window starts at 0, 0, the form's
    // client area at the place's corner.
    const POINT at = inForm ? POINT{place.left, place.top} : POINT{0, 0};
    if (!Ensure()) {
        const RECT all{at.x, at.y, at.x + place.right - place.left, at.y + place.bottom - place.top};
        FillRect(target, &all, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    const auto& controls = form_.Controls();
    // The control's position in drawing order. One that is not in the list gets controls.size(),
    // so everything counts as beneath it.
    const std::size_t index =
        static_cast<std::size_t>(std::find(controls.begin(), controls.end(), &control) - controls.begin());
    if (control.KeepsBackdrop()) {
        Backdrop& backdrop = BackdropOf(control);
        if (backdrop.valid) {
            CopyArea(backdrop.pixels, place, false);
        } else {
            FillRect(dc_.Get(), &place, GetSysColorBrush(COLOR_BTNFACE));
            DrawGraphics(place, 0, index);
            // GDI may still hold drawing calls in its batch, while CopyArea reads the bitmap's
            // memory directly; without the flush, old pixels could be saved.
            GdiFlush();
            CopyArea(backdrop.pixels, place, true);
            backdrop.valid = true;
        }
        // The control itself and those above it are drawn at each paint and never enter the saved
        // backdrop.
        DrawGraphics(place, index, controls.size());
    } else {
        FillRect(dc_.Get(), &place, GetSysColorBrush(COLOR_BTNFACE));
        DrawGraphics(place, 0, controls.size());
    }
    BitBlt(target, at.x, at.y, place.right - place.left, place.bottom - place.top, dc_.Get(), place.left, place.top,
           SRCCOPY);
}

void Scene::DrawGraphics(const RECT& area, std::size_t from, std::size_t to) {
    const auto& controls = form_.Controls();
    const PixelCanvas canvas{bits_, width_, height_};
    for (std::size_t i = from; i < to && i < controls.size(); ++i) {
        const Control& c = *controls[i];
        if (!c.IsGraphic() || c.HiddenByLayout()) continue;
        const RECT place = c.Place();
        RECT overlap;
        // The overlap only decides whether to draw; the control receives its full place and the
        // area.
        if (IntersectRect(&overlap, &place, &area)) c.DrawInScene(dc_.Get(), canvas, place, area);
    }
}

// The reference holds only until the next call, since adding an entry can move the others.
Scene::Backdrop& Scene::BackdropOf(const Control& control) {
    for (Backdrop& b : backdrops_)
        if (b.control == &control) return b;
    backdrops_.push_back(Backdrop{&control, false, {}});
    return backdrops_.back();
}

void Scene::CopyArea(std::vector<std::uint32_t>& pixels, const RECT& place, bool save) {
    // The part of the place inside the client area, row by row.
    const int x0 = std::max<int>(place.left, 0), x1 = std::min<int>(place.right, width_);
    const int y0 = std::max<int>(place.top, 0), y1 = std::min<int>(place.bottom, height_);
    if (x0 >= x1 || y0 >= y1) return;
    const std::size_t width = static_cast<std::size_t>(x1 - x0);
    if (save) pixels.resize(width * static_cast<std::size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y) {
        // Rows of 32-bit pixels need no padding, so a row is exactly width_ elements long.
        std::uint32_t* row = bits_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x0;
        std::uint32_t* kept = pixels.data() + static_cast<std::size_t>(y - y0) * width;
        if (save)
            std::copy(row, row + width, kept);
        else
            std::copy(kept, kept + width, row);
    }
}
