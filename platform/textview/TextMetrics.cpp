#include "platform/textview/TextMetrics.h"

#include <algorithm>
#include <climits>

namespace {

// Break opportunities are found this many characters before a change too,
// as the rules look at the characters before a place.
constexpr std::size_t kBreakContext = 64;
constexpr std::size_t kBreakBlock = 4096;
constexpr std::int32_t kUnknown = -1, kAsked = -2;

}  // namespace

bool TextMetrics::Simple(wchar_t c) {
    // Latin, Greek, Cyrillic and their punctuation, symbols and currency
    // signs: one glyph per character, placed one after the other. Combining
    // marks, surrogates and the scripts that join, reorder or run from right
    // to left are not simple.
    const unsigned u = c;
    return u < 0x0300 || (u >= 0x0370 && u < 0x0483) || (u >= 0x048A && u < 0x0530) || (u >= 0x1E00 && u < 0x2000) ||
           (u >= 0x2010 && u < 0x2028) || (u >= 0x2030 && u < 0x205F) || (u >= 0x20A0 && u < 0x20D0) ||
           (u >= 0x2100 && u < 0x2190);
}

void TextMetrics::Reset() {
    advance_.assign(65536, kUnknown);
    tabStop_ = 0;
    roughSums_.assign(1, 0);
    complexBefore_.assign(1, 0);
    breaks_.clear();
    breaksValid_ = 0;
}

void TextMetrics::ForgetFrom(std::size_t pos) {
    if (roughSums_.size() > pos + 1) {
        roughSums_.resize(pos + 1);
        complexBefore_.resize(pos + 1);
    }
    breaksValid_ = std::min(breaksValid_, pos > kBreakContext ? pos - kBreakContext : 0);
}

// Asks the system about the characters of [from, to) met for the first time.
void TextMetrics::Learn(std::size_t from, std::size_t to) {
    const auto first = text_.begin() + static_cast<std::ptrdiff_t>(from), last = text_.begin() + static_cast<std::ptrdiff_t>(to);
    if (tabStop_ <= 0 && std::find(first, last, L'\t') != last) tabStop_ = std::max(1, glyphs_.TabStop());
    std::wstring fresh;
    for (std::size_t i = from; i < to; ++i) {
        const wchar_t c = text_[i];
        if (c != L'\t' && advance_[c] == kUnknown) {
            advance_[c] = kAsked;
            fresh += c;
        }
    }
    if (fresh.empty()) return;
    std::vector<int> widths;
    glyphs_.Advances(fresh, widths);
    widths.resize(fresh.size(), 0);
    for (std::size_t i = 0; i < fresh.size(); ++i) advance_[fresh[i]] = std::max(0, widths[i]);
}

void TextMetrics::Extend(std::size_t end) {
    if (roughSums_.size() > end) return;
    Learn(roughSums_.size() - 1, end);
    if (roughSums_.capacity() <= end) {
        roughSums_.reserve(std::max(end + 1, 2 * roughSums_.capacity()));
        complexBefore_.reserve(roughSums_.capacity());
    }
    for (std::size_t i = roughSums_.size() - 1; i < end; ++i) {
        const wchar_t c = text_[i];
        roughSums_.push_back(roughSums_.back() + (c == L'\t' ? tabStop_ : advance_[c]));
        complexBefore_.push_back(complexBefore_.back() + (Simple(c) ? 0 : 1));
    }
}

bool TextMetrics::AllSimple(std::size_t start, std::size_t count) {
    Extend(start + count);
    return complexBefore_[start + count] == complexBefore_[start];
}

long long TextMetrics::RoughWidth(std::size_t start, std::size_t count) {
    Extend(start + count);
    return roughSums_[start + count] - roughSums_[start];
}

int TextMetrics::Width(std::size_t start, std::size_t count) {
    if (count == 0) return 0;
    if (!AllSimple(start, count)) return glyphs_.RunWidth(text_.data() + start, count);
    long long x = 0;
    for (std::size_t i = start; i < start + count; ++i) {
        const wchar_t c = text_[i];
        x = c == L'\t' ? (x / tabStop_ + 1) * tabStop_ : x + advance_[c];
    }
    return static_cast<int>(std::min<long long>(x, INT_MAX));
}

void TextMetrics::CharWidths(std::size_t start, std::size_t count, std::vector<int>& widths) {
    widths.assign(count, 0);
    if (count == 0) return;
    if (!AllSimple(start, count)) return glyphs_.RunCharWidths(text_.data() + start, count, widths);
    long long x = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const wchar_t c = text_[start + i];
        const long long next = c == L'\t' ? (x / tabStop_ + 1) * tabStop_ : x + advance_[c];
        widths[i] = static_cast<int>(next - x);
        x = next;
    }
}

std::size_t TextMetrics::CharsThatFit(std::size_t start, std::size_t count, int width) {
    if (!AllSimple(start, count)) return TextMeasure::CharsThatFit(start, count, width);
    long long x = 0;
    for (std::size_t i = start; i < start + count; ++i) {
        const wchar_t c = text_[i];
        x = c == L'\t' ? (x / tabStop_ + 1) * tabStop_ : x + advance_[c];
        if (x > width) return i - start;
    }
    return count;
}

bool TextMetrics::BreakBefore(std::size_t pos) {
    while (breaksValid_ <= pos) FindBreaks(pos);
    return breaks_[pos] != 0;
}

// Break opportunities from breaksValid_ on, a block of text at a time (a
// paragraph may be very long, and there may be very many short ones). The
// rules look back at most to the paragraph's start; no line begins inside a
// line break or right after it but as a new paragraph.
void TextMetrics::FindBreaks(std::size_t pos) {
    breaks_.resize(text_.size() + 1, 0);
    const std::size_t from = breaksValid_;
    if (from >= text_.size()) {
        breaks_[from] = 0;
        breaksValid_ = from + 1;
        return;
    }
    std::size_t contextStart = from;
    while (contextStart > 0 && from - contextStart < kBreakContext && text_[contextStart - 1] != L'\n') --contextStart;
    const std::size_t end = std::min(text_.size(), std::max(pos, from) + kBreakBlock);
    std::vector<std::uint8_t> found;
    glyphs_.SoftBreaks(text_.data() + contextStart, end - contextStart, found);
    found.resize(end - contextStart, 0);
    // The last few of a block that stops inside a paragraph lack what follows them.
    const bool cut = end < text_.size() && text_[end] != L'\r' && text_[end] != L'\n';
    const std::size_t trusted = cut && end - from > kBreakContext ? end - kBreakContext : end;
    for (std::size_t i = from; i < trusted; ++i) {
        const bool lineBreak = text_[i] == L'\r' || text_[i] == L'\n' || (i > 0 && text_[i - 1] == L'\n');
        breaks_[i] = lineBreak ? 0 : found[i - contextStart];
    }
    breaksValid_ = trusted;
}
