/*
 * Runs one command as a state machine: Connect, then Limits if they are asked for, then Answer,
 * ending in Done or Failed. Connected and LimitsRead move it on and leave the next line in
 * outgoing_, which the caller fetches with TakeOutgoing. Received cuts the bytes into lines, and
 * TakeLine passes each to the limits parser or judges it as the command's answer. The caller
 * supplies the time, and events that carry one are checked against the step's deadline before they
 * count. Start must come first, as it clears what the previous command left.
 */
#include "platform/rotator/RotatorExchange.h"

#include <string_view>

#include "platform/rotator/RotatorBearing.h"

namespace {

constexpr std::string_view kReportPrefix = "RPRT ";
constexpr char kLimitsQuestion[] = "\\dump_state\n";
constexpr std::size_t kMaxVersionDigits = 2;
// One bit for each of minimum and maximum azimuth and elevation, in the order of the fields and
// names arrays in TakeLimitsLine.
constexpr unsigned kAllLimits = 0xF;
constexpr std::size_t kMaxErrorDigits = 4;
constexpr std::size_t kMaxWholeDigits = 3;
constexpr std::size_t kMaxFractionDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1..maxDigits decimal digits at text[at...]; the count read, 0 for none or too many.
std::size_t Digits(std::string_view text, std::size_t at, std::size_t maxDigits, long long& value) {
    std::size_t n = 0;
    value = 0;
    while (at + n < text.size() && IsDigit(text[at + n])) {
        // One digit too many rejects the whole number instead of cutting it: "1234" with maxDigits
        // 3 gives 0, not 123. The bound also keeps value far from overflow.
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
    // The digits must reach the end of the line: "-8" has size 2 and one digit, so it passes,
    // while "-8x" does not.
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
        // The fraction is read as a whole number and scaled by its digit count, so that leading
        // zeros count: "351.05" gives 5 / 100, added to 351.
        for (std::size_t i = 0; i < fractionDigits; ++i) scale *= 10;
        degrees += static_cast<double>(fraction) / scale;
    }
    return negative ? -degrees : degrees;
}

}  // namespace

void RotatorExchange::Start(const RotatorCommand& command, Millis now, const Link& link) {
    command_ = command;
    line_.clear();
    linesTaken_ = 0;
    position_ = {};
    failure_.reset();
    limits_ = link.Limits;
    askLimits_ = link.AskLimits;
    outgoing_.clear();
    Enter(Step::Connect, now);
    // On a standing connection the Connect step is passed at once, so the command's line is ready
    // when Start returns.
    if (link.Standing) Connected(now);
}

void RotatorExchange::Start(const RotatorCommand& command, Millis now) { Start(command, now, Link{}); }

std::string RotatorExchange::TakeOutgoing() { return std::move(outgoing_); }

// Needs limits_ settled, because Line chooses the azimuth from them. Entering Answer restarts the
// clock, so time spent reading the limits is not taken from the command's own timeout.
void RotatorExchange::SendCommand(Millis now) {
    Enter(Step::Answer, now);
    linesTaken_ = 0;
    outgoing_ = command_.Line(limits_);
}

void RotatorExchange::Enter(Step step, Millis now) {
    step_ = step;
    stepStart_ = now;
}

std::optional<RotatorExchange::Millis> RotatorExchange::Deadline() const {
    if (step_ == Step::Connect) return stepStart_ + kConnectTimeout;
    if (step_ == Step::Limits || step_ == Step::Answer) return stepStart_ + kAnswerTimeout;
    return std::nullopt;
}

// Whatever happens after the deadline counts as not in time, even when the
// timer has not come yet; exactly on it is in time.
bool RotatorExchange::Expired(Millis now) {
    const auto deadline = Deadline();
    // No deadline means that no step is running. Otherwise a late event is recorded as a failure
    // here, and callers need only return.
    if (!deadline || now <= *deadline) return false;
    Fail(step_ == Step::Connect ? RotatorFailureKind::Unreachable : RotatorFailureKind::NoAnswer);
    return true;
}

void RotatorExchange::Fail(RotatorFailureKind kind, int code) {
    // The first result stands: a later error cannot replace an earlier failure or undo Done.
    if (!Running()) return;
    step_ = Step::Failed;
    failure_ = RotatorFailure{kind, code};
}

void RotatorExchange::Connected(Millis now) {
    if (step_ != Step::Connect || Expired(now)) return;
    if (!askLimits_) {
        SendCommand(now);
        return;
    }
    Enter(Step::Limits, now);
    reading_ = {};
    limitsGiven_ = 0;
    outgoing_ = kLimitsQuestion;
}

void RotatorExchange::Received(const char* data, std::size_t size, Millis now) {
    if (!Awaiting() || Expired(now)) return;
    // What comes after the limits in the same piece answers nothing sent.
    const Step step = step_;
    // TakeLine and Fail may change step_, which ends the loop; the rest of the piece is dropped.
    for (std::size_t i = 0; i < size && step_ == step; ++i) {
        if (data[i] == '\n') {
            TakeLine(std::move(line_), now);
            // A moved-from string has an unspecified value, so it is emptied before the next line
            // is gathered.
            line_.clear();
        } else if (line_.size() == kMaxLineBytes) {
            // A line may hold exactly 64 bytes, a CR included; the 65th byte fails unless it is
            // the LF.
            Fail(RotatorFailureKind::Garbled);
        } else {
            line_ += data[i];
        }
    }
}

