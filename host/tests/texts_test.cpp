#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "texts.h"

namespace kelvo {
namespace {

// The {name}s of a text, as many times as each comes (Linux compares translations by them).
[[maybe_unused]] std::multiset<std::string> placeholders(const std::string& text) {
    static const std::regex name("\\{[a-z]+\\}");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name);
         it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

TEST(Texts, FillPutsEachValueInItsPlace) {
    struct Case {
        const char* what;
        const char* pattern;
        std::string expected;
    };
    const Case cases[] = {
        {"two values, in the pattern's order", "in {folder}\nbut {file} is",
         "in /home/p/KelvoDashmere\nbut /home/p is"},
        {"the same value twice", "{file} and {file}", "/home/p and /home/p"},
        {"words around a value stay", "({reason}).", "(Permission denied)."},
        {"an unknown name is kept, to be seen", "{nope} here", "{nope} here"},
        {"a brace left open is kept", "a { b", "a { b"},
        {"no placeholder at all", "Kelvo Dashmere", "Kelvo Dashmere"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill(c.pattern, {{"folder", "/home/p/KelvoDashmere"},
                                   {"file", "/home/p"},
                                   {"reason", "Permission denied"}}),
                  c.expected)
            << c.what;
}

TEST(Texts, AValueIsNeverReadAsAPlaceholder) {
    // A folder may be called "{file}": it is a name, not something to fill in again.
    EXPECT_EQ(fill("in {folder}\nbut {file} is", {{"folder", "/tmp/{file}"}, {"file", "/tmp"}}),
              "in /tmp/{file}\nbut /tmp is");
}

TEST(Texts, EveryIdHasItsEnglishText) {
    std::set<std::string> seen;
    for (const auto& entry : allTexts()) {
        const std::string english = entry.english;
        EXPECT_FALSE(english.empty()) << static_cast<unsigned>(entry.id);
        EXPECT_TRUE(seen.insert(english).second) << "two ids share " << english;
        EXPECT_EQ(englishText(entry.id), english);
    }
    EXPECT_STREQ(englishText(static_cast<Text>(0)), "");
    EXPECT_STREQ(englishText(static_cast<Text>(allTexts().size() + 1)), "");
}

#if defined(_WIN32)

TEST(Texts, AProgramWithoutStringTablesShowsTheEnglishTexts) {
    // This test program carries none of KelvoDashmere.exe's resources.
    initTexts();
    for (const auto& entry : allTexts()) EXPECT_EQ(text(entry.id), entry.english);
}

#else

// Switches the language as a player's system would, through LANGUAGE over a UTF-8 locale
// (C.UTF-8 is built into glibc; LANGUAGE is honoured only when the locale is not "C"), and puts
// the previous one back.
class InLanguage {
  public:
    explicit InLanguage(const std::string& language) {
        if (const char* old = std::getenv("LANGUAGE")) old_ = old;
        setenv("LANGUAGE", language.c_str(), 1);
        // Setting the locale again is what makes gettext read LANGUAGE anew.
        ok_ = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    }
    ~InLanguage() {
        if (old_.empty())
            unsetenv("LANGUAGE");
        else
            setenv("LANGUAGE", old_.c_str(), 1);
        std::setlocale(LC_ALL, "C");
    }
    bool ok() const { return ok_; }

  private:
    std::string old_;
    bool ok_ = false;
};

std::vector<std::string> languages() {
    std::vector<std::string> out;
    std::stringstream list(KELVO_LINGUAS);
    for (std::string lang; std::getline(list, lang, ',');) out.push_back(lang);
    return out;
}

// The catalogs as the program reads them: built beside this test program, found by initTexts.
TEST(Texts, EveryLanguageTranslatesEveryTextKeepingItsPlaceholders) {
    initTexts();
    ASSERT_GE(languages().size(), 7u);
    for (const auto& lang : languages()) {
        InLanguage in(lang);
        ASSERT_TRUE(in.ok()) << "no C.UTF-8 locale";
        for (const auto& entry : allTexts()) {
            const std::string english = entry.english;
            const std::string translated = text(entry.id);
            EXPECT_NE(translated, english) << lang << " lacks: " << english;
            EXPECT_EQ(placeholders(translated), placeholders(english))
                << lang << ": " << translated;
            // Each path still sits on a line of its own, as the English puts it.
            for (const char* path : {"{folder}", "{log}"}) {
                if (english.find(std::string("\n") + path + "\n") == std::string::npos) continue;
                const std::regex ownLine(std::string("\n(?:\u200f\u200e)?\\") + path +
                                         "(?:\u200e)?\n");
                EXPECT_TRUE(std::regex_search(translated, ownLine)) << lang << ": " << translated;
            }
        }
    }
}

TEST(Texts, WithoutACatalogOfThePlayersLanguageTheTextsAreEnglish) {
    initTexts();
    for (const char* lang : {"C", "en", "en_GB", "xx"}) {
        InLanguage in(lang);
        for (const auto& entry : allTexts()) EXPECT_EQ(text(entry.id), entry.english) << lang;
    }
}

TEST(Texts, HebrewKeepsEveryPathAndCommandLeftToRight) {
    // In a right-to-left paragraph the slashes at a path's ends would wander to its other side:
    // a left-to-right mark on each side holds the path together as written. A path on a line
    // of its own starts with a right-to-left mark, so that the line lines up with the Hebrew
    // ones around it instead of standing at the left.
    initTexts();
    InLanguage in("he");
    for (const auto& entry : allTexts()) {
        const std::string translated = text(entry.id);
        for (const char* path : {"{folder}", "{file}", "{log}"}) {
            if (translated.find(path) == std::string::npos) continue;
            EXPECT_NE(translated.find(std::string("\u200e") + path + "\u200e"), std::string::npos)
                << translated;
        }
    }
    for (const Text id : {Text::FolderIsAFile, Text::CannotMakeFolder, Text::DiskFull})
        EXPECT_NE(text(id).find("\n\u200f\u200e{folder}\u200e\n"), std::string::npos) << text(id);
    EXPECT_NE(text(Text::MissingWebView2).find("\n\u200f\u200ehttps://"), std::string::npos);
}

TEST(Texts, PluralsFollowEachLanguagesRules) {
    initTexts();
    struct Case {
        const char* lang;
        unsigned long n;
        const char* word;
    };
    const Case cases[] = {
        {"en", 1, "after 1 second it"}, {"en", 10, "after 10 seconds it"},
        {"de", 1, "Nach 1 Sekunde "},   {"de", 10, "Nach 10 Sekunden"},
        {"fr", 1, "1 seconde,"},        {"fr", 10, "10 secondes"},
        {"pl", 1, "po 1 sekundzie"},    {"pl", 3, "po 3 sekundach"},
        {"pl", 22, "po 22 sekundach"},  {"he", 1, "1 שנייה"},
        {"he", 10, "10 שניות"},
    };
    for (const auto& c : cases) {
        InLanguage in(c.lang);
        const std::string got = viewShowedNothingText(c.n);
        EXPECT_NE(got.find(c.word), std::string::npos) << c.lang << " " << c.n << ": " << got;
    }
}

#endif

}  // namespace
}  // namespace kelvo
