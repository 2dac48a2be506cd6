#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "export_file.h"

namespace kelvo {

// Whether the page may name a picture `name`: a plain file name ending in ".png", of ASCII
// letters, digits, '-', '_' and '.', not starting with a dot or a dash, at most 120 bytes. The
// page names it by track and moment; nothing else reaches the file system.
bool isPictureName(std::string_view name);

// The bytes of a base64 text (the standard alphabet, '=' padding, nothing else: no spaces, no
// line breaks); empty optional when it is not exactly that.
std::optional<std::string> decodeBase64(std::string_view text);

// The largest picture taken: a 1280 x 720 stage is well under 4 MiB even uncompressed.
inline constexpr std::uintmax_t kMaxPictureBytes = 16 * 1024 * 1024;

using PictureResult = NewFileResult;

// Writes the PNG the page sends as base64 to a new file in `folder` (made when missing):
// `name`, or "<stem>-2.png", "-3", ... when that is taken, so no picture replaces another.
// Only PNG bytes are written: anything else is refused.
PictureResult writePicture(const std::filesystem::path& folder, std::string_view name,
                           std::string_view base64);

}  // namespace kelvo
