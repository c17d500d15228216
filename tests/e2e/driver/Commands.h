#pragma once

// The driver's commands: one request line in, one answer line out.

#include <string>
#include <vector>

// Runs one request (its fields already split) and returns the answer's fields,
// "ok" or "err" first. Sets *quit for the "quit" command.
std::vector<std::string> RunCommand(const std::vector<std::string>& request, bool* quit);
