// Feeds arbitrary server bytes in arbitrary pieces, with arbitrary pauses,
// into the reading core of the HTTP client and the news display rule.
//
// Input: byte 0 tells how many of the following bytes form the piece plan
// (1 to 16); each plan byte gives a piece size (low 6 bits + 1) and a pause
// before it (high 2 bits times 700 ms). The plan repeats over the rest of
// the input, which is what the server sends; then the server closes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "news/NewsDisplay.h"
#include "platform/http/HttpTransfer.h"

namespace {

using Millis = HttpTransfer::Millis;
constexpr std::size_t kMaxBody = 4096;  // small, so that overflow is reached

void Check(bool ok) {
    if (!ok) std::abort();
}

// The answer split the simple way: up to and including the first line
// that is empty or a lone CR.
std::size_t HeaderEnd(const std::string& answer) {
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        if (answer[i] != '\n') continue;
        const std::size_t length = i - lineStart;
        if (length == 0 || (length == 1 && answer[lineStart] == '\r')) return i + 1;
        lineStart = i + 1;
    }
    return std::string::npos;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t planSize = std::min<std::size_t>(data[0] % 16 + 1, size - 1);
    const std::uint8_t* plan = data + 1;
    const std::string answer(reinterpret_cast<const char*>(data + 1 + planSize), size - 1 - planSize);

    HttpTransfer transfer;
    Millis now{0};
    transfer.Start(now, Millis(2000), kMaxBody);
    transfer.LookupDone(now);
    transfer.Connected(now);
    transfer.RequestSent(now);

    std::size_t delivered = 0;
    bool late = false;
    for (std::size_t at = 0, step = 0; at < answer.size() && transfer.Running(); ++step) {
        const std::uint8_t p = plan[step % planSize];
        const std::size_t piece = std::min<std::size_t>((p & 0x3F) + 1, answer.size() - at);
        now += Millis((p >> 6) * 700);
        const auto deadline = transfer.Deadline();
        if (deadline && now > *deadline) late = true;
        transfer.Tick(now);
        delivered += transfer.Received(answer.data() + at, piece, now);
        at += piece;
    }
    transfer.Closed(now);

    Check(transfer.Header().size() <= ResponseReader::kMaxHeaderBytes);
    Check(!transfer.Running());

    const std::size_t headerEnd = HeaderEnd(answer);
    const bool complete = headerEnd != std::string::npos;
    if (transfer.Current() == HttpTransfer::Step::Done) {
        // A whole answer in time: header and body exactly as sent.
        Check(!late && complete);
        Check(transfer.Header() == answer.substr(0, headerEnd));
        Check(transfer.Body() == answer.substr(headerEnd));
        Check(delivered == transfer.Body().size());
    } else {
        // Every failure has its cause: too late, too long, or no whole header.
        Check(late || !complete || answer.size() - headerEnd > kMaxBody);
        Check(StartsWith(answer, transfer.Header()));
        if (complete && transfer.Header() == answer.substr(0, headerEnd)) {
            // Cut short in the body: what was delivered is its beginning.
            Check(transfer.Body().size() == delivered && delivered <= kMaxBody);
            Check(StartsWith(answer.substr(headerEnd), transfer.Body()));
        } else {
            Check(transfer.Body() == "Default.htm" && delivered == 0);
        }
    }

    const std::string memo = NewsWindowText(transfer.Body());
    Check(memo.size() <= 2 * transfer.Body().size() + 64);
    Check(memo.size() >= 16 && memo.compare(memo.size() - 16, 16, " Byte empfangen.") == 0);
    return 0;
}
