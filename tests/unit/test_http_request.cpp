/*
 * Pins down the bytes of a request and the splitting of a URL into the host and path that such a
 * request is built from. ParseHttpUrl either returns both parts or throws HttpError, so a caller
 * gets no half-parsed URL.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/http/HttpError.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpUrl.h"

TEST(HttpRequest, ExactBytesAndNothingElse) {
    // The closing empty line matters: it ends the header, and without it a server would go on
    // waiting for more lines.
    EXPECT_EQ(HttpRequestText("news.example.org", "/apis/softnews.php?SoftCode=0001.1"),
              "GET /apis/softnews.php?SoftCode=0001.1 HTTP/1.0\r\n"
              "Host: news.example.org\r\n"
              "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n"
              "Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript\r\n"
              "Content-type: application/x-www-form-urlencoded\r\n"
              "\r\n");
}

TEST(HttpUrl, SplitsHostAndPathWithQuery) {
    struct Case {
        const char* url;
        const char* host;
        const char* path;
    };
    // The path never comes out empty: a missing one becomes "/", also in front of a query, so
    // "?x=1" turns into "/?x=1". The scheme matches in either case, while the host keeps its
    // spelling.
    const Case cases[] = {
        {"http://news.example.org/apis/softnews.php?SoftCode=0001.1", "news.example.org",
         "/apis/softnews.php?SoftCode=0001.1"},
        {"HTTP://Host.Example/", "Host.Example", "/"},
        {"http://127.0.0.1", "127.0.0.1", "/"},
        {"http://h.example:80/a", "h.example", "/a"},  // port 80 written out
        {"http://h.example?x=1", "h.example", "/?x=1"},
        {"http://h.example/a#part", "h.example", "/a"},  // the fragment is not sent
    };
    for (const auto& c : cases) {
        const HttpUrl url = ParseHttpUrl(c.url);
        EXPECT_EQ(url.Host, c.host) << c.url;
        EXPECT_EQ(url.PathAndQuery, c.path) << c.url;
    }
}

TEST(HttpUrl, RejectsWhatTheClientDoesNotServe) {
    // A colon after the host demands a port: "h.example:/" is refused although "h.example" alone
    // is accepted.
    const char* const rejected[] = {
        "https://h.example/",  // only http
        "ftp://h.example/",
        "h.example/a",             // no scheme
        "http://",                 // no host
        "http://h.example:8080/",  // only port 80
        "http://h.example:/",
        "http://user@h.example/",      // no user names
        "http://h.example/a b",        // a blank would split the request line
        "http://h.example/a\r\nX: 1",  // nor may a line break add a header line
        "http://h\r\nX: 1/",
    };
    for (const char* url : rejected) EXPECT_THROW(ParseHttpUrl(url), HttpError) << url;
}
