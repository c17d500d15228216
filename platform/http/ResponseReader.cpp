#include "platform/http/ResponseReader.h"

#include <algorithm>
#include <cstring>

void ResponseReader::Begin(std::size_t maxBodyBytes) {
    header_.clear();
    part_ = Part::Header;
    bodyBegan_ = false;
    lineStart_ = 0;
    maxBody_ = maxBodyBytes;
}

ResponseReader::Outcome ResponseReader::Take(const char* data, std::size_t size) {
    Outcome outcome;
    if (part_ == Part::Header) {
        const std::size_t used = TakeHeader(data, size, outcome);
        data += used;
        size -= used;
    }
    if (part_ == Part::Body) TakeBody(data, size, outcome);
    return outcome;
}

// Reads header lines up to the empty line and returns how many bytes of the
// piece belong to the header. A line ends with LF; a CR before it belongs
// to the line break.
std::size_t ResponseReader::TakeHeader(const char* data, std::size_t size, Outcome& outcome) {
    std::size_t used = 0;
    while (used < size && part_ == Part::Header) {
        const char* lf = static_cast<const char*>(std::memchr(data + used, '\n', size - used));
        const std::size_t end = lf ? static_cast<std::size_t>(lf - data) + 1 : size;
        const std::size_t count = end - used;
        if (count > kMaxHeaderBytes - header_.size()) {
            part_ = Part::Overflow;
            break;
        }
        header_.append(data + used, count);
        used = end;
        if (!lf) break;

        const std::size_t lineLength = header_.size() - lineStart_;  // with its line break
        const bool emptyLine = lineLength == 1 || (lineLength == 2 && header_[lineStart_] == '\r');
        lineStart_ = header_.size();
        outcome.HeaderLineEnded = true;
        if (emptyLine) {
            part_ = Part::Body;
            bodyBegan_ = true;
            outcome.BodyBegan = true;
            body_.clear();
        }
    }
    return used;
}

void ResponseReader::TakeBody(const char* data, std::size_t size, Outcome& outcome) {
    const std::size_t room = maxBody_ - std::min(maxBody_, body_.size());
    const std::size_t count = std::min(size, room);
    body_.append(data, count);
    outcome.BodyBytes += count;
    if (count < size) part_ = Part::Overflow;
}
