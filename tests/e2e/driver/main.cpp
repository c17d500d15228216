// e2e-driver: drives the program under test for the end-to-end tests.
//
// Started once per test under the same Wine; reads one command per line on
// stdin and answers one line each on stdout (see Text.h for the format and
// Commands.cpp for the commands).

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "Commands.h"
#include "Text.h"

int main() {
    // Plain "\n" line ends on the pipe.
    _setmode(_fileno(stdout), _O_BINARY);
    // A message queue of our own, so that this thread can share the
    // program's input state and receive message callbacks.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);

    std::string line;
    bool quit = false;
    while (!quit && std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string answer = JoinFields(RunCommand(SplitFields(line), &quit)) + "\n";
        fwrite(answer.data(), 1, answer.size(), stdout);
        fflush(stdout);
    }
    return 0;
}
