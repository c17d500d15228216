/*
 * Turns a body that grows at its end into edits of the shown text: each call reads only the bytes
 * past read_ and replaces the old count line.
 */
#include "news/NewsDisplay.h"

std::string NewsWindowText(const std::string& body) { return NewsTextGrowth().Grow(body).tail; }

NewsTextGrowth::Change NewsTextGrowth::Grow(const std::string& body) {
    // Also keeps the unsigned subtraction below from wrapping.
    if (body.size() < read_) Restart();
    // The new bytes as shown: up to the first NUL, each line break as CR LF.
    std::string added;
    added.reserve(body.size() - read_);
    for (; read_ < body.size() && !ended_; ++read_) {
        const char c = body[read_];
        const bool lfOfCr = afterCr_ && c == '\n';
        afterCr_ = c == '\r';
        if (lfOfCr) continue;
        if (c == '\0') {
            ended_ = true;
        } else if (c == '\r' || c == '\n') {
            added += "\r\n";
        } else {
            added += c;
        }
    }
    // The first call passes even with an empty body, giving "° 0 Byte empfangen.".
    if (started_ && added.empty()) return {ShownSize(), std::string()};

    // Taken before the addition, so the old count line is cut: "ab" then "abc" keeps 2.
    const std::size_t keep = bodyShown_;
    bodyShown_ += added.size();
    if (!added.empty()) endsWithBreak_ = added.back() == '\n';
    std::string tail = std::move(added);
    const std::size_t bodyPart = tail.size();
    if (!endsWithBreak_) tail += "\r\n";
    tail += "° " + std::to_string(bodyShown_) + " Byte empfangen.";
    separatorAndCount_ = tail.size() - bodyPart;
    started_ = true;
    return {keep, std::move(tail)};
}
