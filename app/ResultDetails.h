#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "calc/Details.h"
#include "platform/forms/AreaTip.h"

class Control;
class Form;

// The figures beside the main result of the last calculation that had one
// (reverse bearing, long path, how exact, where the locators lie): a tip
// over the result labels and the compass, and one line for the clipboard
// through the copy command. Before the first result there are none: no
// tip, and the command is greyed. A calculation without a result leaves
// them as they are, as it leaves the result.
class ResultDetails {
public:
    ResultDetails(Form& form, int copyCommand) : form_(form), copyCommand_(copyCommand), tip_(form) {}

    // Once the controls' windows exist: each area (a group of controls) shows
    // the tip.
    void Attach(const std::vector<std::vector<const Control*>>& areas);
    void Show(const CourseDetails& details);
    // A line after the figures: where the rotator stands ("" for none).
    void SetRotorLine(const std::string& line);
    // The clipboard's text from now on; nothing before the first result.
    void Copy() const;
    // The controls of the areas moved or changed their size.
    void Replace() { tip_.Replace(); }
    void Relay(UINT msg, WPARAM wp, LPARAM lp) { tip_.Relay(msg, wp, lp); }

private:
    Form& form_;
    int copyCommand_;
    void UpdateTip();

    std::optional<CourseDetails> details_;
    std::string rotorLine_;
    AreaTip tip_;
};
