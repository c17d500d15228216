/*
 * Gets pictures as plain 0x00RRGGBB pixels from the screen, from GDI drawing and from BMP files,
 * and cuts them or writes them to a file. Screen and drawing take the same path: a DibCanvas gives
 * GDI a bitmap whose memory the driver can read, and its Read copies that memory out. A screen
 * capture first waits for the window's thread, as its drawing may not have reached the screen yet.
 * A failed open or screen copy and an unsuitable BMP file throw DriverError.
 */
#include "Pixels.h"

#include <cstdio>
#include <memory>

#include "DriverError.h"
#include "Handles.h"
#include "ProgramHook.h"

namespace {

// A top-down 32-bit DIB section selected into a memory DC.
struct DibCanvas {
    DibCanvas(HDC compatible, int width, int height)
        : dc(compatible), bitmap(dc.get(), Create(compatible, width, height, &bits)) {
        if (!bitmap.get()) throw DriverError("CreateDIBSection failed");
    }
    static HBITMAP Create(HDC compatible, int width, int height, void** bits) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        // A negative height puts the top row first, as Pixels has it; at 32 bits a pixel the rows
        // have no padding, so Read can copy them as one run.
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        return CreateDIBSection(compatible, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
    }
    Pixels Read(int width, int height) const {
        // GDI may still hold drawing calls in a batch; without the flush the memory could be read
        // before they are carried out.
        GdiFlush();
        Pixels p{width, height, {}};
        const auto* src = static_cast<const uint32_t*>(bits);
        p.rgb.assign(src, src + static_cast<size_t>(width) * height);
        // The top byte carries no colour, and callers compare whole values, so it is cleared.
        for (auto& c : p.rgb) c &= 0xFFFFFF;
        return p;
    }
    // The order of these members matters: they are initialised as declared, so bits is null before
    // Create stores the pixel address in it, and dc exists before bitmap uses it. With bits last,
    // its initialiser would wipe the address.
    void* bits = nullptr;
    MemoryDC dc;
    SelectedBitmap bitmap;
};

}  // namespace

namespace {

void WaitUntilShownOnScreen(HWND window) {
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &pid);
    // A driver thread waiting here could not take a probe posted to itself; an invalid window
    // handle gives thread 0 and is not waited for either.
    if (!thread || pid == GetCurrentProcessId()) return;
    // Whatever still waits to be painted is painted now, by the window's own
    // thread (WM_PAINT sent to it); then a probe of the thread's hook is
    // answered once the thread finds nothing more in its queue, and Wine
    // copies a thread's drawing to the screen whenever it finds its queue
    // empty. (Waiting for the process to be idle would say nothing: Wine
    // keeps a process idle from its first idle moment on.)
    RedrawWindow(GetAncestor(window, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Throws when the default timeout runs out, so CaptureScreen then gives no picture at all.
    WaitUntilInputHandled(thread);
}

}  // namespace

Pixels CaptureScreen(HWND shownBy, const RECT& r) {
    WaitUntilShownOnScreen(shownBy);
    int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) throw DriverError("empty area");
    WindowDC screen(nullptr);
    DibCanvas canvas(screen.get(), width, height);
    if (!BitBlt(canvas.dc.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY)) {
        throw DriverError("BitBlt from the screen failed");
    }
    return canvas.Read(width, height);
}

Pixels RenderWith(int width, int height, uint32_t background, void (*draw)(HDC, void*), void* context) {
    WindowDC screen(nullptr);
    DibCanvas canvas(screen.get(), width, height);
    auto* bits = static_cast<uint32_t*>(canvas.bits);
    // The background has the layout of a DIB pixel, blue in the lowest byte, and needs no swap; a
    // COLORREF would come out with red and blue exchanged.
    for (int i = 0; i < width * height; ++i) bits[i] = background;
    // draw finishes within this call, so context may point to a local variable of the caller, as
    // it does in RenderPixels.
    draw(canvas.dc.get(), context);
    return canvas.Read(width, height);
}

namespace {
struct FileCloser {
    // unique_ptr skips its deleter for null, so a failed _wfopen never reaches fclose.
    void operator()(FILE* f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;
}  // namespace

Pixels ReadBmp(const std::wstring& path) {
    File f(_wfopen(path.c_str(), L"rb"));
    if (!f) throw DriverError("cannot read the picture file");
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    if (fread(&fh, sizeof fh, 1, f.get()) != 1 || fread(&ih, sizeof ih, 1, f.get()) != 1 || fh.bfType != 0x4D42 ||
        ih.biCompression != BI_RGB || (ih.biBitCount != 24 && ih.biBitCount != 32)) {
        throw DriverError("not an uncompressed 24- or 32-bit BMP file");
    }
    // A negative height marks a file stored from the top; the sign is looked at again when the
    // rows are picked.
    int width = ih.biWidth, height = ih.biHeight < 0 ? -ih.biHeight : ih.biHeight;
    int bytesPerPixel = ih.biBitCount / 8;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes, and (15 + 3)
    // & ~3 = 16.
    int rowBytes = (width * bytesPerPixel + 3) & ~3;
    std::vector<unsigned char> data(static_cast<size_t>(rowBytes) * height);
    fseek(f.get(), static_cast<long>(fh.bfOffBits), SEEK_SET);
    if (fread(data.data(), 1, data.size(), f.get()) != data.size()) throw DriverError("short BMP file");
    Pixels p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        // In a bottom-up file of 10 rows, picture row 0 is file row 9.
        const unsigned char* row = &data[static_cast<size_t>(ih.biHeight < 0 ? y : height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            const unsigned char* px = row + x * bytesPerPixel;
            // The file has blue, green, red; the fourth byte of a 32-bit pixel is dropped.
            p.rgb[static_cast<size_t>(y) * width + x] = (px[2] << 16) | (px[1] << 8) | px[0];
        }
    }
    return p;
}

Pixels Crop(const Pixels& p, int x, int y, int width, int height) {
    // An area may touch the edges: x = 6 with width 4 fits a picture 10 wide, x = 7 does not.
    if (x < 0 || y < 0 || x + width > p.width || y + height > p.height) throw DriverError("area outside the picture");
    Pixels out{width, height, {}};
    for (int row = 0; row < height; ++row) {
        auto begin = p.rgb.begin() + static_cast<size_t>(y + row) * p.width + x;
        out.rgb.insert(out.rgb.end(), begin, begin + width);
    }
    return out;
}

void WriteBmp(const Pixels& p, const std::wstring& path) {
    File f(_wfopen(path.c_str(), L"wb"));
    if (!f) throw DriverError("cannot write the picture file");
    int rowBytes = (p.width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + rowBytes * p.height;
    ih.biSize = sizeof ih;
    ih.biWidth = p.width;
    ih.biHeight = p.height;  // bottom-up, the form every viewer reads
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    fwrite(&fh, sizeof fh, 1, f.get());
    fwrite(&ih, sizeof ih, 1, f.get());
    // Zero-filled once; the loop writes only the first width * 3 bytes, so the padding stays zero
    // in each row.
    std::vector<unsigned char> row(rowBytes);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.At(x, y);
            row[x * 3] = static_cast<unsigned char>(Blue(c));
            row[x * 3 + 1] = static_cast<unsigned char>(Green(c));
            row[x * 3 + 2] = static_cast<unsigned char>(Red(c));
        }
        fwrite(row.data(), 1, row.size(), f.get());
    }
}
