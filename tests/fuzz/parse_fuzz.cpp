// Fuzz target for the article parser, the text helpers and the parameter
// table (the checks are in parse_input.cpp). Every check that fails traps,
// so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/parse_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantrel::fuzz::ParseInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
