#include <gtest/gtest.h>

#include <string>

#include "BuildSettings.h"
#include "news/NewsDisplay.h"
#include "news/NewsUrl.h"
#include "platform/http/HttpUrl.h"

TEST(NewsUrl, NewsServerOnPort80WithTheFixedQuery) {
    EXPECT_EQ(std::string(NewsUrl), std::string("http://") + GP_NEWS_HOST + "/apis/softnews.php?SoftCode=0001.1");
    const HttpUrl url = ParseHttpUrl(NewsUrl);
    EXPECT_EQ(url.Host, GP_NEWS_HOST);
    EXPECT_EQ(url.PathAndQuery, "/apis/softnews.php?SoftCode=0001.1");
}

TEST(NewsDisplay, BodyToMemoText) {
    struct Case {
        const char* why;
        std::string body;
        std::string memo;
    };
    const Case cases[] = {
        {"three CR LF lines, 30 bytes", "Zeile eins\r\nZeile zwei\r\nDrei\r\n",
         "Zeile eins\r\nZeile zwei\r\nDrei\r\n\xB0 30 Byte empfangen."},
        {"the same with LF alone, 27 bytes, counts 30", "Zeile eins\nZeile zwei\nDrei\n",
         "Zeile eins\r\nZeile zwei\r\nDrei\r\n\xB0 30 Byte empfangen."},
        {"lone CR is a line break", "a\rb\r", "a\r\nb\r\n\xB0 6 Byte empfangen."},
        {"LF CR is two line breaks", "a\n\rb", "a\r\n\r\nb\r\n\xB0 6 Byte empfangen."},
        {"no trailing break: the count line still gets its own line", "News", "News\r\n\xB0 4 Byte empfangen."},
        {"the text ends at a NUL", std::string("vorne\0hinten\r\n", 14), "vorne\r\n\xB0 5 Byte empfangen."},
        {"NUL first: only the count line", std::string("\0x", 2), "\xB0 0 Byte empfangen."},
        {"a break just before the NUL", std::string("a\n\0b", 4), "a\r\n\xB0 3 Byte empfangen."},
        {"markup is shown as written", "<html><b>404</b></html>", "<html><b>404</b></html>\r\n\xB0 23 Byte empfangen."},
        {"Windows-1252 bytes are kept", "Gr\xFC\xDF\x65 \xB0", "Gr\xFC\xDF\x65 \xB0\r\n\xB0 7 Byte empfangen."},
    };
    for (const auto& c : cases) EXPECT_EQ(NewsMemoText(c.body), c.memo) << c.why;
}

TEST(NewsDisplay, TextSplitBetweenPiecesCountsTheSame) {
    // A CR at the end of one piece and its LF in the next are one break:
    // each piece shows the whole body so far, so the count must not jump.
    EXPECT_EQ(NewsMemoText("ab\r"), "ab\r\n\xB0 4 Byte empfangen.");
    EXPECT_EQ(NewsMemoText("ab\r\n"), "ab\r\n\xB0 4 Byte empfangen.");
}

TEST(NewsDisplay, LargestBodyFitsTheMemoLimit) {
    const std::string worst(ResponseReader::kDefaultMaxBodyBytes, '\n');
    EXPECT_LE(NewsMemoText(worst).size(), kNewsMemoLimit);
}
