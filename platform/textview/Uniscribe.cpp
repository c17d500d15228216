#include "platform/textview/Uniscribe.h"

#include <algorithm>
#include <stdexcept>

#include "platform/DllFunction.h"

namespace {

constexpr DWORD kScriptFlags = SSA_LINK | SSA_FALLBACK | SSA_GLYPHS | SSA_TAB;

}  // namespace

const UniscribeApi& Uniscribe() {
    static const UniscribeApi api = [] {
        UniscribeApi a;
        const HMODULE m = LoadLibraryW(L"usp10.dll");
        const bool loaded = FindDllFunction(m, a.ScriptBreak, "ScriptBreak") &&
                            FindDllFunction(m, a.ScriptStringAnalyse, "ScriptStringAnalyse") &&
                            FindDllFunction(m, a.ScriptStringCPtoX, "ScriptStringCPtoX") &&
                            FindDllFunction(m, a.ScriptStringFree, "ScriptStringFree") &&
                            FindDllFunction(m, a.ScriptStringGetLogicalWidths, "ScriptStringGetLogicalWidths") &&
                            FindDllFunction(m, a.ScriptStringOut, "ScriptStringOut") &&
                            FindDllFunction(m, a.ScriptStringXtoCP, "ScriptStringXtoCP") &&
                            FindDllFunction(m, a.ScriptString_pSize, "ScriptString_pSize");
        if (!loaded) throw std::runtime_error("Textfeld ohne Uniscribe");
        return a;
    }();
    return api;
}

// --- ShapedRun -------------------------------------------------------------

namespace {

// Wine's placing of glyphs reads past the run for a spacing modifier letter
// (a small tilde, caron, ring, ...) that the font files as a mark, in many
// places of a line (after a tab, at its start, after a no-break space), and
// the field then paints nothing. Byte 0x98 of a Windows-1252 text is such a
// letter, and UTF-8 text read as Windows-1252 has it often ("Ø" is C3 98).
bool Unplaceable(wchar_t c) { return c >= 0x02B0 && c < 0x0300; }

}  // namespace

ShapedRun::ShapedRun(HDC dc, const wchar_t* text, std::size_t count, const SCRIPT_TABDEF* tabs) {
    if (count == 0) return;
    if (std::any_of(text, text + count, Unplaceable)) {
        // As Uniscribe lays out such text: each character at its advance,
        // a tab to the next stop, eight average characters apart.
        const int stop = std::max(1, 8 * tabs->iScale);
        plain_.assign(text, count);
        starts_.assign(1, 0);
        for (wchar_t& c : plain_) {
            int x = starts_.back();
            if (c == L'\t') {
                x = (x / stop + 1) * stop;
                c = L' ';
            } else {
                SIZE size{};
                GetTextExtentPoint32W(dc, &c, 1, &size);
                x += size.cx;
            }
            starts_.push_back(x);
        }
        return;
    }
    const int n = static_cast<int>(count);
    // Control characters have a glyph in no font. Looking for another font
    // for them only moves their neighbours into it, and costs a new font
    // for every line shaped: a run that holds one stays in the field's font.
    DWORD flags = kScriptFlags;
    if (std::any_of(text, text + count, [](wchar_t c) { return (c < 0x20 && c != L'\t') || (c >= 0x7F && c < 0xA0); }))
        flags &= ~static_cast<DWORD>(SSA_FALLBACK);
    if (FAILED(Uniscribe().ScriptStringAnalyse(dc, text, n, n + n / 2 + 16, -1, flags, -1, nullptr, nullptr,
                                               nullptr, const_cast<SCRIPT_TABDEF*>(tabs), nullptr, &ssa_)))
        ssa_ = nullptr;
}

ShapedRun::~ShapedRun() {
    if (ssa_) Uniscribe().ScriptStringFree(&ssa_);
}

int ShapedRun::Width() const {
    if (!starts_.empty()) return starts_.back();
    const SIZE* size = ssa_ ? Uniscribe().ScriptString_pSize(ssa_) : nullptr;
    return size ? size->cx : 0;
}

void ShapedRun::CharWidths(std::vector<int>& widths) const {
    for (std::size_t i = 0; i + 1 < starts_.size() && i < widths.size(); ++i) widths[i] = starts_[i + 1] - starts_[i];
    if (ssa_) Uniscribe().ScriptStringGetLogicalWidths(ssa_, widths.data());
}

int ShapedRun::XOf(std::size_t index, std::size_t count) const {
    if (index == 0) return 0;
    if (index >= count) return Width();
    if (!starts_.empty()) return starts_[index];
    if (!ssa_) return 0;
    int x = 0;
    Uniscribe().ScriptStringCPtoX(ssa_, static_cast<int>(index), FALSE, &x);
    return x;
}

