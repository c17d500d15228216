#pragma once

#include <optional>
#include <string>
#include <vector>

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
    ResultDetails(Form& form, int copyCommand) : form_(form), copyCommand_(copyCommand) {}

    // Once the controls' windows exist: each area (a group of controls) shows
    // the tip, in the form's tooltip.
    void Attach(const std::vector<std::vector<const Control*>>& areas);
    // The tip's text and the clipboard's line of a new result.
    void Show(const std::string& tip, const std::string& clipboardLine);
    // A line after the figures: where the rotator stands ("" for none).
    void SetRotorLine(const std::string& line);
    // The clipboard's text from now on; nothing before the first result.
    void Copy() const;

private:
    Form& form_;
    int copyCommand_;
    std::string clipboardLine_;  // empty before the first result
    std::string tipText_;
    std::string rotorLine_;
    void UpdateTip();
};
