#include "app/ResultDetails.h"

#include "calc/DetailTexts.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

void ResultDetails::Attach(const std::vector<std::vector<const Control*>>& areas) {
    for (const auto& controls : areas) tip_.AddArea(controls);
}

void ResultDetails::Show(const CourseDetails& details) {
    const bool first = !details_;
    details_ = details;
    UpdateTip();
    if (first) form_.EnableMenuCommand(copyCommand_, true);
}

void ResultDetails::SetRotorLine(const std::string& line) {
    if (line == rotorLine_) return;
    rotorLine_ = line;
    UpdateTip();
}

void ResultDetails::UpdateTip() {
    std::string text = details_ ? DetailsTooltipText(*details_) : "";
    if (!rotorLine_.empty()) text += (text.empty() ? "" : "\n") + rotorLine_;
    tip_.SetText(text);
}

void ResultDetails::Copy() const {
    if (details_) CopyTextToClipboard(form_.Handle(), Cp1252ToUtf16(DetailsClipboardText(*details_)));
}
