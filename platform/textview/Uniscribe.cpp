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

ShapedRun::ShapedRun(HDC dc, const wchar_t* text, std::size_t count, const SCRIPT_TABDEF* tabs) {
    if (count == 0) return;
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
    const SIZE* size = ssa_ ? Uniscribe().ScriptString_pSize(ssa_) : nullptr;
    return size ? size->cx : 0;
}

void ShapedRun::CharWidths(std::vector<int>& widths) const {
    if (ssa_) Uniscribe().ScriptStringGetLogicalWidths(ssa_, widths.data());
}

int ShapedRun::XOf(std::size_t index, std::size_t count) const {
    if (!ssa_ || index == 0) return 0;
    if (index >= count) return Width();
    int x = 0;
    Uniscribe().ScriptStringCPtoX(ssa_, static_cast<int>(index), FALSE, &x);
    return x;
}

std::size_t ShapedRun::CharAt(int x, std::size_t count) const {
    if (!ssa_ || x >= Width()) return count;
    int cp = 0, trailing = 0;
    Uniscribe().ScriptStringXtoCP(ssa_, x, &cp, &trailing);
    return std::min<std::size_t>(count, static_cast<std::size_t>(cp + trailing));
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
