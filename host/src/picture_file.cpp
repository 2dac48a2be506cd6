/*
 * Turns base64 text into a .png file in a given folder. The name, the size, the encoding and the
 * PNG signature are checked in that order, and the first failure returns its own message. The
 * folder is created only after these pass, so refused input leaves nothing on disk.
 */
#include "picture_file.h"

#include <array>

#include "os/os.h"

namespace kelvo {

bool isPictureName(std::string_view name) { return isPlainFileName(name, ".png", 120); }

// Empty text decodes to an empty string, not a failure; writePicture then refuses it for lacking
// the signature.
std::optional<std::string> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // One entry per byte value, with -1 for non-digits, so line breaks and spaces are refused too.
    static constexpr auto kValues = [] {
        std::array<int, 256> v{};
        v.fill(-1);
        constexpr std::string_view kAlphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (std::size_t i = 0; i < kAlphabet.size(); ++i)
            v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
        return v;
    }();
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // With pad 2, only positions 2 and 3 count as zero, so "A===" fails at its first '='.
            const bool padded = last && k >= 4 - pad;
            const int v = padded ? 0 : kValues[static_cast<unsigned char>(text[i + k])];
            if (v < 0) return std::nullopt;  // '=' anywhere but the end is not a base64 digit
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        // The bits the padding leaves over must be zero, so each text has one meaning.
        if (last && pad == 1 && (group & 0xff) != 0) return std::nullopt;
        // "QQ==" gives 0x410000 and decodes to "A"; "QR==" gives 0x411000 and is refused.
        if (last && pad == 2 && (group & 0xffff) != 0) return std::nullopt;
        out.push_back(static_cast<char>((group >> 16) & 0xff));
        if (!(last && pad == 2)) out.push_back(static_cast<char>((group >> 8) & 0xff));
        if (!(last && pad >= 1)) out.push_back(static_cast<char>(group & 0xff));
    }
    return out;
}

PictureResult writePicture(const std::filesystem::path& folder, std::string_view name,
                           std::string_view base64) {
    if (!isPictureName(name)) return {{}, "not a plain .png file name"};
    // Bounds the decoded size from the text length, before decodeBase64 reserves memory for it.
    if (base64.size() / 4 * 3 > kMaxPictureBytes) return {{}, "the picture is larger than 16 MiB"};
    auto bytes = decodeBase64(base64);
    if (!bytes) return {{}, "the picture is not base64 text"};
    constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
    if (!std::string_view(*bytes).starts_with(kPngSignature)) return {{}, "the picture is not a PNG"};
    if (!os::createFolders(folder))
        return {{}, "the folder " + os::pathToUtf8(folder) + " could not be made"};
    return writeNewFile(folder, name, ".png", *bytes, "too many pictures of that name");
}

}  // namespace kelvo
