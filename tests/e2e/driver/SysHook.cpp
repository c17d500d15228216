// e2e-syshook.dll: loaded into the program under test by a message hook of
// the driver. It tells the driver when the program's thread has taken all of
// its input: a probe posted behind the input is answered, once taken, with
// whether input or posted messages still wait in the queue (a sent message
// would be no sign: sent messages are handled before any queued input).
//
// Wine 8 keeps no high-contrast setting (SPI_SETHIGHCONTRAST is
// not implemented, SPI_GETHIGHCONTRAST always answers "off"); this DLL makes
// the program's SPI_GETHIGHCONTRAST answer with the flags of the registry
// value in which Windows keeps the setting, so that the tests can switch it
// as a user does on Windows. Everything else goes to the system unchanged.
// It also puts the high-contrast colours in place inside the program, where
// Wine keeps that process's system colours.

#include <windows.h>

#include <cwchar>

#include "HighContrastScheme.h"
#include "ProgramHookProtocol.h"

namespace {

using SystemParametersFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT);
SystemParametersFn g_system = nullptr;

BOOL WINAPI SystemParametersWithHighContrast(UINT action, UINT param, PVOID data, UINT winIni) {
    const BOOL ok = g_system(action, param, data, winIni);
    if (action != SPI_GETHIGHCONTRAST || !ok || !data) return ok;
    auto* hc = static_cast<HIGHCONTRASTW*>(data);
    wchar_t flags[16] = L"";
    DWORD size = sizeof flags;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", L"Flags", RRF_RT_REG_SZ, nullptr,
                     flags, &size) == ERROR_SUCCESS)
        hc->dwFlags = wcstoul(flags, nullptr, 10);
    return ok;
}

// Points the main program's import of SystemParametersInfoW here.
void RedirectImport(HMODULE module) {
    g_system = reinterpret_cast<SystemParametersFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoW")));
    if (!g_system) return;
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) return;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); t->u1.Function; ++t) {
            if (reinterpret_cast<SystemParametersFn>(t->u1.Function) != g_system) continue;
            DWORD old = 0;
            VirtualProtect(&t->u1.Function, sizeof t->u1.Function, PAGE_READWRITE, &old);
            t->u1.Function = reinterpret_cast<ULONG_PTR>(&SystemParametersWithHighContrast);
            VirtualProtect(&t->u1.Function, sizeof t->u1.Function, old, &old);
        }
    }
}

COLORREF g_before[kHighContrastSchemeSize];
bool g_schemeSet = false;

void UseScheme(bool on) {
    int indexes[kHighContrastSchemeSize];
    COLORREF colours[kHighContrastSchemeSize];
    for (int i = 0; i < kHighContrastSchemeSize; ++i) {
        indexes[i] = kHighContrastScheme[i].index;
        if (on && !g_schemeSet) g_before[i] = GetSysColor(indexes[i]);
        colours[i] = on ? kHighContrastScheme[i].colour : g_before[i];
    }
    if (on || g_schemeSet) SetSysColors(kHighContrastSchemeSize, indexes, colours);
    g_schemeSet = on;
}

// The driver's objects, opened once; nullptr where the driver made none.
struct DriverLink {
    InputProbeState* state = nullptr;
    HANDLE answered = nullptr;
    HANDLE taken = nullptr;
    DriverLink() {
        if (HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, kProbeStateMapping)) {
            state = static_cast<InputProbeState*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof *state));
            CloseHandle(mapping);  // the view keeps the memory
        }
        answered = OpenEventW(EVENT_MODIFY_STATE, FALSE, kInputProbeAnswered);
        taken = OpenEventW(EVENT_MODIFY_STATE, FALSE, kMessageTakenEvent);
    }
};

DriverLink& Link() {
    static DriverLink link;
    return link;
}

// Whether input (keys, mouse) or posted messages (the characters that
// TranslateMessage posts, what handlers post) wait in this thread's queue.
// Looked at, not taken; the queue's status bits alone would still show input
// that was taken after the thread last looked for more. A look that finds
// nothing also has Wine copy what the thread drew to the screen, so an
// answer of "nothing pending" means the screen shows the drawing (the
// driver's screen captures rely on it).
bool QueuedWork() {
    MSG m;
    return PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD | ((QS_INPUT | QS_POSTMESSAGE) << 16)) != 0;
}

void AnswerProbe(WPARAM number) {
    DriverLink& link = Link();
    if (!link.state || !link.answered) return;
    link.state->pending = QueuedWork() ? 1 : 0;
    InterlockedExchange(&link.state->answeredProbe, static_cast<LONG>(number));
    SetEvent(link.answered);
}

}  // namespace

// The hook passes every message on; the driver's messages it acts on first.
extern "C" __declspec(dllexport) LRESULT CALLBACK PassMessage(int code, WPARAM wp, LPARAM lp) {
    static const UINT schemeMessage = RegisterWindowMessageW(kSchemeMessage);
    static const UINT probeMessage = RegisterWindowMessageW(kInputProbeMessage);
    const MSG* msg = reinterpret_cast<const MSG*>(lp);
    if (code == HC_ACTION && wp == PM_REMOVE) {
        if (msg->message == probeMessage) {
            AnswerProbe(msg->wParam);
        } else {
            if (msg->message == schemeMessage) {
                UseScheme(msg->wParam != 0);
                if (HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, kSchemeDoneEvent)) {
                    SetEvent(done);
                    CloseHandle(done);
                }
            }
            DriverLink& link = Link();
            if (link.state && link.state->driverWaiting && link.taken) SetEvent(link.taken);
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) RedirectImport(GetModuleHandleW(nullptr));
    return TRUE;
}
