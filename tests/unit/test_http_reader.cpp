#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http/ResponseReader.h"

namespace {

const std::string kHeader =
    "HTTP/1.0 200 OK\r\n"
    "Content-Length: 3\r\n"
    "Content-Type: text/plain\n"  // a lone LF ends a line too
    "\r\n";
const std::string kBody = "Zeile 1\r\nZeile 2\rZeile 3\n\nmehr als Content-Length sagt";

// Feeds text in pieces of the given sizes (the rest as the last piece) and
// returns the number of body bytes the reader reported.
std::size_t Feed(ResponseReader& reader, const std::string& text, const std::vector<std::size_t>& pieces) {
    std::size_t at = 0, bodyBytes = 0;
    for (std::size_t size : pieces) {
        bodyBytes += reader.Take(text.data() + at, size).BodyBytes;
        at += size;
    }
    return bodyBytes + reader.Take(text.data() + at, text.size() - at).BodyBytes;
}

}  // namespace

TEST(ResponseReader, InitialTextsUntilAnAnswerBegins) {
    ResponseReader reader;
    EXPECT_EQ(reader.Header(), "Head.txt");
    EXPECT_EQ(reader.Body(), "Default.htm");
}

TEST(ResponseReader, SplitsHeaderAndBodyAtEverySplitPoint) {
    // Guards against losing or doubling bytes where a piece ends inside a
    // line break, exactly at the empty line, or inside the body.
    const std::string answer = kHeader + kBody;
    for (std::size_t split = 0; split <= answer.size(); ++split) {
        ResponseReader reader;
        reader.Begin(ResponseReader::kDefaultMaxBodyBytes);
        EXPECT_EQ(Feed(reader, answer, {split}), kBody.size()) << split;
        EXPECT_EQ(reader.Header(), kHeader) << split;
        EXPECT_EQ(reader.Body(), kBody) << split;
        EXPECT_EQ(reader.Current(), ResponseReader::Part::Body) << split;
    }
}

TEST(ResponseReader, ByteByByte) {
    const std::string answer = kHeader + kBody;
    ResponseReader reader;
    reader.Begin(ResponseReader::kDefaultMaxBodyBytes);
    std::vector<ResponseReader::Outcome> outcomes;
    for (char c : answer) outcomes.push_back(reader.Take(&c, 1));
    EXPECT_EQ(reader.Header(), kHeader);
    EXPECT_EQ(reader.Body(), kBody);
    // The body begins with the LF of the empty line, not before.
    EXPECT_TRUE(outcomes[kHeader.size() - 1].BodyBegan);
    EXPECT_FALSE(outcomes[kHeader.size() - 2].BodyBegan);
    EXPECT_EQ(outcomes[kHeader.size()].BodyBytes, 1u);
}

TEST(ResponseReader, LoneCrDoesNotEndAHeaderLine) {
    ResponseReader reader;
    reader.Begin(100);
    const std::string text = "HTTP/1.0 200 OK\r\rX: y\r\n\r\rbody";
    const auto outcome = reader.Take(text.data(), text.size());
    EXPECT_FALSE(outcome.BodyBegan);  // "\r\r\n" is a line holding a CR, not the empty line
    EXPECT_EQ(reader.Current(), ResponseReader::Part::Header);
    EXPECT_EQ(reader.Header(), text);
}

TEST(ResponseReader, OnlyAnEmptyLineEndsTheHeader) {
    const std::string headers[] = {
        "HTTP/1.0 200 OK\nX: y\n\n",      // a bare LF as the empty line
        "HTTP/1.0 200 OK\r\nX\n\r\n",   // a line of one character is not empty
        "HTTP/1.0 200 OK\r\nX\r\n\n",   // nor is one of a character and CR
    };
    for (const std::string& header : headers) {
        SCOPED_TRACE(header);
        ResponseReader reader;
        reader.Begin(100);
        const std::string answer = header + "body";
        EXPECT_TRUE(reader.Take(answer.data(), answer.size()).BodyBegan);
        EXPECT_EQ(reader.Header(), header);
        EXPECT_EQ(reader.Body(), "body");
    }
}

