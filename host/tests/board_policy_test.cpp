#include "board_policy.h"

#include <gtest/gtest.h>

#include "http_routes.h"

namespace kelvo {
namespace {

std::string saveWith(const std::string& address) {
    return R"({"coins":0,"board":{"address":)" + address + R"(,"name":"Otto"}})";
}

TEST(BoardPolicy, TakesOnlyAPlainHttpOrHttpsOriginFromTheSave) {
    struct Case {
        std::string save;
        std::optional<std::string> origin;
    } cases[] = {
        {saveWith(R"("http://127.0.0.1:8787/")"), "http://127.0.0.1:8787"},
        {saveWith(R"("https://board.example/kd/")"), "https://board.example"},
        {saveWith(R"("http://board.example")"), "http://board.example"},
        {R"({"coins":0})", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
        {R"({"board":"http://x.example/"})", std::nullopt},
        {saveWith("42"), std::nullopt},
        {saveWith(R"("ftp://x.example/")"), std::nullopt},
        {saveWith(R"x("javascript:alert(1)")x"), std::nullopt},
        // Nothing that would add a source or a directive of its own to the policy.
        {saveWith(R"("http://x.example; script-src *")"), std::nullopt},
        {saveWith(R"("http://x.example 'unsafe-eval'")"), std::nullopt},
        {saveWith(R"("http://*.example/")"), std::nullopt},
        {saveWith(R"("http://user@x.example/")"), std::nullopt},
        {saveWith(R"("http://X.example/")"), std::nullopt},
        {saveWith(R"("http://x.example:0/")"), std::nullopt},
        {saveWith(R"("http://x.example:65536/")"), std::nullopt},
        {saveWith(R"("http://x.example:/")"), std::nullopt},
        {saveWith(R"("http:///")"), std::nullopt},
        {saveWith(R"("http://.x/")"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save);
        EXPECT_EQ(boardOrigin(c.save), c.origin);
    }
}

TEST(BoardPolicy, ThePolicyGainsTheBoardAsItsOneOtherSourceOfConnections) {
    EXPECT_EQ(pagePolicy(std::nullopt), std::string(kContentSecurityPolicy));
    const std::string p = pagePolicy("http://127.0.0.1:8787");
    EXPECT_NE(p.find("connect-src 'self' http://127.0.0.1:8787;"), std::string::npos) << p;
    // Everything else as it was: the same policy with that one source added.
    std::string back = p;
    back.erase(back.find(" http://127.0.0.1:8787"), std::string(" http://127.0.0.1:8787").size());
    EXPECT_EQ(back, std::string(kContentSecurityPolicy));
}

}  // namespace
}  // namespace kelvo
