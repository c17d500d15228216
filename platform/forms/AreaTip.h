#pragma once

#include <windows.h>

#include <string>
#include <vector>

class Control;
class Form;

// One tip over several areas of a form, each made of controls that let the
// mouse through: labels and pictures (statics that do not notify their
// parent) leave the mouse to the window beneath them, so the form hears it
// move over them, not the control, and passes its mouse messages to Relay.
// An area covers the union of its controls' windows, so that a picture and
// letters lying over a disc show the disc's tip wherever the mouse rests on
// them. The text may have several lines, separated by "\r\n".
//
// The tooltip window is made when the mouse first moves over an area while
// there is a text, not before.
class AreaTip {
public:
    explicit AreaTip(Form& form) : form_(form) {}
    ~AreaTip();
    AreaTip(const AreaTip&) = delete;
    AreaTip& operator=(const AreaTip&) = delete;

    // The controls' windows must exist before the first text.
    void AddArea(std::vector<const Control*> controls);
    // The tip's text (Windows-1252; empty: no tip); the areas are placed
    // again, as a new text usually comes with new sizes of the controls.
    void SetText(const std::string& text);
    // The controls moved or changed their size.
    void Replace();
    // A mouse message of the form's client area.
    void Relay(UINT msg, WPARAM wp, LPARAM lp);

private:
    struct Area {
        std::vector<const Control*> controls;
        RECT place;
    };
    bool MakeTooltip();

    Form& form_;
    std::vector<Area> areas_;
    std::wstring text_;
    HWND tooltip_ = nullptr;
};
