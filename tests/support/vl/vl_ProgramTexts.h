// The program's own string lists and texts, read from its compiled resources, so that test
// fixtures install the texts a test depends on instead of copies of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vl_TestSupport {

// The items of the program's string list `id`, up to the first one missing (none when the
// program has no such list). The views stay valid for the whole run. Reads the program's
// resources on the first call and leaves the application's resources as they were; main
// thread only, while no other thread reads texts.
std::span<const std::string_view> ProgramStringList(int16_t id);

// The program's text resource `id`, or nothing when it has none. As ProgramStringList.
std::optional<std::string_view> ProgramText(int32_t id);

} // namespace vl_TestSupport
