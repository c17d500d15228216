// Sends rotator commands with RotatorClient from a console program's message
// loop and prints one tab-separated line per event:
//   sent    N ARG
//   report  N ARG MS ok|fail KIND CODE AZIMUTH ELEVATION MESSAGE
//   noreport N ARG        (none within 10 s; exit code 1)
// MS counts from the command's Send; MESSAGE is the user's text (Windows-1252).
//
//   rotator_probe @HOST:PORT ARG...
//     @HOST:PORT   where the following commands go
//     P<degrees>   turn (any whole number; folded into 0..359), S stop, p position
//     &ARG         send without waiting for the report: the next command
//                  replaces it if it is still running
//     wait:MS      keep the message loop running for MS milliseconds
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/rotator/RotatorClient.h"
#include "platform/rotator/RotatorMessages.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* KindName(RotatorFailureKind kind) {
    switch (kind) {
        case RotatorFailureKind::Unreachable:
            return "Unreachable";
        case RotatorFailureKind::Refused:
            return "Refused";
        case RotatorFailureKind::NoAnswer:
            return "NoAnswer";
        case RotatorFailureKind::Garbled:
            return "Garbled";
        case RotatorFailureKind::ConnectionLost:
            return "ConnectionLost";
    }
    return "?";
}

// Dispatches the thread's messages until done is set or ms have passed.
void RunLoop(DWORD ms, const bool* done) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!(done && *done)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

bool ParseAddress(const std::string& arg, RotatorAddress& address) {
    const auto colon = arg.rfind(':');
    if (arg.size() < 2 || arg[0] != '@' || colon == std::string::npos) return false;
    address.Host = arg.substr(1, colon - 1);
    address.Port = std::atoi(arg.c_str() + colon + 1);
    return true;
}

bool ParseCommand(const std::string& text, RotatorCommand& command) {
    if (text == "S") {
        command = RotatorCommand::Stop();
    } else if (text == "p") {
        command = RotatorCommand::AskPosition();
    } else if (text.size() > 1 && text[0] == 'P') {
        command = RotatorCommand::TurnTo(std::atoi(text.c_str() + 1));
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A window program has its windows before it sends anything: the first
    // window of this console program (Wine connects to the display then)
    // is not counted against the first command.
    const auto start = Clock::now();
    DestroyWindow(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    std::printf(
        "ready\t%lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
    RotatorClient client;
    RotatorAddress address;
    int exitCode = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("wait:", 0) == 0) {
            RunLoop(static_cast<DWORD>(std::atoi(arg.c_str() + 5)), nullptr);
            continue;
        }
        if (ParseAddress(arg, address)) continue;
        const bool wait = arg[0] != '&';
        const std::string text = wait ? arg : arg.substr(1);
        RotatorCommand command;
        if (!ParseCommand(text, command)) {
            std::fprintf(stderr, "rotator_probe: not understood: %s\n", arg.c_str());
            return 2;
        }
        // Outlives this round: a command not waited for may report later.
        const auto reported = std::make_shared<bool>(false);
        const auto sent = Clock::now();
        client.Send(address, command, [reported, sent, i, text](const RotatorOutcome& outcome) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
            const RotatorFailure failure = outcome.Failure.value_or(RotatorFailure{});
            std::printf("report\t%d\t%s\t%lld\t%s\t%s\t%d\t%.2f\t%.2f\t%s\n", i, text.c_str(),
                        static_cast<long long>(ms), outcome.Failure ? "fail" : "ok",
                        outcome.Failure ? KindName(failure.Kind) : "-", failure.Code, outcome.Position.Azimuth,
                        outcome.Position.Elevation, RotatorOutcomeMessage(outcome).c_str());
            std::fflush(stdout);
            *reported = true;
        });
        std::printf("sent\t%d\t%s\n", i, text.c_str());
        std::fflush(stdout);
        if (!wait) continue;
        RunLoop(10000, reported.get());
        if (!*reported) {
            std::printf("noreport\t%d\t%s\n", i, text.c_str());
            exitCode = 1;
        }
    }
    return exitCode;
}
