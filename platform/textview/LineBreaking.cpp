#include "platform/textview/LineBreaking.h"

#include <algorithm>

std::size_t TextMeasure::CharsThatFit(std::size_t start, std::size_t count, int width) {
    std::vector<int> widths;
    for (std::size_t window = std::min<std::size_t>(count, 64);; window = std::min(count, window * 2)) {
        CharWidths(start, window, widths);
        long long sum = 0;
        std::size_t fit = 0;
        while (fit < widths.size() && sum + widths[fit] <= width) sum += widths[fit++];
        // The last character of a run may be measured without its neighbour: only trust a fit
        // that ends well inside the run.
        if (window == count || fit + 16 < window) return fit;
    }
}

std::size_t WrappedLineLength(TextMeasure& measure, std::size_t start, std::size_t end, int width) {
    const std::size_t count = end - start;
    if (count == 0) return 0;
    // Whether the rest fits is decided on its exact width; a rest far wider
    // than the line only steers the guess below, where a few pixels do not matter.
    long long restWidth = measure.RoughWidth(start, count);
    if (restWidth <= 2LL * width) restWidth = measure.Width(start, count);
    if (restWidth <= width) return count;

    // The guess and the search for a break opportunity, in the control's own
    // arithmetic (single precision, the search starting one before the guess).
    long long prev = static_cast<long long>(count) - 1;
    float ratio = static_cast<float>(restWidth) / static_cast<float>(width);
    if (ratio > 1.2f) ratio -= 0.2f;
    long long next = static_cast<long long>(static_cast<float>(prev) / ratio);
    if (next >= prev) next = prev - 1;
    int lineWidth = 0;
    do {
        long long at = static_cast<long long>(start) + next;
        if (at != 0) --at;
        while (at > static_cast<long long>(start) && !measure.BreakBefore(static_cast<std::size_t>(at))) --at;
        prev = at - static_cast<long long>(start);
        if (prev > 0) lineWidth = measure.Width(start, static_cast<std::size_t>(prev));
        next = prev - 1;
    } while (prev > 0 && lineWidth > width);
    if (prev > 0) return static_cast<std::size_t>(prev);

    // No opportunity: one character fewer than fit, at least one.
    const std::size_t fit = measure.CharsThatFit(start, count, width);
    if (count < 2) return count;
    return std::clamp<std::size_t>(fit > 0 ? fit - 1 : 0, 1, std::max<std::size_t>(count - 2, 1));
}
