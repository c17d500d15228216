#pragma once

// What the driver and e2e-syshook.dll (in the program's thread, loaded by the
// driver's message hook) say to each other. Names are those of the Wine
// session's objects, so that both processes find them.

#include <windows.h>

// Posted to a window of the program's thread: when the hook sees it taken, it
// looks whether input or posted messages still wait in the thread's queue,
// writes the answer into the shared state and sets the answer event. wParam
// is the probe's number.
inline constexpr const wchar_t* kInputProbeMessage = L"GitterpeilTests.InputProbe";
inline constexpr const wchar_t* kInputProbeAnswered = L"GitterpeilTests.InputProbeAnswered";
// Set when the program's thread takes any other message while the driver
// waits (the shared state's driverWaiting).
inline constexpr const wchar_t* kMessageTakenEvent = L"GitterpeilTests.MessageTaken";
inline constexpr const wchar_t* kProbeStateMapping = L"GitterpeilTests.InputProbeState";

struct InputProbeState {
    volatile LONG driverWaiting;  // set a "taken" event for every message taken
    volatile LONG answeredProbe;  // the number of the last probe answered
    volatile LONG pending;        // its answer: input or posted messages still queued
};