void RotatorExchange::TakeLine(std::string line, Millis now) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (step_ == Step::Limits) {
        TakeLimitsLine(line, now);
        return;
    }
    const int index = linesTaken_++;
    // Only the first line can be a report. In place of the elevation, "RPRT -1" is not degrees and
    // ends as garbled.
    const auto report = index == 0 ? ParseReport(line) : std::nullopt;
    if (report && *report < 0) {
        Fail(RotatorFailureKind::Refused, *report);
        return;
    }
    if (command_.What != RotatorCommand::Kind::AskPosition) {
        // Negative reports have returned above, so a report here is 0.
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
        // The step stays Answer, still under the same deadline, until the elevation line arrives.
        position_.Azimuth = *degrees;
    } else {
        position_.Elevation = *degrees;
        if (PossiblePosition(position_, limits_)) {
            step_ = Step::Done;
        } else {
            Fail(RotatorFailureKind::Garbled);
        }
    }
}

// "\dump_state": the protocol's version, the model, then the limits. A
// controller that answers the question with a report alone has limits
// nobody knows.
void RotatorExchange::TakeLimitsLine(const std::string& line, Millis now) {
    const int index = linesTaken_++;
    // Bounds how many lines a controller can send without finishing: indexes 0 to 39 are taken,
    // and a 41st line fails even if it is "done".
    if (index >= kMaxLimitLines) {
        Fail(RotatorFailureKind::Garbled);
        return;
    }
    if (index == 0) {
        // A report alone, an error or not, tells no limits.
        if (ParseReport(line)) {
            // The command still goes out, only without limits to choose its azimuth by.
            LimitsRead(false, now);
            return;
        }
        long long version;
        // Digits gives 0 for an empty line, which equals its size, so emptiness needs its own
        // test.
        if (Digits(line, 0, kMaxVersionDigits, version) != line.size() || line.empty()) {
            Fail(RotatorFailureKind::Garbled);
            return;
        }
        limitsVersion_ = static_cast<int>(version);
        return;
    }
    if (index == 1) return;  // the model's number
    double* const fields[] = {&reading_.MinAzimuth, &reading_.MaxAzimuth, &reading_.MinElevation,
                              &reading_.MaxElevation};
    if (limitsVersion_ == 0) {
        // Four lines of degrees, in this order.
        const auto degrees = ParseDegrees(line);
        if (!degrees) {
            Fail(RotatorFailureKind::Garbled);
            return;
        }
        *fields[index - 2] = *degrees;
        limitsGiven_ |= 1u << (index - 2);
        if (index == 5) LimitsRead(true, now);
        return;
    }
    if (line == "done") {
        // If even one of the four is missing, the limits count as unknown, which is no failure.
        LimitsRead(limitsGiven_ == kAllLimits, now);
        return;
    }
    const auto equals = line.find('=');
    if (equals == std::string::npos || equals == 0) {
        Fail(RotatorFailureKind::Garbled);
        return;
    }
    static constexpr std::string_view names[] = {"min_az", "max_az", "min_el", "max_el"};
    const std::string_view name = std::string_view(line).substr(0, equals);
    for (int i = 0; i < 4; ++i) {
        // Unknown names match nothing and are skipped whatever their value. A repeated name
        // overwrites the earlier value.
        if (name != names[i]) continue;
        const auto degrees = ParseDegrees(std::string_view(line).substr(equals + 1));
        if (!degrees) {
            Fail(RotatorFailureKind::Garbled);
            return;
        }
        *fields[i] = *degrees;
        limitsGiven_ |= 1u << i;
    }
}

// Limits that contradict themselves or no controller could have are garbled.
void RotatorExchange::LimitsRead(bool complete, Millis now) {
    if (complete) {
        const RotatorLimits& l = reading_;
        // Equal azimuth limits leave no range to turn in and fail, but equal elevation limits such
        // as 0 and 0 pass.
        if (l.MinAzimuth >= l.MaxAzimuth || l.MinElevation > l.MaxElevation ||
            !PossiblePosition({l.MinAzimuth, l.MinElevation}, std::nullopt) ||
            !PossiblePosition({l.MaxAzimuth, l.MaxElevation}, std::nullopt)) {
            Fail(RotatorFailureKind::Garbled);
            return;
        }
        limits_ = reading_;
    } else {
        limits_.reset();
    }
    // Comes after limits_ is set or cleared, since the command's line is built from it.
    SendCommand(now);
}

void RotatorExchange::Closed(Millis now) {
    // A close after the deadline is reported as the timeout, not as a lost connection.
    if (!Running() || Expired(now)) return;
    Fail(step_ == Step::Connect ? RotatorFailureKind::Unreachable : RotatorFailureKind::ConnectionLost);
}

// Takes no time, so no deadline is checked; once the command has ended, Fail ignores the call.
void RotatorExchange::SocketFailed() {
    Fail(step_ == Step::Connect ? RotatorFailureKind::Unreachable : RotatorFailureKind::ConnectionLost);
}

void RotatorExchange::Tick(Millis now) {
    if (Running()) Expired(now);
}
