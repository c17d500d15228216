#pragma once

// gitterpeil-calc --map FILE.bmp LOC1 [LOC2] [--size N] [--time 2027-06-21T12:00Z]:
// the map round LOC1 as a bitmap file. argv[first] is "--map". Exit status 0
// done, 1 no result for the pair (exactly opposite), 2 a wrong command line
// or a file that could not be written (then no file is left behind).
int MapCommand(int argc, char** argv, int first);
