// Build-time tool: the Windows program's string tables, one per language, from the same
// gettext catalogs the Linux program reads, so that both show the same words under the same
// ids (texts.h). Reads each compiled catalog (.mo, as msgfmt made it, checked) and writes a
// resource script for windres:
//   make-string-tables OUT.rc LANG=CATALOG.mo...
// English, the texts' own language, comes from the table itself. A text a catalog lacks is
// left out of that language's table, and the program shows the English one there.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "texts.h"

namespace {

// A GNU .mo file's messages: the original strings and their translations, from the two
// tables of (length, offset) pairs the header points at.
std::optional<std::map<std::string, std::string>> readCatalog(const std::string& path,
                                                              std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 28) {
        error = path + ": not a .mo file";
        return std::nullopt;
    }
    auto word = [&](std::size_t at, bool swap) -> std::optional<std::uint32_t> {
        if (at + 4 > data.size()) return std::nullopt;
        const auto* b = reinterpret_cast<const unsigned char*>(data.data() + at);
        return swap ? (std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                       std::uint32_t{b[2]} << 8 | b[3])
                    : (std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 |
                       std::uint32_t{b[1]} << 8 | b[0]);
    };
    const auto magic = word(0, false);
    const bool swap = magic == 0xde120495u;
    if (!swap && magic != 0x950412deu) {
        error = path + ": not a .mo file";
        return std::nullopt;
    }
    const auto count = word(8, swap), originals = word(12, swap), translations = word(16, swap);
    std::map<std::string, std::string> out;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto oLen = word(*originals + 8 * i, swap), oAt = word(*originals + 8 * i + 4, swap);
        const auto tLen = word(*translations + 8 * i, swap);
        const auto tAt = word(*translations + 8 * i + 4, swap);
        if (!oLen || !oAt || !tLen || !tAt || std::size_t{*oAt} + *oLen > data.size() ||
            std::size_t{*tAt} + *tLen > data.size()) {
            error = path + ": a message lies outside the file";
            return std::nullopt;
        }
        out.emplace(data.substr(*oAt, *oLen), data.substr(*tAt, *tLen));
    }
    return out;
}

// The LANGUAGE statement of each catalog's language; a language added to the catalogs must be
// added here too, so that it does not silently go missing from the Windows program.
// (Numbers, as winnt.h gives them: windres's view of that header lacks some of the names.)
const std::map<std::string, std::string> kLanguages = {
    {"de", "0x07, 0x01  // LANG_GERMAN, SUBLANG_GERMAN"},
    {"es", "0x0a, 0x03  // LANG_SPANISH, SUBLANG_SPANISH_MODERN"},
    {"fr", "0x0c, 0x01  // LANG_FRENCH, SUBLANG_FRENCH"},
    {"he", "0x0d, 0x01  // LANG_HEBREW, SUBLANG_HEBREW_ISRAEL"},
    {"it", "0x10, 0x01  // LANG_ITALIAN, SUBLANG_ITALIAN"},
    {"pl", "0x15, 0x01  // LANG_POLISH, SUBLANG_POLISH_POLAND"},
    {"pt_BR", "0x16, 0x01  // LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN"},
};

// A resource script string: UTF-8 as it is (the script is read as code page 65001), quotes
// doubled, backslashes and line breaks escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += "\"\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

void writeTable(std::ostream& out, const std::string& language,
                const std::map<std::string, std::string>* catalog) {
    out << "LANGUAGE " << language << "\nSTRINGTABLE\nBEGIN\n";
    for (const auto& entry : kelvo::allTexts()) {
        std::string text = entry.english;
        if (catalog) {
            const auto found = catalog->find(entry.english);
            if (found == catalog->end() || found->second.empty()) continue;
            text = found->second;
        }
        out << "  " << static_cast<unsigned>(entry.id) << ", " << quoted(text) << "\n";
    }
    out << "END\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-string-tables OUT.rc LANG=CATALOG.mo...\n");
        return 2;
    }
    std::ostringstream out;
    out << "// Made by make-string-tables from the catalogs in host/po: do not edit.\n"
           "#pragma code_page(65001)\n\n";
    writeTable(out, "0x09, 0x01  // LANG_ENGLISH, SUBLANG_ENGLISH_US", nullptr);
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        const auto language = kLanguages.find(arg.substr(0, eq));
        if (eq == std::string::npos || language == kLanguages.end()) {
            std::fprintf(stderr, "make-string-tables: no Windows language for %s\n", arg.c_str());
            return 1;
        }
        std::string error;
        const auto catalog = readCatalog(arg.substr(eq + 1), error);
        if (!catalog) {
            std::fprintf(stderr, "make-string-tables: %s\n", error.c_str());
            return 1;
        }
        writeTable(out, language->second, &*catalog);
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    return file.good() ? 0 : 1;
}
