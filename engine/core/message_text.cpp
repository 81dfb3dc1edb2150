/*
 * Copies text byte by byte, turning control characters into visible escapes.
 */
#include "engine/core/message_text.h"

#include <cstdio>

namespace eng {

std::string escapedForMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // With a signed char, bytes from 0x80 up would be negative and pass the c < 0x20 test, so
    // UTF-8 letters would be escaped.
    for (unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            // Two hex digits are always written, so byte 0x01 becomes \x01.
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string quotedForMessage(std::string_view text) {
    return "'" + escapedForMessage(text) + "'";
}

} // namespace eng
