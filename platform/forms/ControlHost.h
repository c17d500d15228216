#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/forms/Layout.h"

class Control;

// What a control needs of the form it lies on: its place and scale, its
// colours and window text, the off-screen scene that paints graphic
// controls, and where to tell that its tip changed. The form implements it.
class ControlHost {
public:
    virtual HWND Handle() const = 0;  // the form's window
    virtual const ControlLayout& LayoutOf(int id) const = 0;
    // A control the form's code declares, as it is constructed.
    virtual void Register(Control& control) = 0;
    // The controls in layout order.
    virtual const std::vector<Control*>& Controls() const = 0;

    // A length of the 96-dpi layout at the form's dpi.
    virtual int Scale(int length96) const = 0;
    // The control's place in the client area at the current dpi.
    virtual RECT PlaceOf(const ControlLayout& layout) const = 0;
    virtual SIZE ClientSize() const = 0;

    // The colour of a control's text; a link's differs in high contrast.
    virtual COLORREF TextColour(const ControlLayout& layout, bool link) const = 0;
    // The system's high-contrast mode: texts, shapes and pictures take the
    // system's colours instead of their own.
    virtual bool HighContrast() const = 0;
    // The text a control's window gets: its text (its mark for Alt left out
    // while the form hides underlined characters by their texts), or its name.
    virtual std::wstring WindowTextOf(const ControlLayout& layout) const = 0;

    // The scene paints the control's place, with every graphic control that
    // overlaps it, into dc, a device context of the control's window.
    virtual void PaintScene(HDC dc, const Control& control) = 0;
    // A graphic control looks different: what lies beneath pictures is
    // drawn again at their next paint.
    virtual void SceneChanged() = 0;
    // A device context for measuring text, without asking the window system.
    virtual HDC MeasuringDc() = 0;

    // A control's tip text changed (while it may be shown).
    virtual void HintChanged(const Control& control) = 0;

protected:
    ~ControlHost() = default;
};
