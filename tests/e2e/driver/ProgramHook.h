#pragma once

// e2e-syshook.dll in the program's thread, hooked there by the driver's
// message hook (WH_GETMESSAGE): the sign that the program has taken and
// handled its input, and the settings that Wine does not keep
// (Accessibility.h).

#include <windows.h>

// Hooks the thread (once per thread); the DLL is loaded by the thread when
// it next takes a message.
void HookProgramThread(DWORD appThread);

// Returns once the program's thread has taken every input event and posted
// message that waits in its queue, and has handled them: a probe posted
// behind them is taken (posted messages are taken before input, in the order
// they were posted), and when taken finds no input and no posted message
// left. A handler that opens a modal window (a message box, a menu) counts as
// handled once that window's loop takes the probe. Also returns when the
// thread has no window left or has ended. Throws after timeoutMs.
void WaitUntilInputHandled(DWORD appThread, DWORD timeoutMs = 10000);
