#include "app/ResultDetails.h"

#include "platform/forms/Clipboard.h"
#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

void ResultDetails::Attach(const std::vector<std::vector<const Control*>>& areas) {
    for (const auto& controls : areas) form_.Tips().AddArea(controls);
}

void ResultDetails::Show(const std::string& tip, const std::string& clipboardLine) {
    const bool first = clipboardLine_.empty();
    clipboardLine_ = clipboardLine;
    form_.Tips().SetAreaText(tip);
    if (first) form_.EnableMenuCommand(copyCommand_, true);
}

void ResultDetails::Copy() const {
    if (!clipboardLine_.empty()) CopyTextToClipboard(form_.Handle(), Cp1252ToUtf16(clipboardLine_));
}
