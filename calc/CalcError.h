#pragma once

#include <stdexcept>

// Raised where the calculation has no result: the caller shows, draws and
// stores nothing of it.
class CalcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
