#pragma once

// The host's own words for the player: its message boxes. Each text is written once, in
// English, in the table of texts.cpp; the player reads it in the system's language where the
// game has one. On Linux the translations are GNU gettext catalogs (host/po/*.po, made into
// .mo files by the build); on Windows the build turns the same catalogs into string tables
// of the program's resources, one per language, under these same numbers: the numbers are
// the string table ids, so they never change once given.
//
// The window title and every box's caption stay "Kelvo Dashmere" in every language: it is
// the game's name, not a word to translate.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kelvo {

// The gettext domain, and the catalogs' file name (kelvo-dashmere.mo).
inline constexpr const char* kTextDomain = "kelvo-dashmere";

enum class Text : unsigned {
    AlreadyRunning = 1,
    CouldNotStart = 2,
    FolderIsAFile = 3,
    CannotMakeFolder = 4,
    NotAFolder = 5,
    MissingWebKit = 6,
    MissingWebView2 = 7,
    DiskFull = 8,
    ReasonUnknown = 9,
};

struct TextEntry {
    Text id;
    const char* english;  // the gettext msgid, and the text wherever no translation is found
};

// Every text, in id order.
std::span<const TextEntry> allTexts();

// The English text of `id`.
const char* englishText(Text id);

// Makes the translations reachable: on Linux binds the domain to the catalogs beside the
// program (the build tree's `locale/` folder, or `../share/locale` of an installed one); on
// Windows, nothing to do. Call once, before the first text is asked for.
void initTexts();

// The text of `id` in the player's language, UTF-8.
std::string text(Text id);

#if !defined(_WIN32)
// The first paragraph of the box for a game window that stays empty, `seconds` after it was
// asked for the page (the next paragraph says why, as far as it is known: DiskFull or
// ReasonUnknown). Linux only, where the view can fail so; it counts, so it has plural forms.
std::string viewShowedNothingText(unsigned long seconds);
#endif

// `pattern` with each "{name}" replaced by its value, in one pass: a value that holds
// "{name}" itself (a folder called so) is left as it is. Placeholders keep a translation free
// to put a path or a reason wherever its language wants it.
std::string fill(std::string_view pattern,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values);

}  // namespace kelvo
