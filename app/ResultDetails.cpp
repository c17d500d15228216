/*
 * Keeps the last result's tip and clipboard line beside the rotator's line, and joins tip and
 * rotator line anew when either is set.
 */
#include "app/ResultDetails.h"

#include "platform/forms/Clipboard.h"
#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

void ResultDetails::Attach(const std::vector<std::vector<const Control*>>& areas) {
    for (const auto& controls : areas) form_.Tips().AddArea(controls);
}

void ResultDetails::Show(const std::string& tip, const std::string& clipboardLine) {
    // Read before the overwrite: a line still empty marks the first result, which enables the copy
    // command.
    const bool first = clipboardLine_.empty();
    clipboardLine_ = clipboardLine;
    tipText_ = tip;
    UpdateTip();
    if (first) form_.EnableMenuCommand(copyCommand_, true);
}

void ResultDetails::SetRotorLine(const std::string& line) {
    if (line == rotorLine_) return;
    rotorLine_ = line;
    UpdateTip();
}

void ResultDetails::UpdateTip() {
    std::string text = tipText_;
    // The newline only separates: without a tip the rotator's line stands alone.
    if (!rotorLine_.empty()) text += (text.empty() ? "" : "\n") + rotorLine_;
    form_.Tips().SetAreaText(text);
}

void ResultDetails::Copy() const {
    if (!clipboardLine_.empty()) CopyTextToClipboard(form_.Handle(), Cp1252ToUtf16(clipboardLine_));
}
