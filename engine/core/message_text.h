// Outside text inside our messages: quoted, with control characters escaped, so a file name
// or script line can never break a message line or drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace eng {

/// TEXT between single quotes with control characters and DEL as \n, \t, \r or \xHH.
std::string quotedForMessage(std::string_view text);
/// TEXT with control characters and DEL escaped as above, without quotes.
std::string escapedForMessage(std::string_view text);

} // namespace eng
