#pragma once

// Registry facts and states that the driver's value commands cannot give.

#include <string>

struct KeyFacts {
    bool exists = false;
    unsigned values = 0;
    unsigned subkeys = 0;
};

// Keys are written "HKCU\path".
KeyFacts ReadKeyFacts(const std::string& key);

// Gives the key (created when missing) an access list that lets everyone
// read it and nobody change its values or make subkeys.
void DenyWrites(const std::string& key);
