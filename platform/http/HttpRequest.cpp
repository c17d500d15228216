/*
 * Builds the whole request as one string; host and path go in exactly as given, and the empty line
 * ends it without a body.
 */
#include "platform/http/HttpRequest.h"

std::string HttpRequestText(const std::string& host, const std::string& pathAndQuery) {
    return "GET " + pathAndQuery + " HTTP/1.0\r\n" + "Host: " + host +
           "\r\n"
           "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n"
           "Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript\r\n"
           "Content-type: application/x-www-form-urlencoded\r\n"
           "\r\n";
}
