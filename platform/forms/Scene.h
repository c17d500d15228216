#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/Handles.h"

class Control;
class ControlHost;

// The off-screen copy of a form's client area in which its graphic controls
// (shapes, rules, pictures, transparent labels) are drawn: overlapping ones
// are drawn together, in layout order, and copied to the screen in one go,
// so they look the same whichever of their windows paints, without flicker.
class Scene {
public:
    explicit Scene(const ControlHost& form) : form_(form) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // Paints the control's place, with every graphic control that overlaps
    // it, into dc: a device context of the control's window, or of the
    // form's client area when inForm.
    void Paint(HDC dc, const Control& control, bool inForm = false);
    // A graphic control looks different: what lies beneath pictures is
    // drawn again at their next paint.
    void Changed();
    // The client area changed its size (another dpi): everything is dropped.
    void Reset();
    // A device context for measuring text, without asking the window system.
    HDC MeasuringDc();

private:
    // What lies beneath a picture control, kept from its first paint: a
    // picture changes far more often than its backdrop.
    struct Backdrop {
        const Control* control;
        bool valid;
        std::vector<std::uint32_t> pixels;
    };

    bool Ensure();
    void DrawGraphics(const RECT& area, std::size_t from, std::size_t to);
    Backdrop& BackdropOf(const Control& control);
    // Copies the scene's pixels of a place into pixels (save) or back.
    void CopyArea(std::vector<std::uint32_t>& pixels, const RECT& place, bool save);

    const ControlHost& form_;
    int width_ = 0, height_ = 0;
    MemoryDc dc_;
    BitmapHandle bitmap_;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    std::vector<Backdrop> backdrops_;
};
