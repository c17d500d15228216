// Puts the same texts into the program's text field and into the system's
// read-only multi-line edit control (both as the news window has them:
// 377 x 233, sunken edge, navy Verdana 13 px on the button face) and
// compares where their lines begin and the pixels they show. Also checks
// what a screen reader gets from the field. One line per check:
//   ok|FAIL <check> <details>
// and at the end "N passed, N failed"; the exit code is the number failed.
//   text_view_check [SCREENSHOT.bmp]

#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/textview/TextView.h"

namespace {

// Report counts into these; failed becomes the exit code.
int passed = 0, failed = 0;

void Report(bool ok, const std::string& check, const std::string& details) {
    (ok ? passed : failed) += 1;
    std::printf("%s %s %s\n", ok ? "ok" : "FAIL", check.c_str(), details.c_str());
    std::fflush(stdout);
}

// The samples are Windows-1252 bytes, one per character, so \xfc becomes U+00FC. A position in the
// bytes is therefore the same position in the wide text, which the reported line starts refer to.
std::wstring FromCp1252(const std::string& s) {
    const int n = MultiByteToWideChar(1252, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(1252, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Ordinary news texts: German words of every length, punctuation, numbers,
// addresses, umlauts, made by a fixed sequence so every run is the same.
std::string NewsLikeText(unsigned seed, int paragraphs) {
    // Some literals are split, as in "\xfc" "ber", because a hex escape takes in all hex digits
    // that follow: unsplit, the b and e would become part of the number.
    static const char* const words[] = {
        "Die",          "neue",     "Version",   "1.2",        "bringt",    "k\xfcrzere", "Wege",         "und",
        "einen",        "Kompass",  "in",        "10\xb0-Schritten.", "Locator", "JO61UE",  "(Dresden)",    "zu",
        "JN58TD:",      "370",      "km,",       "Richtung",   "205\xb0;",  "Funkamateure", "berichten", "\xfc" "ber",
        "Ausbreitung",  "-",        "Kurzwelle", "UKW/VHF",    "\"Sporadic-E\"", "http://example.org/news?id=17",
        "Gr\xfc\xdf" "e", "vom",    "Team!",     "Datenbank-Aktualisierung", "a", "\xe4", "Stra\xdf" "e", "usw.",
    };
    const int count = sizeof words / sizeof words[0];
    std::string text;
    unsigned x = seed;
    for (int p = 0; p < paragraphs; ++p) {
        x = x * 1103515245u + 12345u;
        // The unsigned product wraps at 32 bits, which is well defined and keeps the sequence the
        // same on every run. The shift drops the lowest bits, which repeat quickly in such a
        // generator. A paragraph has 1 to 90 words: seed 1 gives x = 1103527590, shifted 4310654,
        // remainder 14, so 15 words.
        const int n = 1 + static_cast<int>((x >> 8) % 90);
        for (int w = 0; w < n; ++w) {
            x = x * 1103515245u + 12345u;
            if (w) text += ' ';
            text += words[(x >> 8) % count];
        }
        text += "\r\n";
    }
    return text;
}

std::string NumberedLines(std::size_t size) {
    std::string text;
    const std::string filler = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    char head[16];
    for (unsigned n = 0; text.size() < size; ++n) {
        std::snprintf(head, sizeof head, "Zeile %05u: ", n);
        // Every line is 64 characters: a 13-character head, 49 of filler and the line end. A size
        // of 8192 thus gives exactly 128 lines; a size between multiples of 64 is rounded up to a
        // whole line.
        text += (std::string(head) + filler + filler).substr(0, 62) + "\r\n";
    }
    return text;
}

LRESULT CALLBACK TopProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // A read-only edit control asks its parent for colours with this message, not with
    // WM_CTLCOLOREDIT. The returned brush belongs to the system and must not be deleted.
    if (m == WM_CTLCOLORSTATIC) {
        SetTextColor(reinterpret_cast<HDC>(w), RGB(0, 0, 128));
        SetBkColor(reinterpret_cast<HDC>(w), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(h, m, w, l);
}

// Handles what is queued now and returns without waiting, so pending paint messages are done
// before pixels are read.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Lines here are the lines as wrapped, not paragraphs. For each, EM_LINEINDEX gives the position
// of its first character in the whole text, so two equal lists mean equal line breaks.
std::vector<long> LineStarts(HWND h) {
    std::vector<long> starts;
    const long count = static_cast<long>(SendMessageW(h, EM_GETLINECOUNT, 0, 0));
    for (long i = 0; i < count; ++i) starts.push_back(static_cast<long>(SendMessageW(h, EM_LINEINDEX, i, 0)));
    return starts;
}

// The control's pixels as shown, border included.
std::vector<COLORREF> Pixels(HWND h, int* width, int* height) {
    RECT r;
    GetWindowRect(h, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    // Copies from the screen, not from the window, so the control must be visible and uncovered:
    // whatever lies over it would be compared too.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, *width, *height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, *width, *height, screen, r.left, r.top, SRCCOPY);
    std::vector<COLORREF> pixels;
    // Row by row, so pixel (x, y) is at y * width + x, and the same index means the same place in
    // two controls of equal width.
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x) pixels.push_back(GetPixel(memory, x, y));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

void SaveScreenshot(HWND top, const char* path) {
    RECT r;
    GetWindowRect(top, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A positive height stores the rows bottom-up, the order a BMP file uses, so the bits can be
    // written unchanged.
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // GDI may still hold the copy in its batch; it must be carried out before the program reads
    // the bits directly.
    GdiFlush();
    // Bitmap rows are padded to multiples of 4 bytes: 393 pixels take 1179 bytes and are stored in
    // 1180.
    const DWORD rowBytes = static_cast<DWORD>((w * 3 + 3) & ~3);
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    // At 24 bits there is no colour table, so the pixels follow directly after the two headers.
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + rowBytes * static_cast<DWORD>(h);
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(&fh, sizeof fh, 1, f);
        std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
        std::fwrite(bits, rowBytes, static_cast<std::size_t>(h), f);
        std::fclose(f);
    }
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

}  // namespace

int main(int argc, char** argv) {
    const HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = TopProc;
    wc.hInstance = inst;
    // A system colour used as a class brush is given as its index plus one, so that index 0 is not
    // taken for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"CheckTop";
    RegisterClassW(&wc);
    // The negative height asks for 13 pixels of character height; a positive one would include the
    // internal leading and give smaller letters.
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Verdana");

    // This is the client area wanted. AdjustWindowRectEx grows it by caption and borders, which
    // makes left and top negative, so makeTop uses the differences as the outer size.
    RECT frame{0, 0, 393, 248};
    const DWORD topStyle = WS_CAPTION | WS_SYSMENU | WS_POPUP | WS_DLGFRAME;
    AdjustWindowRectEx(&frame, topStyle, FALSE, WS_EX_DLGMODALFRAME);
    auto makeTop = [&](int x, const wchar_t* title) {
        HWND h = CreateWindowExW(WS_EX_DLGMODALFRAME, L"CheckTop", title, topStyle, x, 40, frame.right - frame.left,
                                 frame.bottom - frame.top, nullptr, nullptr, inst, nullptr);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        return h;
    };
    // The two windows stand side by side because their pixels are read from the screen. From 20 to
    // 460 there is room for the 393 client pixels and 47 more for the borders.
    HWND editTop = makeTop(20, L"Edit");
    HWND viewTop = makeTop(460, L"Textfeld");
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY |
                                ES_OEMCONVERT, 8, 8, 377, 233, editTop, nullptr, inst, nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(edit, EM_SETLIMITTEXT, 4 * 1024 * 1024, 0);
    TextView view;
    // The rectangle holds edges where the edit control was given a size: 8 + 377 = 385 and 8 + 233
    // = 241. Both controls must have the same place, size and font, or the comparison means
    // nothing.
    view.Create(viewTop, 1, RECT{8, 8, 385, 241}, font, L"");
    Pump();

    struct Sample {
        std::string name;
        std::string text;
        bool ordinary;  // ordinary text must break exactly as the edit control does
    };
    std::vector<Sample> samples = {
        {"short", "=> Bitte warten...", true},
        {"numbered-lines", NumberedLines(8 * 1024) + "\xb0 8192 Byte empfangen.", true},
    };
    for (unsigned seed = 1; seed <= 12; ++seed)
        samples.push_back({"news-" + std::to_string(seed), NewsLikeText(seed, 25), true});
    // One long paragraph without line ends, so all its breaks come from wrapping. The next sample
    // has no blanks either, which forces breaks inside the run of characters.
    std::string words;
    while (words.size() < 6000) words += "wort ";
    samples.push_back({"words-6000", words, false});
    std::string blankless;
    while (blankless.size() < 6000) blankless += "<div_class=\"x\"><a_href=\"/a/b.html\">Seite</a></div>";
    samples.push_back({"blankless-6000", blankless, false});

    for (const Sample& sample : samples) {
        const std::wstring text = FromCp1252(sample.text);
        SetWindowTextW(edit, text.c_str());
        view.SetText(text);
        // UpdateWindow paints the top-level window itself; the controls inside get their paint
        // messages in Pump. Both must come before Pixels, or it would read the previous sample.
        UpdateWindow(editTop);
        UpdateWindow(viewTop);
        Pump();
        const std::vector<long> expected = LineStarts(edit), got = LineStarts(view.Handle());
        std::size_t same = 0;
        while (same < expected.size() && same < got.size() && expected[same] == got[same]) ++same;
        std::string details = std::to_string(expected.size()) + " lines";
        if (same < expected.size() || same < got.size()) {
            const long at = same < expected.size() ? expected[same] : -1;
            const long ours = same < got.size() ? got[same] : -1;
            details += ", line " + std::to_string(same) + " begins at " + std::to_string(ours) + " instead of " +
                       std::to_string(at) + " (of " + std::to_string(got.size()) + " lines here)";
        }
        const bool sameLines = expected == got;
        // Ordinary text needs identical line starts. For the rest only the number of lines counts,
        // within 3 percent either way: 200 expected lines allow 194 to 206. Whole-number products
        // avoid rounding.
        if (sample.ordinary) {
            Report(sameLines, "line-breaks/" + sample.name, details);
        } else {
            // Not ordinary text: measured roughly on purpose; the lines may differ by a character now and then.
            const bool close = got.size() * 100 >= expected.size() * 97 && got.size() * 100 <= expected.size() * 103;
            Report(close, "line-count/" + sample.name, details);
        }
        int w1, h1, w2, h2;
        const std::vector<COLORREF> a = Pixels(edit, &w1, &h1), b = Pixels(view.Handle(), &w2, &h2);
        // Counts over the shorter of the two lists; a difference in size fails the check through
        // the widths and heights.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differing += a[i] != b[i];
        // Once the lines of a rough sample break differently its pixels must differ too, so that
        // sample gets no pixel check. The total number of checks can therefore vary.
        if (sample.ordinary || sameLines)
            Report(w1 == w2 && h1 == h2 && differing == 0, "pixels/" + sample.name,
                   std::to_string(differing) + " of " + std::to_string(a.size()) + " pixels differ");
    }

    // What a screen reader gets: a read-only text field whose value is the text.
    const std::wstring news = FromCp1252(NewsLikeText(3, 4));
    view.SetText(news);
    IAccessible* accessible = nullptr;
    // The accessible object is a COM interface, so COM has to be started on this thread before it
    // is asked for.
    CoInitialize(nullptr);
    const HRESULT hr = AccessibleObjectFromWindow(view.Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&accessible));
    if (SUCCEEDED(hr) && accessible) {
        VARIANT self;
        self.vt = VT_I4;
        // Asks about the object itself, not one of its numbered children.
        self.lVal = CHILDID_SELF;
        VARIANT role, state;
        // Starts as VT_EMPTY, so a getter that fails without filling it is caught by the type test
        // below.
        VariantInit(&role);
        VariantInit(&state);
        BSTR value = nullptr;
        accessible->get_accRole(self, &role);
        accessible->get_accState(self, &state);
        accessible->get_accValue(self, &value);
        Report(role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_TEXT, "accessible/role", std::to_string(role.lVal));
        Report(state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_READONLY), "accessible/read-only",
               std::to_string(state.lVal));
        // A getter that gives no string leaves value null, which fails the check before the
        // comparison could read it.
        Report(value && news == value, "accessible/value", value ? "the text" : "none");
        // The caller owns the returned string; freeing null does nothing.
        SysFreeString(value);
        accessible->Release();
    } else {
        char code[32];
        std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(hr));
        // Counted as a failed check, so a field without an accessible object cannot end in exit
        // code 0.
        Report(false, "accessible/object", std::string("AccessibleObjectFromWindow failed: ") + code);
    }

    if (argc > 1) {
        std::string wrapped;
        for (int i = 0; i < 40; ++i) wrapped += "Wort" + std::to_string(i) + " ";
        // Puts ordinary paragraphs, a stretch without blanks and numbered words into one picture.
        // It is made for looking at and adds no check.
        view.SetText(FromCp1252(NewsLikeText(5, 2) + blankless.substr(0, 700) + "\r\n" + wrapped));
        UpdateWindow(viewTop);
        Pump();
        SaveScreenshot(viewTop, argv[1]);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed;
}
