#pragma once

#include <string>

// The folder part of a file path, up to and including its last backslash,
// slash or drive colon; "" when the path has none of them.
std::wstring FolderPart(const std::wstring& path);
