#include "platform/rotator/RotatorCommand.h"

RotatorCommand RotatorCommand::TurnTo(int azimuth) {
    const int folded = azimuth % 360;
    return {Kind::Turn, folded < 0 ? folded + 360 : folded};
}

std::string RotatorCommand::Line() const {
    switch (What) {
        case Kind::Turn:
            return "P " + std::to_string(Azimuth) + " 0\n";
        case Kind::Stop:
            return "S\n";
        case Kind::AskPosition:
            break;
    }
    return "p\n";
}
