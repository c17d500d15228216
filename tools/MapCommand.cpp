/*
 * Turns the arguments after --map into a bitmap file: it sorts them into options and places,
 * checks the places, has the scene computed, draws it and writes the picture out. Everything is
 * checked and drawn before the disk is touched, so a bad argument or a pair without result leaves
 * an existing target as it was. Errors in arguments or writing leave through one helper that
 * yields status 2, while a failed calculation returns 1 by itself.
 */
#include "tools/MapCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "calc/CalcError.h"
#include "calc/Locator.h"
#include "calc/Sun.h"
#include "resources/MapPicture.h"

namespace {

constexpr int DefaultSize = 512, LeastSize = 64, GreatestSize = 4096;

int Fail(const std::string& message) {
    std::fprintf(stderr, "gitterpeil-calc: %s\n", message.c_str());
    return 2;
}

bool ParseSize(const char* text, int& size) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise refuse a
    // good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // The end pointer refuses empty text and trailing characters: "512px" stops at 'p'. The range
    // is checked while the value is still a long, so the cast below cannot cut it.
    if (errno != 0 || end == text || *end != '\0' || value < LeastSize || value > GreatestSize) return false;
    size = static_cast<int>(value);
    return true;
}

// Written beside the target and renamed over it, so that a failure leaves
// no part of a picture behind.
bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    const std::string temporary = path + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Kept because fclose may overwrite errno before the message is made.
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    // Output is buffered, so a full disk may show only when fclose flushes; both results count.
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeErrno);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

int MapCommand(int argc, char** argv, int first) {
    std::vector<std::string> places;
    int size = DefaultSize;
    double when = static_cast<double>(std::time(nullptr));
    for (int i = first + 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" || arg == "--time") {
            if (i + 1 == argc) return Fail(arg + " needs a value");
            // Stepping i here consumes the value, so it is never read as an option or a place,
            // even when it starts with '-'.
            const char* value = argv[++i];
            if (arg == "--size" && !ParseSize(value, size)) {
                return Fail(std::string("--size must be a whole number of pixels from 64 to 4096, not '") + value +
                            "'");
            }
            if (arg == "--time" && !ParseUtcTime(value, when)) {
                return Fail(std::string("--time must be a UTC time like 2027-06-21T12:00Z, not '") + value + "'");
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Fail("unknown option for --map: " + arg);
        } else {
            places.push_back(arg);
        }
    }
    if (places.size() < 2 || places.size() > 3) {
        return Fail("usage: gitterpeil-calc --map FILE.bmp LOC1 [LOC2] [--size N] [--time 2027-06-21T12:00Z]");
    }
    const std::string& file = places[0];
    for (std::size_t i = 1; i < places.size(); ++i) {
        if (!IsLocatorText(places[i]) || places[i].size() != LocatorLength) {
            return Fail("'" + places[i] + "' is not a locator (letter letter digit digit letter letter)");
        }
    }
    MapScene scene;
    try {
        scene = MapSceneFor(places[1], places.size() == 3 ? places[2] : std::string());
    } catch (const CalcError& e) {
        std::fprintf(stderr, "gitterpeil-calc: no result for %s %s: %s\n", places[1].c_str(), places[2].c_str(), e.what());
        return 1;
    }
    // The scale follows the size: 512 gives 1.0, 1024 gives 2.0 and 64 gives 0.125.
    MapPicture picture(size, size / 512.0, StandardMapColours());
    picture.Draw(scene, when);
    std::string error;
    if (!WriteWhole(file, BitmapFile(picture.Pixels(), size, size), error)) {
        return Fail("cannot write " + file + ": " + error);
    }
    return 0;
}
