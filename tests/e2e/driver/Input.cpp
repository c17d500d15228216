#include "Input.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "DriverError.h"
#include "ProgramHook.h"

namespace {

// Shares the program thread's input state for the life of the object.
class AttachedInput {
public:
    explicit AttachedInput(DWORD appThread) : me_(GetCurrentThreadId()), app_(appThread) {
        attached_ = AttachThreadInput(me_, app_, TRUE) != 0;
    }
    AttachedInput(const AttachedInput&) = delete;
    AttachedInput& operator=(const AttachedInput&) = delete;
    ~AttachedInput() {
        if (attached_) AttachThreadInput(me_, app_, FALSE);
    }
    bool ok() const { return attached_; }

private:
    DWORD me_, app_;
    bool attached_;
};

bool IsExtendedKey(WORD vk) {
    switch (vk) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_INSERT:
        case VK_DELETE:
        case VK_RMENU:
        case VK_RCONTROL:
            return true;
        default:
            return false;
    }
}

INPUT KeyEvent(WORD vk, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}

INPUT UnicodeEvent(wchar_t ch, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = ch;
    in.ki.dwFlags = KEYEVENTF_UNICODE | (down ? 0 : KEYEVENTF_KEYUP);
    return in;
}

// Sends the events and returns once the program's thread has taken and
// handled them (WaitUntilInputHandled): SendInput has put them into the
// thread's queue when it returns.
void SendAndWait(const std::vector<INPUT>& events, DWORD appThread) {
    HookProgramThread(appThread);
    std::vector<INPUT> copy = events;
    if (SendInput(static_cast<UINT>(copy.size()), copy.data(), sizeof(INPUT)) != copy.size()) {
        throw DriverError("SendInput failed: " + std::to_string(GetLastError()));
    }
    WaitUntilInputHandled(appThread);
}

std::vector<INPUT> KeyChord(const std::vector<WORD>& modifiers, WORD vk, bool unicode, wchar_t ch) {
    std::vector<INPUT> events;
    for (WORD m : modifiers) events.push_back(KeyEvent(m, true));
    events.push_back(unicode ? UnicodeEvent(ch, true) : KeyEvent(vk, true));
    events.push_back(unicode ? UnicodeEvent(ch, false) : KeyEvent(vk, false));
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) events.push_back(KeyEvent(*m, false));
    return events;
}

WORD NamedKey(const std::string& name) {
    static const std::map<std::string, WORD> keys = {
        {"space", VK_SPACE},     {"tab", VK_TAB},       {"return", VK_RETURN}, {"enter", VK_RETURN},
        {"escape", VK_ESCAPE},   {"esc", VK_ESCAPE},    {"back", VK_BACK},     {"backspace", VK_BACK},
        {"delete", VK_DELETE},   {"insert", VK_INSERT}, {"left", VK_LEFT},     {"right", VK_RIGHT},
        {"up", VK_UP},           {"down", VK_DOWN},     {"home", VK_HOME},     {"end", VK_END},
        {"prior", VK_PRIOR},     {"next", VK_NEXT},     {"shift", VK_SHIFT},   {"ctrl", VK_CONTROL},
        {"control", VK_CONTROL}, {"alt", VK_MENU}};
    auto it = keys.find(name);
    if (it != keys.end()) return it->second;
    if (name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        int n = std::stoi(name.substr(1));
        if (n >= 1 && n <= 24) return static_cast<WORD>(VK_F1 + n - 1);
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    throw DriverError("unknown key '" + name + "'");
}

}  // namespace

void BringToFront(HWND top, HWND focus) {
    DWORD appThread = GetWindowThreadProcessId(top, nullptr);
    AttachedInput attached(appThread);
    if (!attached.ok()) throw DriverError("AttachThreadInput failed");
    SetForegroundWindow(top);
    if (focus) SetFocus(focus);
    // The activation reaches the program as messages of its own.
    WaitUntilInputHandled(appThread);
}

void TypeText(const std::wstring& text, DWORD appThread) {
    // One character at a time, each handled before the next, as a typist's
    // keys are.
    for (wchar_t ch : text) {
        SHORT scan = VkKeyScanW(ch);
        std::vector<WORD> modifiers;
        bool unicode = scan == -1;
        if (!unicode) {
            if (scan & 0x100) modifiers.push_back(VK_SHIFT);
            if (scan & 0x200) modifiers.push_back(VK_CONTROL);
            if (scan & 0x400) modifiers.push_back(VK_MENU);
        }
        std::vector<INPUT> events = KeyChord(modifiers, LOBYTE(scan), unicode, ch);
        SendAndWait(events, appThread);
    }
}

void PressKeys(const std::string& combination, DWORD appThread) {
    std::vector<WORD> keys;
    size_t start = 0;
    std::string lower = combination;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    while (start <= lower.size()) {
        size_t plus = lower.find('+', start);
        if (plus == start) plus = lower.find('+', start + 1);  // "+" itself would be a key name
        std::string name = lower.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        keys.push_back(NamedKey(name));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    WORD key = keys.back();
    keys.pop_back();
    SendAndWait(KeyChord(keys, key, false, 0), appThread);
}

void HoldKey(const std::string& name, bool down, DWORD appThread) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    SendAndWait({KeyEvent(NamedKey(lower), down)}, appThread);
}

namespace {

// Mouse events at a screen point. Every event carries the position: the
// pointer may be moved back for a moment by the display's own report of an
// earlier position, and a button event without one would land there.
std::vector<INPUT> MouseEventsAt(POINT screen, const std::vector<DWORD>& buttons) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> events(buttons.size());
    for (size_t i = 0; i < events.size(); ++i) {
        events[i].type = INPUT_MOUSE;
        events[i].mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
        events[i].mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
        events[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons[i];
    }
    return events;
}

}  // namespace

void ClickAt(POINT screen, DWORD appThread) {
    SendAndWait(MouseEventsAt(screen, {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}), appThread);
}

void MoveTo(POINT screen, DWORD appThread) {
    // The display's report of an earlier position may move the pointer back
    // a moment after the move, and on a loaded machine a move is now and
    // then not carried out on the display at all while Wine takes it as
    // done. The program's thread takes the display's reports whenever it
    // finds its queue empty, which the hook's probe waits for: the move
    // holds once the pointer is at the point after two such looks. Wine
    // moves the display's pointer only when its own idea of the place
    // changes, so a move to the same point again would do nothing: the
    // pointer goes one pixel aside and back, as a resting hand's would.
    auto at = [&] {
        POINT p{};
        GetCursorPos(&p);
        return p.x == screen.x && p.y == screen.y;
    };
    const DWORD start = GetTickCount();
    for (bool first = true;; first = false) {
        std::vector<DWORD> moves{0};
        std::vector<INPUT> events = MouseEventsAt(screen, moves);
        if (!first) {
            const std::vector<INPUT> aside = MouseEventsAt(POINT{screen.x + 1, screen.y}, moves);
            events.insert(events.begin(), aside.begin(), aside.end());
        }
        SendAndWait(events, appThread);
        WaitUntilInputHandled(appThread);
        if (at()) {
            WaitUntilInputHandled(appThread);
            if (at()) return;
        }
        if (GetTickCount() - start > 5000) throw DriverError("the pointer does not stay where it was moved");
    }
}
