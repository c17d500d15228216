/*
 * Finds the first '&' that marks a character, so that both functions agree on which one counts.
 */
#include "platform/forms/Mnemonic.h"

namespace {

// Where the mark stands, or nullptr.
const char* MarkIn(const char* text) {
    if (!text) return nullptr;
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
        // A pair is stepped over whole: in "A&&B&C" the mark is the '&' before 'C'.
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return p[1] ? p : nullptr;
    }
    return nullptr;
}

}  // namespace

char MnemonicOf(const char* text) {
    const char* mark = MarkIn(text);
    return mark ? mark[1] : '\0';
}

std::string WithoutMnemonicMark(const char* text) {
    if (!text) return {};
    std::string shown(text);
    if (const char* mark = MarkIn(text)) shown.erase(static_cast<std::size_t>(mark - text), 1);
    return shown;
}
