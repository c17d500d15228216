#pragma once

#include <cstddef>
#include <string>

#include "platform/http/ResponseReader.h"

// The line the news window shows alone when the news server's name could
// not be resolved, the one failure of a news request the user is told about.
inline constexpr char NewsNoConnectionLine[] = "° Keine Verbindung zum Server...";

// The news window's whole text for the body received so far: the body up
// to its first NUL with every CR LF, lone CR and lone LF as CR LF, then on
// a line of its own "° <n> Byte empfangen.", n being the length of that
// text with each line break counted as two.
std::string NewsWindowText(const std::string& body);

// Follows the news window's text while one body grows at its end, so that
// each piece changes only the end of the text: the count line and what
// came after the last piece.
class NewsTextGrowth {
public:
    struct Change {
        std::size_t keep;  // bytes at the start of the text shown so far that stay
        std::string tail;  // what follows them now; empty when nothing changed
    };

    // A new body begins: its first piece replaces the whole text.
    void Restart() { *this = NewsTextGrowth(); }
    // The change from the text shown for the body before to the text for
    // `body`, which is that body with more bytes at its end. A body shorter
    // than the one before is taken as a new one.
    Change Grow(const std::string& body);
    // Length of the whole text as it stands after the last change.
    std::size_t ShownSize() const { return bodyShown_ + separatorAndCount_; }

private:
    std::size_t read_ = 0;       // body bytes taken so far
    std::size_t bodyShown_ = 0;  // text bytes they gave
    bool afterCr_ = false;       // the last byte taken was a CR, whose LF may open the next piece
    bool ended_ = false;         // a NUL was met: nothing after it is shown
    bool endsWithBreak_ = true;  // the text so far ends with a line break (or is empty)
    bool started_ = false;       // a text for this body has been given out
    std::size_t separatorAndCount_ = 0;
};

// Room a standard edit control needs to show the largest body the client
// delivers by this rule (every byte a line break, plus the count line): the
// text limit of the plain EDIT that the news benchmark compares with.
inline constexpr std::size_t NewsEditLimit = 2 * ResponseReader::kDefaultMaxBodyBytes + 64;
