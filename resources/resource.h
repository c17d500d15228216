#pragma once

// Resource numbers of gitterpeil.exe, shared by Gitterpeil.rc and the code
// that loads them.

#define IDI_GITTERPEIL 1  // program icon, 16 to 64 pixels square (small and large icons at 100 to 200 %)
