#pragma once

#include <stdexcept>
#include <string>

// A command that cannot be carried out; its message becomes the "err" answer.
class DriverError : public std::runtime_error {
public:
    explicit DriverError(const std::string& message) : std::runtime_error(message) {}
};
