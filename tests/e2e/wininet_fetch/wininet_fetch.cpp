// Fetches one address COUNT times through WinINet, the system's own HTTP
// stack, and prints one line per fetch:
//   fetch <n> <microseconds> <bytes> <fnv1a-64 of the bytes, hex>
// The time runs from opening the address (name lookup included) to the
// last byte read and the handles closed. No cache and no proxy are used, so
// every fetch goes to the server.
//   wininet_fetch URL [COUNT]

#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct InternetHandleCloser {
    void operator()(HINTERNET h) const { InternetCloseHandle(h); }
};
using InternetHandle = std::unique_ptr<void, InternetHandleCloser>;

double Micros(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1e6 / static_cast<double>(f.QuadPart);
}

struct Fetched {
    bool ok = false;
    std::uint64_t bytes = 0;
    std::uint64_t hash = 14695981039346656037ull;
};

Fetched Fetch(HINTERNET session, const char* url) {
    constexpr DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                            INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTO_REDIRECT;
    Fetched result;
    InternetHandle request(InternetOpenUrlA(session, url, nullptr, 0, flags, 0));
    if (!request) return result;
    static char buffer[16 * 1024];
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request.get(), buffer, sizeof buffer, &read)) return result;
        if (read == 0) break;
        for (DWORD i = 0; i < read; ++i) {
            result.hash = (result.hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
        }
        result.bytes += read;
    }
    result.ok = true;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wininet_fetch URL [COUNT]\n");
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 1;
    InternetHandle session(InternetOpenA("wininet_fetch", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!session) {
        std::fprintf(stderr, "InternetOpen failed: %lu\n", GetLastError());
        return 1;
    }
    for (int n = 1; n <= count; ++n) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        const Fetched fetched = Fetch(session.get(), argv[1]);
        QueryPerformanceCounter(&end);
        if (!fetched.ok) {
            std::fprintf(stderr, "fetch %d failed: %lu\n", n, GetLastError());
            return 1;
        }
        std::printf("fetch %d %.1f %llu %016llx\n", n, Micros(start, end),
                    static_cast<unsigned long long>(fetched.bytes), static_cast<unsigned long long>(fetched.hash));
        std::fflush(stdout);
    }
    return 0;
}
