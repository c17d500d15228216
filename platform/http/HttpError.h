#pragma once

#include <stdexcept>

// A failed request; what() is the message the program reacts to
// ("Null Externe Adresse" and the step messages of HttpMessages.h).
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
