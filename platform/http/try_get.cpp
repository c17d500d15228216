// Fetches one address with HttpClient and prints what arrived: a
// developer's check of the transport, for example under Wine.
// With --rounds N --quiet it fetches N times and prints only the
// microseconds of each fetch ("get <round> <microseconds>").
//   http_try_get URL [--timeout MS] [--quit-after MS] [--rounds N] [--quiet]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/http/HttpClient.h"

namespace {

DWORD startTick = GetTickCount();

void Print(const char* what, const std::string& text) {
    std::printf("%s %lu ms: %s\n", what, static_cast<unsigned long>(GetTickCount() - startTick), text.c_str());
    std::fflush(stdout);
}

// WM_QUIT makes GetMessageW return 0, which ends the loop in main while a request is still
// running.
void CALLBACK QuitNow(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(7); }

}  // namespace

// Returns 2 without a URL, 1 when a fetch failed or was cut short by quitting, otherwise 0.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: http_try_get URL [--timeout MS] [--quit-after MS] [--rounds N] [--quiet]\n");
        return 2;
    }
    HttpClient client;
    bool quiet = false;
    int rounds = 1;
    // An unknown option, or one whose value is missing at the end, matches no branch and is
    // skipped.
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc)
            client.TimeoutMs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--quit-after") && i + 1 < argc)
            SetTimer(nullptr, 0, std::atoi(argv[++i]), QuitNow);
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--quiet"))
            quiet = true;
    }
    int packets = 0;
    client.OnBodyPiece = [&] {
        ++packets;
        if (!quiet) Print("packet", std::to_string(client.Body().size()) + " bytes");
    };
    // Restarted here so that the printed times leave out the parsing of options; later rounds go
    // on counting from the same start.
    startTick = GetTickCount();
    // Set to 1 by any failed round and not reset by a later good one.
    int result = 0;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int round = 0; round < rounds; ++round) {
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        bool ended = false;
        client.Get(argv[1], [&](const std::optional<HttpFailure>& failure) {
            // Taken before any printing here, so that the output of the result does not count as
            // fetch time.
            QueryPerformanceCounter(&to);
            ended = true;
            if (failure) {
                Print("failed", failure->Message);
                result = 1;
            } else if (!quiet) {
                Print("done", std::to_string(packets) + " packets");
            }
        });
        MSG msg;
        // ended is tested before waiting, so a callback that ran inside Get does not leave the
        // loop blocked on an empty queue. Both 0 (WM_QUIT) and -1 (an error) end it.
        while (!ended && GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Reached only when the loop stopped before the callback came; to was not filled in, so no
        // time is printed.
        if (!ended) {
            Print("quit", "while the request ran, busy " + std::string(client.Busy() ? "yes" : "no"));
            return 1;
        }
        // Counter ticks to microseconds: 25,000 ticks at 10,000,000 per second print as 2500.0.
        // The arithmetic is in double to keep the fraction.
        std::printf("get %d %.1f\n", round + 1,
                    static_cast<double>(to.QuadPart - from.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart));
        if (quiet) continue;
        // The sizes count all bytes, while %s stops at the first zero byte, so a binary body may
        // show less than its count.
        std::printf("--- header (%u bytes)\n%s--- body (%u bytes)\n%s\n--- end\n",
                    static_cast<unsigned>(client.Header().size()), client.Header().c_str(),
                    static_cast<unsigned>(client.Body().size()), client.Body().c_str());
    }
    std::printf("busy after: %s\n", client.Busy() ? "yes" : "no");
    return result;
}
