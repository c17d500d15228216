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
        {"a break at the very start is kept", "\nab", "\r\nab\r\n\xB0 4 Byte empfangen."},
        {"CR LF then LF is two line breaks", "a\r\n\nb", "a\r\n\r\nb\r\n\xB0 6 Byte empfangen."},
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

namespace {

// The text after applying a change to the text shown before.
std::string Applied(const std::string& shown, const NewsTextGrowth::Change& change) {
    if (change.tail.empty()) return shown;
    return shown.substr(0, change.keep) + change.tail;
}

}  // namespace

TEST(NewsTextGrowth, EverySplitIntoPiecesShowsWhatTheWholeTextWould) {
    // Each body cut at every pair of places: after each piece the text built
    // from the changes equals the whole text for the body so far, and
    // everything before the changed end was kept.
    const std::string bodies[] = {
        "ab\r\ncd\r\n",  "ab\rcd\n\ref",         "x\n\ny",           std::string("vor\r\0nach\r\n", 11),
        "\r\n\r\n",      "Gr\xFC\xDF\x65 \xB0\r", std::string("\0\r\n", 3), "ohne Umbruch",
    };
    for (const std::string& body : bodies) {
        for (std::size_t cut1 = 0; cut1 <= body.size(); ++cut1) {
            for (std::size_t cut2 = cut1; cut2 <= body.size(); ++cut2) {
                NewsTextGrowth growth;
                std::string shown = "=> Bitte warten...";
                for (std::size_t end : {cut1, cut2, body.size()}) {
                    const std::string sofar = body.substr(0, end);
                    const NewsTextGrowth::Change change = growth.Grow(sofar);
                    ASSERT_LE(change.keep, shown.size());
                    shown = Applied(shown, change);
                    ASSERT_EQ(shown, NewsMemoText(sofar)) << "body " << ::testing::PrintToString(body) << " cut at "
                                                          << cut1 << ", " << cut2 << ", shown up to " << end;
                    ASSERT_EQ(growth.ShownSize(), shown.size());
                }
            }
        }
    }
}

TEST(NewsTextGrowth, OnlyTheEndIsReplaced) {
    NewsTextGrowth growth;
    const auto first = growth.Grow("Zeile 1\r\nZei");
    EXPECT_EQ(first.keep, 0u);
    // The unfinished line goes on: the text before the new bytes stays.
    const auto second = growth.Grow("Zeile 1\r\nZeile 2\r\n");
    EXPECT_EQ(second.keep, 12u);
    EXPECT_EQ(second.tail, "le 2\r\n\xB0 18 Byte empfangen.");
    // The LF of a CR shown already, or bytes after a NUL, change nothing.
    growth.Grow("a\r");
    EXPECT_TRUE(growth.Grow("a\r\n").tail.empty());
    growth.Grow(std::string("a\0", 2));
    EXPECT_TRUE(growth.Grow(std::string("a\0bcd", 5)).tail.empty());
}

TEST(NewsTextGrowth, ANewBodyReplacesTheWholeText) {
    NewsTextGrowth growth;
    growth.Grow("Erste Nachricht\r\n");
    growth.Restart();
    const auto change = growth.Grow("Zweite\r\n");
    EXPECT_EQ(change.keep, 0u);
    EXPECT_EQ(change.tail, "Zweite\r\n\xB0 8 Byte empfangen.");
    // Without a restart, a body shorter than the last one is a new one too.
    const auto shorter = growth.Grow("Z");
    EXPECT_EQ(shorter.keep, 0u);
    EXPECT_EQ(shorter.tail, "Z\r\n\xB0 1 Byte empfangen.");
}
