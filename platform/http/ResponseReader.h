#pragma once

#include <cstddef>
#include <string>

// Splits the bytes of an answer into the status and header lines (into
// Header) and the body (into Body). The body runs until the server closes
// the connection; a Content-Length does not end it. Both parts are bounded
// so that no answer can grow them without limit.
class ResponseReader {
public:
    enum class Part { Header, Body, Overflow };

    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr std::size_t kDefaultMaxBodyBytes = 256 * 1024;

    // Begins a new answer: Header is emptied now, Body when the body begins.
    void Begin(std::size_t maxBodyBytes);

    struct Outcome {
        bool HeaderLineEnded = false;  // at least one status or header line was completed
        bool BodyBegan = false;        // the empty line that ends the header was read
        std::size_t BodyBytes = 0;     // bytes appended to Body
    };
    // Takes the next piece of the answer. Once the reader has overflowed it
    // takes nothing more.
    Outcome Take(const char* data, std::size_t size);

    Part Current() const { return part_; }
    bool HeaderOverflowed() const { return part_ == Part::Overflow && !bodyBegan_; }
    const std::string& Header() const { return header_; }
    const std::string& Body() const { return body_; }

private:
    std::size_t TakeHeader(const char* data, std::size_t size, Outcome& outcome);
    void TakeBody(const char* data, std::size_t size, Outcome& outcome);

    std::string header_ = "Head.txt";
    std::string body_ = "Default.htm";
    Part part_ = Part::Header;
    bool bodyBegan_ = false;
    std::size_t lineStart_ = 0;  // where the line being read begins in header_
    std::size_t maxBody_ = kDefaultMaxBodyBytes;
};
