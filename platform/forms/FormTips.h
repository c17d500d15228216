#pragma once

#include <windows.h>

#include <string>
#include <vector>

class Control;
class ControlHost;

// The one tooltip of a form. It shows two sorts of tips:
//
// - a control's own hint, while the mouse rests on the control: the tooltip
//   hears the control's mouse messages itself from the first one on;
// - one text over several areas, each made of controls that let the mouse
//   through: labels and pictures (statics that do not notify their parent)
//   leave the mouse to the window beneath them, so the form hears it move
//   over them, not the control, and passes its mouse messages to Relay. An
//   area covers the union of its controls' windows, so that a picture and
//   letters lying over a disc show the disc's tip wherever the mouse rests
//   on them. The text may have several lines, separated by "\r\n".
//
// The tooltip window is made when it is first needed (the mouse on a control
// with a hint, or over an area while there is a text), not before.
class FormTips {
public:
    explicit FormTips(const ControlHost& form) : form_(form) {}
    ~FormTips() { Destroy(); }
    FormTips(const FormTips&) = delete;
    FormTips& operator=(const FormTips&) = delete;

    // The mouse rests on a control with a hint; mouseMessage is the message
    // it came with.
    void ShowHintOf(const Control& control, WORD mouseMessage);
    // A control's hint changed (while it may be shown).
    void HintChanged(const Control& control);

    // The controls' windows must exist before the first text.
    void AddArea(std::vector<const Control*> controls);
    // The areas' text (Windows-1252; empty: no tip); the areas are placed
    // again, as a new text usually comes with new sizes of the controls.
    void SetAreaText(const std::string& text);
    // The controls moved or changed their size.
    void ReplaceAreas();
    // A mouse message of the form's client area.
    void Relay(UINT msg, WPARAM wp, LPARAM lp);

    // The tooltip window goes (before the form's window).
    void Destroy();

private:
    struct Area {
        std::vector<const Control*> controls;
        RECT place;
    };
    bool MakeTooltip();

    const ControlHost& form_;
    HWND tooltip_ = nullptr;
    std::vector<const Control*> hinted_;  // the controls the tooltip knows
    std::vector<Area> areas_;
    std::wstring text_;
};