std::size_t ShapedRun::CharAt(int x, std::size_t count) const {
    if (x >= Width()) return count;
    if (!starts_.empty()) {
        if (x <= 0) return 0;
        // The character under x, or the one after it from its middle on.
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), x);
        const std::size_t i = static_cast<std::size_t>(after - starts_.begin()) - 1;
        return std::min(count, x - starts_[i] >= starts_[i + 1] - x ? i + 1 : i);
    }
    if (!ssa_) return count;
    int cp = 0, trailing = 0;
    Uniscribe().ScriptStringXtoCP(ssa_, x, &cp, &trailing);
    return std::min<std::size_t>(count, static_cast<std::size_t>(cp + trailing));
}

void ShapedRun::Draw(HDC dc, int x, int y, const RECT& clip, int selFrom, int selTo) const {
    if (ssa_) {
        Uniscribe().ScriptStringOut(ssa_, x, y, 0, &clip, selFrom, selTo, FALSE);
        return;
    }
    if (starts_.empty()) return;
    std::vector<INT> dx(plain_.size());
    for (std::size_t i = 0; i < dx.size(); ++i) dx[i] = starts_[i + 1] - starts_[i];
    const UINT count = static_cast<UINT>(plain_.size());
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, plain_.data(), count, dx.data());
    if (selFrom >= selTo) return;
    // The selection as Uniscribe paints it: its characters again, in the
    // selection's colours on its background.
    RECT selected{x + starts_[static_cast<std::size_t>(selFrom)], clip.top, x + starts_[static_cast<std::size_t>(selTo)],
                  clip.bottom};
    IntersectRect(&selected, &selected, &clip);
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    selected.top = std::max<LONG>(selected.top, y);
    selected.bottom = std::min<LONG>(selected.bottom, y + tm.tmHeight);
    ExtTextOutW(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &selected, plain_.data(), count, dx.data());
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
}

// --- UniscribeGlyphs -------------------------------------------------------

UniscribeGlyphs::UniscribeGlyphs() : dc_(CreateCompatibleDC(nullptr)) {
    if (!dc_) throw std::runtime_error("Textfeld ohne Zeichenfläche");
}

UniscribeGlyphs::~UniscribeGlyphs() {
    if (oldFont_) SelectObject(dc_, oldFont_);
    DeleteDC(dc_);
}

void UniscribeGlyphs::SetFont(HFONT font) {
    const HGDIOBJ old = SelectObject(dc_, font);
    if (!oldFont_) oldFont_ = old;
    static const wchar_t alphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SIZE size{};
    GetTextExtentPoint32W(dc_, alphabet, 52, &size);
    averageWidth_ = std::max<int>(1, (size.cx / 26 + 1) / 2);
    tabs_ = SCRIPT_TABDEF{0, averageWidth_, nullptr, 0};
}

void UniscribeGlyphs::Advances(const std::wstring& chars, std::vector<int>& widths) {
    widths.assign(chars.size(), 0);
    if (chars.empty()) return;
    // Characters the font lacks are laid out in another font, and so is
    // whatever shares a piece of a line with them: they are measured apart.
    std::vector<WORD> indexes(chars.size(), 0);
    GetGlyphIndicesW(dc_, chars.data(), static_cast<int>(chars.size()), indexes.data(), GGI_MARK_NONEXISTING_GLYPHS);
    for (const bool lacking : {false, true}) {
        std::wstring group;
        std::vector<std::size_t> where;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if ((indexes[i] == 0xFFFF) != lacking) continue;
            group += chars[i];
            where.push_back(i);
        }
        if (group.empty()) continue;
        std::vector<int> measured(group.size(), 0);
        ShapedRun(dc_, group.data(), group.size(), &tabs_).CharWidths(measured);
        for (std::size_t k = 0; k < where.size(); ++k) widths[where[k]] = measured[k];
    }
}

int UniscribeGlyphs::TabStop() { return ShapedRun(dc_, L"\t", 1, &tabs_).Width(); }

int UniscribeGlyphs::RunWidth(const wchar_t* text, std::size_t count) {
    return ShapedRun(dc_, text, count, &tabs_).Width();
}

void UniscribeGlyphs::RunCharWidths(const wchar_t* text, std::size_t count, std::vector<int>& widths) {
    widths.assign(count, 0);
    ShapedRun(dc_, text, count, &tabs_).CharWidths(widths);
}

void UniscribeGlyphs::SoftBreaks(const wchar_t* text, std::size_t count, std::vector<std::uint8_t>& breaks) {
    std::vector<SCRIPT_LOGATTR> attributes(count);
    SCRIPT_ANALYSIS analysis{};
    analysis.eScript = SCRIPT_UNDEFINED;
    Uniscribe().ScriptBreak(text, static_cast<int>(count), &analysis, attributes.data());
    breaks.resize(count);
    for (std::size_t i = 0; i < count; ++i) breaks[i] = attributes[i].fSoftBreak;
}
