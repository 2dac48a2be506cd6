#include "texts.h"

#include <array>

// Marks a text for xgettext without looking it up: the table is read by the lookup below.
#define N_(text) text

namespace kelvo {

namespace {

// For the translators (their catalogs' header says it again): "Kelvo Dashmere" is the game's
// name and stays as it is in every language. {folder}, {file}, {reason} and {log} are put in
// by the program: keep them, in the place the sentence of your language needs them. A path
// stays on a line of its own.
constexpr std::array kTexts{
    TextEntry{Text::AlreadyRunning,
              N_("Kelvo Dashmere is already running.\n\nSwitch to its window to go on playing.")},
    // {reason} is the system's own words, such as "Address already in use".
    TextEntry{Text::CouldNotStart, N_("Could not start the game: {reason}")},
    TextEntry{Text::FolderIsAFile,
              N_("Kelvo Dashmere keeps your progress in the folder\n{folder}\nbut {file} is a "
                 "file, not a folder.\n\nMove or rename that file, then start the game again.")},
    // {reason} is the system's own words ("Permission denied"), or the next text.
    TextEntry{Text::CannotMakeFolder,
              N_("Kelvo Dashmere cannot make the folder\n{folder}\nwhere it keeps your progress "
                 "({reason}).\n\nMake sure you may write there, then start the game again.")},
    TextEntry{Text::NotAFolder, N_("it is not a folder")},
    TextEntry{Text::MissingWebKit,
              N_("This game needs WebKitGTK 4.1, the web view of GTK, which your system does not "
                 "provide.\n\nIf you see this message, please install it with:\nsudo apt install "
                 "libwebkit2gtk-4.1-0")},
    TextEntry{Text::MissingWebView2,
              N_("This game needs the Microsoft Edge WebView2 Runtime, which is built into "
                 "Windows 10/11.\n\nIf you see this message, please install it "
                 "from:\nhttps://developer.microsoft.com/microsoft-edge/webview2/")},
    // Follows the text that says the browser view showed nothing after some seconds.
    TextEntry{Text::DiskFull,
              N_("There is no space left on the disk that holds\n{folder}\n\nFree some space "
                 "there, then start the game again.")},
    // Follows the same text, when no full disk was found; {log} is the host's log file.
    TextEntry{Text::ReasonUnknown,
              N_("The reason is not known. The messages in\n{log}\nmay tell more; starting the "
                 "game again may help.")},
};

constexpr bool inIdOrder() {
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        if (static_cast<std::size_t>(kTexts[i].id) != i + 1) return false;
    return true;
}
static_assert(inIdOrder(), "the table holds every id once, in order, from 1");

}  // namespace

std::span<const TextEntry> allTexts() {
    return kTexts;
}

const char* englishText(Text id) {
    const auto i = static_cast<std::size_t>(id);
    return i >= 1 && i <= kTexts.size() ? kTexts[i - 1].english : "";
}

std::string fill(std::string_view pattern,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t at = 0;
    while (at < pattern.size()) {
        const auto open = pattern.find('{', at);
        if (open == std::string_view::npos) break;
        const auto close = pattern.find('}', open);
        if (close == std::string_view::npos) break;
        const auto name = pattern.substr(open + 1, close - open - 1);
        out.append(pattern.substr(at, open - at));
        bool found = false;
        for (const auto& [key, value] : values)
            if (key == name) {
                out.append(value);
                found = true;
                break;
            }
        // An unknown name stays as written, so a mistake shows instead of vanishing.
        if (!found) out.append(pattern.substr(open, close - open + 1));
        at = close + 1;
    }
    out.append(pattern.substr(at));
    return out;
}

}  // namespace kelvo
