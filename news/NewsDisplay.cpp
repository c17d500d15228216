#include "news/NewsDisplay.h"

namespace {

// The body as plain text up to its first NUL, each line break as CR LF.
std::string ShownText(const std::string& body) {
    std::string text;
    text.reserve(body.size());
    for (std::string::size_type i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\0') break;
        if (c == '\r') {
            if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
            text += "\r\n";
        } else if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

bool EndsWithLineBreak(const std::string& text) {
    return text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
}

}  // namespace

std::string NewsMemoText(const std::string& body) {
    std::string text = ShownText(body);
    const std::size_t count = text.size();
    if (!text.empty() && !EndsWithLineBreak(text)) text += "\r\n";
    text += "° " + std::to_string(count) + " Byte empfangen.";
    return text;
}
