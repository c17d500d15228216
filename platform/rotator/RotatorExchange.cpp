#include "platform/rotator/RotatorExchange.h"

#include <string_view>

namespace {

constexpr std::string_view kReportPrefix = "RPRT ";
constexpr std::size_t kMaxErrorDigits = 4;
constexpr std::size_t kMaxWholeDigits = 3;
constexpr std::size_t kMaxFractionDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1..maxDigits decimal digits at text[at...]; the count read, 0 for none or too many.
std::size_t Digits(std::string_view text, std::size_t at, std::size_t maxDigits, long long& value) {
    std::size_t n = 0;
    value = 0;
    while (at + n < text.size() && IsDigit(text[at + n])) {
        if (++n > maxDigits) return 0;
        value = value * 10 + (text[at + n - 1] - '0');
    }
    return n;
}

// "RPRT 0" gives 0, "RPRT -8" gives -8; anything else (a positive number,
// leading zeros, a sign on 0) is no report.
std::optional<int> ParseReport(std::string_view line) {
    if (line.substr(0, kReportPrefix.size()) != kReportPrefix) return std::nullopt;
    const std::string_view number = line.substr(kReportPrefix.size());
    if (number == "0") return 0;
    long long value;
    if (number.size() < 2 || number[0] != '-' || number[1] == '0') return std::nullopt;
    if (Digits(number, 1, kMaxErrorDigits, value) != number.size() - 1) return std::nullopt;
    return static_cast<int>(-value);
}

// Degrees as "-12", "351.00" or "0.500000": an optional minus, up to three
// whole digits, optionally a point and up to nine more digits.
std::optional<double> ParseDegrees(std::string_view line) {
    const bool negative = !line.empty() && line[0] == '-';
    std::size_t at = negative ? 1 : 0;
    long long whole;
    const std::size_t wholeDigits = Digits(line, at, kMaxWholeDigits, whole);
    if (wholeDigits == 0) return std::nullopt;
    at += wholeDigits;
    double degrees = static_cast<double>(whole);
    if (at < line.size()) {
        if (line[at] != '.') return std::nullopt;
        long long fraction;
        const std::size_t fractionDigits = Digits(line, at + 1, kMaxFractionDigits, fraction);
        if (fractionDigits == 0 || at + 1 + fractionDigits != line.size()) return std::nullopt;
        double scale = 1;
        for (std::size_t i = 0; i < fractionDigits; ++i) scale *= 10;
        degrees += static_cast<double>(fraction) / scale;
    }
    return negative ? -degrees : degrees;
}

}  // namespace

void RotatorExchange::Start(const RotatorCommand& command, Millis now) {
    command_ = command;
    line_.clear();
    linesTaken_ = 0;
    position_ = {};
    failure_.reset();
    Enter(Step::Connect, now);
}

void RotatorExchange::Enter(Step step, Millis now) {
    step_ = step;
    stepStart_ = now;
}

std::optional<RotatorExchange::Millis> RotatorExchange::Deadline() const {
    if (step_ == Step::Connect) return stepStart_ + kConnectTimeout;
    if (step_ == Step::Answer) return stepStart_ + kAnswerTimeout;
    return std::nullopt;
}

// Whatever happens after the deadline counts as not in time, even when the
// timer has not come yet; exactly on it is in time.
bool RotatorExchange::Expired(Millis now) {
    const auto deadline = Deadline();
    if (!deadline || now <= *deadline) return false;
    Fail(step_ == Step::Connect ? RotatorFailureKind::Unreachable : RotatorFailureKind::NoAnswer);
    return true;
}

void RotatorExchange::Fail(RotatorFailureKind kind, int code) {
    if (!Running()) return;
    step_ = Step::Failed;
    failure_ = RotatorFailure{kind, code};
}

void RotatorExchange::Connected(Millis now) {
    if (step_ != Step::Connect || Expired(now)) return;
    Enter(Step::Answer, now);
}

void RotatorExchange::Received(const char* data, std::size_t size, Millis now) {
    if (step_ != Step::Answer || Expired(now)) return;
    for (std::size_t i = 0; i < size && step_ == Step::Answer; ++i) {
        if (data[i] == '\n') {
            TakeLine(std::move(line_));
            line_.clear();
        } else if (line_.size() == kMaxLineBytes) {
            Fail(RotatorFailureKind::Garbled);
        } else {
            line_ += data[i];
        }
    }
}

void RotatorExchange::TakeLine(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const int index = linesTaken_++;
    const auto report = index == 0 ? ParseReport(line) : std::nullopt;
    if (report && *report < 0) {
        Fail(RotatorFailureKind::Refused, *report);
        return;
    }
    if (command_.What != RotatorCommand::Kind::AskPosition) {
        if (report) {
            step_ = Step::Done;
        } else {
            Fail(RotatorFailureKind::Garbled);
        }
        return;
    }
    // A position: azimuth, then elevation ("RPRT 0" alone is no position).
    const auto degrees = ParseDegrees(line);
    if (!degrees) {
        Fail(RotatorFailureKind::Garbled);
    } else if (index == 0) {
        position_.Azimuth = *degrees;
    } else {
        position_.Elevation = *degrees;
        step_ = Step::Done;
    }
}

void RotatorExchange::Closed(Millis now) {
    if (Expired(now)) return;
    Fail(step_ == Step::Connect ? RotatorFailureKind::Unreachable : RotatorFailureKind::ConnectionLost);
}

void RotatorExchange::SocketFailed() {
    Fail(step_ == Step::Connect ? RotatorFailureKind::Unreachable : RotatorFailureKind::ConnectionLost);
}

void RotatorExchange::Tick(Millis now) {
    if (Running()) Expired(now);
}
