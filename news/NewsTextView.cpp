#include "news/NewsTextView.h"

#include "platform/forms/Text.h"

namespace {

// In a single-byte code page every byte is one character, so a byte count
// of the text is a character count of the field.
bool SingleByteCodePage() {
    static const bool single = [] {
        CPINFO info{};
        return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
    }();
    return single;
}

}  // namespace

void NewsTextView::SetText(const std::string& text) { view_.SetText(AnsiToUtf16(text)); }

void NewsTextView::ShowBody(const std::string& body) {
    const NewsTextGrowth::Change change = growth_.Grow(body);
    if (change.tail.empty()) return;
    // Only the end is put in while the field still holds what the last piece left there.
    if (change.keep > 0 && SingleByteCodePage() && view_.TextLength() == expectedLength_) {
        view_.ReplaceTail(change.keep, AnsiToUtf16(change.tail));
    } else {
        view_.SetText(AnsiToUtf16(change.keep == 0 ? change.tail : NewsWindowText(body)));
    }
    expectedLength_ = view_.TextLength();
}
