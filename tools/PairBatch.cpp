#include "tools/PairBatch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t ReadBytes = 1 << 16;

// The first three blank-separated words of a line; count tells how many
// there were (3 meaning three or more).
struct Words {
    std::string word[3];
    int count = 0;
};

Words SplitLine(const char* p, const char* end) {
    Words w;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (p < end && w.count < 3) {
        while (p < end && blank(*p)) ++p;
        const char* start = p;
        while (p < end && !blank(*p)) ++p;
        if (p > start) w.word[w.count++].assign(start, p);
    }
    return w;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads what is there (at least one byte, unless the input has ended):
// the count, 0 at the end, -1 on failure.
ssize_t ReadSome(int fd, char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = read(fd, into, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

class Batch {
public:
    explicit Batch(const PairWriter& pair) : pair_(pair) {}

    // Answers one line (without its line break) into out.
    void Line(const char* p, const char* end) {
        if (static_cast<std::size_t>(end - p) > MaxPairLineBytes) {
            TooLong();
            return;
        }
        const Words w = SplitLine(p, end);
        if (w.count == 0) return;
        const std::string loc1 = Upper(w.word[0]);
        const std::string loc2 = Upper(w.word[1]);
        out += loc1;
        out += ' ';
        out += loc2;
        if (w.count != 2) {
            out += " error: expected two locators\n";
            Note(PairOutcome::Malformed);
        } else {
            Note(pair_(loc1, loc2, out));
        }
    }

    void TooLong() {
        out += "error: line longer than 4096 bytes\n";
        Note(PairOutcome::Malformed);
    }

    int Status() const { return malformed_ ? BatchSomeMalformed : noResult_ ? BatchSomeNoResult : BatchAllResults; }

    std::string out;

private:
    void Note(PairOutcome o) {
        if (o == PairOutcome::Malformed) malformed_ = true;
        if (o == PairOutcome::NoResult) noResult_ = true;
    }

    const PairWriter& pair_;
    bool malformed_ = false, noResult_ = false;
};

}  // namespace

int RunPairBatch(int in, int outFd, const PairWriter& pair) {
    Batch batch(pair);
    // Holds the start of a line that has not ended yet, at most
    // MaxPairLineBytes, then room for one read.
    std::vector<char> buffer(MaxPairLineBytes + ReadBytes);
    std::size_t pending = 0;  // bytes of the unfinished line at the buffer's start
    bool skipping = false;    // inside a line already answered as too long
    for (;;) {
        const ssize_t n = ReadSome(in, buffer.data() + pending, buffer.size() - pending);
        if (n < 0) return BatchInputOutputError;
        const char* p = buffer.data();
        const char* const end = p + pending + n;
        for (const char* eol; (eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
             p = eol + 1) {
            if (!skipping) batch.Line(p, eol);
            skipping = false;
        }
        pending = skipping ? 0 : static_cast<std::size_t>(end - p);
        if (n == 0) {
            if (pending > 0) batch.Line(p, end);  // the last line had no line break
        } else if (pending > MaxPairLineBytes) {
            batch.TooLong();
            skipping = true;
            pending = 0;
        } else {
            std::memmove(buffer.data(), p, pending);
        }
        if (!WriteAll(outFd, batch.out)) return BatchInputOutputError;
        batch.out.clear();
        if (n == 0) return batch.Status();
    }
}