TEST(ResponseReader, AReusedReaderCountsLinesFromItsNewHeader) {
    ResponseReader reader;
    reader.Begin(100);
    const std::string firstHeader = "HTTP/1.0 200 OK\r\n\r\n";
    const std::string first = firstHeader + "alt";
    reader.Take(first.data(), first.size());

    reader.Begin(100);
    // One byte longer than the whole header before: counted from where that
    // header ended, it would be an empty line.
    const std::string status = "HTTP/1.0 200 Passt!\n";
    ASSERT_EQ(status.size(), firstHeader.size() + 1);
    const std::string second = status + "X: y\r\n\r\nneu";
    reader.Take(second.data(), second.size());
    EXPECT_EQ(reader.Header(), status + "X: y\r\n\r\n");
    EXPECT_EQ(reader.Body(), "neu");
}

TEST(ResponseReader, BodyEmptiedOnlyWhenANewBodyBegins) {
    ResponseReader reader;
    reader.Begin(100);
    const std::string first = "HTTP/1.0 200 OK\r\n\r\nalt";
    reader.Take(first.data(), first.size());

    reader.Begin(100);
    EXPECT_EQ(reader.Header(), "");
    EXPECT_EQ(reader.Body(), "alt");  // still the previous body during the next header
    const std::string second = "HTTP/1.0 404 Not Found\r\n";
    reader.Take(second.data(), second.size());
    EXPECT_EQ(reader.Body(), "alt");
    reader.Take("\r\n", 2);
    EXPECT_EQ(reader.Body(), "");
    EXPECT_EQ(reader.Header(), second + "\r\n");
}

TEST(ResponseReader, HeaderBoundedAt64KiB) {
    const std::size_t max = ResponseReader::kMaxHeaderBytes;
    // Header lines of exactly 64 KiB, the empty line included, are taken.
    {
        ResponseReader reader;
        reader.Begin(100);
        const std::string text = "HTTP/1.0 200 OK\r\nX: " + std::string(max - 17 - 3 - 4, 'a') + "\r\n\r\nbody";
        ASSERT_EQ(text.size(), max + 4);
        EXPECT_EQ(reader.Take(text.data(), text.size()).BodyBytes, 4u);
        EXPECT_EQ(reader.Body(), "body");
    }
    // One byte more fails, also when it comes as a line without a line break.
    for (std::size_t piece : {std::size_t{1}, std::size_t{1000}, max + 1}) {
        ResponseReader reader;
        reader.Begin(100);
        const std::string junk(max + 1, 'x');
        for (std::size_t at = 0; at < junk.size(); at += piece)
            reader.Take(junk.data() + at, std::min(piece, junk.size() - at));
        EXPECT_EQ(reader.Current(), ResponseReader::Part::Overflow) << piece;
        EXPECT_TRUE(reader.HeaderOverflowed());
        EXPECT_LE(reader.Header().size(), max);
        EXPECT_EQ(reader.Body(), "Default.htm");               // no body began
        EXPECT_EQ(reader.Take("\r\n\r\nx", 5).BodyBytes, 0u);  // takes nothing more
    }
}

TEST(ResponseReader, BodyBoundedByItsLimitKeepingWhatFits) {
    ResponseReader reader;
    reader.Begin(10);
    const std::string header = "HTTP/1.0 200 OK\r\n\r\n";
    reader.Take(header.data(), header.size());
    EXPECT_EQ(reader.Take("0123456", 7).BodyBytes, 7u);
    EXPECT_EQ(reader.Take("789", 3).BodyBytes, 3u);  // exactly the limit is fine
    EXPECT_EQ(reader.Current(), ResponseReader::Part::Body);
    EXPECT_EQ(reader.Take("X", 1).BodyBytes, 0u);
    EXPECT_EQ(reader.Current(), ResponseReader::Part::Overflow);
    EXPECT_FALSE(reader.HeaderOverflowed());
    EXPECT_EQ(reader.Body(), "0123456789");

    ResponseReader cut;
    cut.Begin(10);
    const std::string answer = header + "0123456789ABC";
    EXPECT_EQ(cut.Take(answer.data(), answer.size()).BodyBytes, 10u);
    EXPECT_EQ(cut.Body(), "0123456789");
    EXPECT_EQ(cut.Current(), ResponseReader::Part::Overflow);
}

TEST(ResponseReader, NulAndBinaryBytesAreKeptAsTheyCame) {
    ResponseReader reader;
    reader.Begin(100);
    const std::string answer("HTTP/1.0 200 OK\0\r\n\r\n\0\xFF\r\x01", 24);
    reader.Take(answer.data(), answer.size());
    EXPECT_EQ(reader.Header(), answer.substr(0, 20));
    EXPECT_EQ(reader.Body(), answer.substr(20));
}
