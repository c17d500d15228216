/*
 * Checks the two ways a failure is built: Failure looks up the fixed text of a kind, while
 * SocketFailure puts an error number into the text and files it under the one kind SocketError.
 * Both tests walk a table and compare kind and whole message, so a single changed byte fails.
 */
#include <gtest/gtest.h>

#include "platform/http/HttpMessages.h"

// The texts of the failures are what users and the news window see, byte
// for byte in Windows-1252 (the umlauts are single bytes 0xFC and 0xDC).
TEST(HttpMessages, EachKindHasItsFixedText) {
    // The literals are split after \xFC because a hex escape takes in all hex digits that follow;
    // unsplit, the "be" of the next word would join the number.
    const struct {
        HttpFailureKind kind;
        const char* text;
    } cases[] = {
        {HttpFailureKind::NoAddress, "Null Externe Adresse"},
        {HttpFailureKind::LookupTimeout, "Zeit\xFC"
                                         "berschreitung bei Host-Lookup"},
        {HttpFailureKind::ConnectTimeout, "Zeit\xFC"
                                          "berschreitung bei Verbindung"},
        {HttpFailureKind::ConnectFailed, "Verbindung fehlgeschlagen"},
        {HttpFailureKind::HeaderAborted, "Socket-readln abgebrochen"},
        {HttpFailureKind::BodyAborted, "Socket-Capture abgebrochen"},
    };
    for (const auto& c : cases) {
        const HttpFailure f = Failure(c.kind);
        EXPECT_EQ(f.Kind, c.kind);
        EXPECT_EQ(f.Message, c.text);
    }
}

TEST(HttpMessages, SocketErrorsByNumber) {
    // A number without a text of its own still appears in the message, zero and negative ones
    // included.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {10054, "10054: Connection reset by peer"},
        {10061, "10061: Connection refused"},
        {11001, "11001: Host not found"},
        {0, "Unbekannte Fehlernummer 0"},
        {10000, "Unbekannte Fehlernummer 10000"},
        {-5, "Unbekannte Fehlernummer -5"},
    };
    for (const auto& c : cases) {
        const HttpFailure f = SocketFailure(c.code);
        EXPECT_EQ(f.Kind, HttpFailureKind::SocketError);
        EXPECT_EQ(f.Message, c.text);
    }
}
