// The host's texts on Windows: the program's string tables, one per language (made at build
// time from the gettext catalogs by tools/make_string_tables.cpp), in the player's Windows
// display language. A language the game has no table for, or a program without the tables
// (the unit tests), gets the English texts of the table in texts.cpp.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/texts_win32.h"
#include "texts.h"

namespace kelvo {

namespace {

BOOL CALLBACK addLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR list) {
    reinterpret_cast<std::vector<LANGID>*>(list)->push_back(language);
    return TRUE;
}

// The table's language for the player: the thread's display language (the user's, unless
// the program changed it) itself when the game has it,
// else one of the same language (Brazilian Portuguese for Portuguese), else English. Each
// table holds every text (ids 1 to 15 share the first block), so block 1 tells which exist.
LANGID tableLanguage() {
    static const LANGID chosen = [] {
        std::vector<LANGID> tables;
        EnumResourceLanguagesW(nullptr, RT_STRING, MAKEINTRESOURCEW(1), &addLanguage,
                               reinterpret_cast<LONG_PTR>(&tables));
        const LANGID wanted = GetThreadUILanguage();
        for (const LANGID l : tables)
            if (l == wanted) return l;
        for (const LANGID l : tables)
            if (PRIMARYLANGID(l) == PRIMARYLANGID(wanted)) return l;
        return static_cast<LANGID>(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    }();
    return chosen;
}

// One string of a table: a block holds 16 strings in a row, each its length in UTF-16 units
// followed by that many units.
std::optional<std::wstring> tableString(unsigned id, LANGID language) {
    HRSRC block = FindResourceExW(nullptr, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!block) return std::nullopt;
    HGLOBAL loaded = LoadResource(nullptr, block);
    const auto* p = loaded ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
    if (!p) return std::nullopt;
    const DWORD units = SizeofResource(nullptr, block) / sizeof(WCHAR);
    DWORD at = 0;
    for (unsigned i = 0; i < id % 16; ++i) {
        if (at >= units) return std::nullopt;
        at += 1 + p[at];
    }
    if (at >= units || p[at] == 0 || at + 1 + p[at] > units) return std::nullopt;
    return std::wstring(p + at + 1, p[at]);
}

std::string toUtf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

}  // namespace

void initTexts() {}

std::string text(Text id) {
    if (auto found = tableString(static_cast<unsigned>(id), tableLanguage())) return toUtf8(*found);
    return englishText(id);
}

bool textsRightToLeft() {
    return PRIMARYLANGID(tableLanguage()) == LANG_HEBREW;
}

}  // namespace kelvo
