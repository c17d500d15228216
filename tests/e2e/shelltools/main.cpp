// e2e-shelltools: one command per run, for the end-to-end tests.
//
//   lnk FILE              the shortcut's contents, one "name=value" line each
//   key HKCU\PATH         "absent", or "present VALUES SUBKEYS"
//   deny_writes HKCU\PATH the key (created when missing) readable, not writable
//   move TITLE X Y        moves the top-level window with that title
//
// Output is UTF-8 with "\n" line ends; failures go to stderr with exit code 1.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "RegistryTools.h"
#include "ShortcutReader.h"
#include "Utf8.h"

namespace {

void Print(const std::string& line) { fputs((line + "\n").c_str(), stdout); }

int Number(const std::string& text) {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != text.size()) throw std::runtime_error("not a number: " + text);
    return value;
}

void Run(const std::vector<std::string>& a) {
    const std::string& command = a.empty() ? std::string() : a[0];
    if (command == "lnk" && a.size() == 2) {
        const ShortcutContents c = ReadShortcut(FromUtf8(a[1]));
        Print("target=" + ToUtf8(c.target));
        Print("workdir=" + ToUtf8(c.workingFolder));
        Print("description=" + ToUtf8(c.description));
        Print("arguments=" + ToUtf8(c.arguments));
        Print("icon=" + ToUtf8(c.iconPath) + "," + std::to_string(c.iconIndex));
        Print("hotkey=" + std::to_string(c.hotkey));
        Print("showcmd=" + std::to_string(c.showCommand));
    } else if (command == "key" && a.size() == 2) {
        const KeyFacts f = ReadKeyFacts(a[1]);
        Print(f.exists ? "present " + std::to_string(f.values) + " " + std::to_string(f.subkeys) : "absent");
    } else if (command == "deny_writes" && a.size() == 2) {
        DenyWrites(a[1]);
    } else if (command == "move" && a.size() == 4) {
        const HWND window = FindWindowW(nullptr, FromUtf8(a[1]).c_str());
        if (!window) throw std::runtime_error("no window '" + a[1] + "'");
        if (!SetWindowPos(window, nullptr, Number(a[2]), Number(a[3]), 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
            throw std::runtime_error("SetWindowPos failed: " + std::to_string(GetLastError()));
    } else {
        throw std::runtime_error("usage: lnk FILE | key KEY | deny_writes KEY | move TITLE X Y");
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(ToUtf8(argv[i]));
    try {
        Run(args);
    } catch (const std::exception& e) {
        fprintf(stderr, "e2e-shelltools: %s\n", e.what());
        return 1;
    }
    return 0;
}
