// UTF-8, the hosts' text: one decoder and one encoder for the text screen, typed text and
// scripts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decodes one UTF-8 sequence at text[i] (i < text.size()) and moves i past it; a malformed
// sequence decodes as U+FFFD, with i past its lead byte and any good continuation bytes.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// The code point when text is exactly one well-formed UTF-8 sequence; false otherwise.
bool SingleCodePoint(std::string_view text, char32_t& out);

void AppendUtf8(std::string& out, char32_t c);
