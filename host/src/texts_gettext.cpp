// The host's texts on Linux: GNU gettext (in glibc), with the language chosen by the system's
// locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), as every program of the desktop does.
#include "texts.h"

#include <libintl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace kelvo {

namespace {

// The catalogs beside the program: the build tree keeps them in `locale/` next to the binary
// (so the tests read the catalogs just built), an installed program in `../share/locale`
// (/usr/share/locale for /usr/bin, ~/.local/share/locale for ~/.local/bin).
std::filesystem::path catalogFolder() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "/usr/share/locale";
    const auto dir = self.parent_path();
    if (std::filesystem::is_directory(dir / "locale", ec)) return dir / "locale";
    return dir.parent_path() / "share" / "locale";
}

}  // namespace

void initTexts() {
    bindtextdomain(kTextDomain, catalogFolder().c_str());
    // The boxes take UTF-8 whatever the locale's own character set.
    bind_textdomain_codeset(kTextDomain, "UTF-8");
}

std::string text(Text id) {
    return dgettext(kTextDomain, englishText(id));
}

std::string viewShowedNothingText(unsigned long seconds) {
    const char* pattern =
        // {seconds} is how long the window waited for the page.
        dngettext(kTextDomain,
                  "Kelvo Dashmere could not start its browser view (WebKitGTK): after {seconds} "
                  "second it still showed nothing.\n\n",
                  "Kelvo Dashmere could not start its browser view (WebKitGTK): after {seconds} "
                  "seconds it still showed nothing.\n\n",
                  seconds);
    return fill(pattern, {{"seconds", std::to_string(seconds)}});
}

}  // namespace kelvo
