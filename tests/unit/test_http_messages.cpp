#include <gtest/gtest.h>

#include "platform/http/HttpMessages.h"

TEST(HttpMessages, SocketErrorNumberWithDescription) {
    EXPECT_EQ(SocketErrorMessage(10054), "10054: Connection reset by peer");
    EXPECT_EQ(SocketErrorMessage(10061), "10061: Connection refused");
    EXPECT_EQ(SocketErrorMessage(10060), "10060: Connection timed out");
    EXPECT_EQ(SocketErrorMessage(11001), "11001: Host not found");
}

TEST(HttpMessages, UnknownNumber) {
    EXPECT_EQ(SocketErrorMessage(0), "Unbekannte Fehlernummer 0");
    EXPECT_EQ(SocketErrorMessage(10000), "Unbekannte Fehlernummer 10000");
    EXPECT_EQ(SocketErrorMessage(-5), "Unbekannte Fehlernummer -5");
}

TEST(HttpMessages, StepMessagesAreWindows1252) {
    // The umlaut is one byte 0xFC, as the rest of the program's texts.
    EXPECT_EQ(std::string(kLookupTimeoutMessage),
              "Zeit\xFC"
              "berschreitung bei Host-Lookup");
    EXPECT_EQ(std::string(kConnectTimeoutMessage),
              "Zeit\xFC"
              "berschreitung bei Verbindung");
}
