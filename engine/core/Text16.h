#pragma once
// UTF-16 lengths of UTF-8 text, as services that count in UTF-16 units measure it: each code
// point counts one unit, two above U+FFFF. An invalid byte (stray continuation, bad lead,
// truncated or overlong sequence, surrogate, above U+10FFFF) counts as one U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

std::size_t TextLength16(std::string_view text);
// The longest prefix of `text` whose UTF-16 length is at most max16, cut only between code points
// (an invalid byte is a code point of its own and is kept as it is).
std::string Truncate16(std::string_view text, std::size_t max16);

}  // namespace Engine
