#include "ProgramHook.h"

#include <string>

#include "DriverError.h"
#include "Handles.h"
#include "ProgramHookProtocol.h"

namespace {

// The driver's ends of what the hook opens: made before the first hook.
struct ProbeObjects {
    UniqueHandle mapping, answered, taken;
    InputProbeState* state = nullptr;
    ProbeObjects()
        : mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(InputProbeState),
                                     kProbeStateMapping)),
          answered(CreateEventW(nullptr, FALSE, FALSE, kInputProbeAnswered)),
          taken(CreateEventW(nullptr, FALSE, FALSE, kMessageTakenEvent)) {
        if (!mapping || !answered || !taken) throw DriverError("cannot make the objects the program's hook uses");
        state = static_cast<InputProbeState*>(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, sizeof *state));
        if (!state) throw DriverError("MapViewOfFile failed");
    }
};

ProbeObjects& Probe() {
    static ProbeObjects objects;
    return objects;
}

HHOOK g_hook = nullptr;
DWORD g_hookedThread = 0;
UniqueHandle g_thread;  // the hooked thread, to see it end

BOOL CALLBACK TakeFirst(HWND h, LPARAM lp) {
    *reinterpret_cast<HWND*>(lp) = h;
    return FALSE;
}

// A window of the thread to post to: the focused or active one, else any.
HWND WindowOfThread(DWORD appThread) {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    if (GetGUIThreadInfo(appThread, &gti) && (gti.hwndFocus || gti.hwndActive))
        return gti.hwndFocus ? gti.hwndFocus : gti.hwndActive;
    HWND any = nullptr;
    EnumThreadWindows(appThread, TakeFirst, reinterpret_cast<LPARAM>(&any));
    return any;
}

enum class Waited { Signalled, TimedOut, ThreadEnded };

// Waits for the event or the hooked thread's end.
Waited WaitOrEnd(HANDLE event, DWORD ms) {
    HANDLE handles[] = {event, g_thread.get()};
    const DWORD r = WaitForMultipleObjects(g_thread ? 2 : 1, handles, FALSE, ms);
    if (r == WAIT_OBJECT_0) return Waited::Signalled;
    return r == WAIT_OBJECT_0 + 1 ? Waited::ThreadEnded : Waited::TimedOut;
}

}  // namespace

void HookProgramThread(DWORD appThread) {
    if (g_hook && g_hookedThread == appThread) return;
    Probe();
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    while (n > 0 && path[n - 1] != L'\\') --n;
    path[n] = L'\0';
    const std::wstring dll = std::wstring(path) + L"e2e-syshook.dll";
    HMODULE module = LoadLibraryW(dll.c_str());
    if (!module) throw DriverError("e2e-syshook.dll not found beside the driver");
    auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module, "PassMessage")));
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_hook = SetWindowsHookExW(WH_GETMESSAGE, proc, module, appThread);
    if (!g_hook) throw DriverError("SetWindowsHookEx failed: " + std::to_string(GetLastError()));
    g_hookedThread = appThread;
    g_thread = UniqueHandle(OpenThread(SYNCHRONIZE, FALSE, appThread));
}

void WaitUntilInputHandled(DWORD appThread, DWORD timeoutMs) {
    // A probe lost with the window it was posted to (a box that the input
    // closed) is posted again after this long; a message taken past the hook
    // (it should not happen) costs at most this long too.
    constexpr DWORD kProbeAgainMs = 500, kTakenAgainMs = 100;
    static const UINT probeMessage = RegisterWindowMessageW(kInputProbeMessage);
    static LONG lastProbe = 0;
    HookProgramThread(appThread);
    ProbeObjects& probe = Probe();
    const DWORD start = GetTickCount();
    struct Waiting {
        InputProbeState* s;
        ~Waiting() { s->driverWaiting = 0; }
    } waiting{probe.state};
    for (;;) {
        const HWND target = WindowOfThread(appThread);
        if (!target) return;  // the input closed the program's last window
        probe.state->driverWaiting = 1;
        ResetEvent(probe.taken.get());
        const LONG number = ++lastProbe;
        if (PostMessageW(target, probeMessage, static_cast<WPARAM>(number), 0)) {
            const DWORD postedAt = GetTickCount();
            bool answered = false;
            while (!answered && GetTickCount() - postedAt < kProbeAgainMs) {
                const Waited w = WaitOrEnd(probe.answered.get(), kProbeAgainMs);
                if (w == Waited::ThreadEnded) return;
                if (w == Waited::TimedOut) break;
                answered = probe.state->answeredProbe == number;
            }
            if (answered && !probe.state->pending) return;
            // More to take: the next look once the thread has taken one more message.
            if (answered && WaitOrEnd(probe.taken.get(), kTakenAgainMs) == Waited::ThreadEnded) return;
        }
        if (GetTickCount() - start > timeoutMs)
            throw DriverError("the program has not taken and handled its input within " + std::to_string(timeoutMs) +
                              " ms");
    }
}
