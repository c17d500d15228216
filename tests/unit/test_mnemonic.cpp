#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Mnemonic.h"

TEST(Mnemonic, MarkedCharacterAndTextWithoutTheMark) {
    struct Case {
        const char* text;
        char mnemonic;
        std::string shown;
    };
    const Case cases[] = {
        {"Locator &1:", '1', "Locator 1:"},
        {"&Datei", 'D', "Datei"},
        {"Programm &beenden", 'b', "Programm beenden"},
        {"Locator 1:", '\0', "Locator 1:"},
        {"", '\0', ""},
        // "&&" is a plain '&': never the mark, and it stays doubled, as the
        // control that shows the text still reads it as one '&'.
        {"A&&B", '\0', "A&&B"},
        {"A&&&B", 'B', "A&&B"},
        {"&&&&x &Ende", 'E', "&&&&x Ende"},
        // Only the first mark counts; a '&' at the end marks nothing.
        {"&Ab &Cd", 'A', "Ab &Cd"},
        {"Ende&", '\0', "Ende&"},
        {"Verkn\xFCpfung &\xFC", '\xFC', "Verkn\xFCpfung \xFC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MnemonicOf(c.text), c.mnemonic) << c.text;
        EXPECT_EQ(WithoutMnemonicMark(c.text), c.shown) << c.text;
    }
    EXPECT_EQ(MnemonicOf(nullptr), '\0');
    EXPECT_EQ(WithoutMnemonicMark(nullptr), "");
}
