#include "news/NewsTextView.h"

namespace {

std::wstring WidenAnsi(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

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

void NewsTextView::Create(HWND parent, int id, const RECT& place, const TextView::Look& look,
                          const std::string& text) {
    view_.Create(parent, id, place, look, WidenAnsi(text));
}

void NewsTextView::SetText(const std::string& text) { view_.SetText(WidenAnsi(text)); }

void NewsTextView::ShowBody(const std::string& body) {
    const NewsTextGrowth::Change change = growth_.Grow(body);
    if (change.tail.empty()) return;
    // Only the end is put in while the field still holds what the last piece left there.
    if (change.keep > 0 && SingleByteCodePage() && view_.TextLength() == expectedLength_) {
        view_.ReplaceTail(change.keep, WidenAnsi(change.tail));
    } else {
        view_.SetText(WidenAnsi(change.keep == 0 ? change.tail : NewsMemoText(body)));
    }
    expectedLength_ = view_.TextLength();
}
