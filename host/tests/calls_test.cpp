#include <gtest/gtest.h>

#include "calls.h"
#include "host_functions.h"

namespace kelvo {
namespace {

TEST(DecodeCall, AcceptsEveryFunctionWithItsArguments) {
    struct Case {
        const char* message;
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {R"({"id":1,"name":"goSave","args":["{\"coins\":3}"]})", "goSave", {"{\"coins\":3}"}},
        {R"({"id":2,"name":"goSave","args":[""]})", "goSave", {""}},
        {R"({"id":3,"name":"goLoad","args":[]})", "goLoad", {}},
        {R"({"id":4,"name":"goFullscreen","args":[]})", "goFullscreen", {}},
        {R"({"args":[],"name":"goQuit","id":18446744073709551615})", "goQuit", {}},
        {R"({"id":5,"name":"goExport","args":["progress.json","{\"coins\":3}"]})",
         "goExport",
         {"progress.json", "{\"coins\":3}"}},
    };
    const auto functions = HostFunctions::signatures();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto d = decodeCall(c.message, functions);
        ASSERT_TRUE(std::holds_alternative<Call>(d));
        const auto& call = std::get<Call>(d);
        ASSERT_LT(call.fn, functions.size());
        EXPECT_EQ(functions[call.fn].name, c.name);
        EXPECT_EQ(call.args, c.args);
    }
    EXPECT_EQ(std::get<Call>(decodeCall(cases[4].message, functions)).id, 18446744073709551615ull);
}

TEST(DecodeCall, RefusesWrongArgumentsWithAnErrorForThatCall) {
    struct Case {
        const char* message;
        const char* error;
    };
    const Case cases[] = {
        {R"({"id":7,"name":"goSave","args":[]})", "goSave: expected 1 argument, got 0"},
        {R"({"id":7,"name":"goSave","args":["a","b"]})", "goSave: expected 1 argument, got 2"},
        {R"({"id":7,"name":"goSave","args":[42]})", "goSave: argument 1 must be a string"},
        {R"({"id":7,"name":"goSave","args":[null]})", "goSave: argument 1 must be a string"},
        {R"({"id":7,"name":"goSave","args":[{"coins":1}]})", "goSave: argument 1 must be a string"},
        {R"({"id":7,"name":"goLoad","args":[1]})", "goLoad: expected 0 arguments, got 1"},
        {R"({"id":7,"name":"goExport","args":["a.json"]})",
         "goExport: expected 2 arguments, got 1"},
        {R"({"id":7,"name":"goExport","args":["a.json",{}]})",
         "goExport: argument 2 must be a string"},
        {R"({"id":7,"name":"goExport","args":[1,"{}"]})", "goExport: argument 1 must be a string"},
        {R"({"id":7,"name":"goQuit","args":[true,false]})", "goQuit: expected 0 arguments, got 2"},
        {R"({"id":7,"name":"goFullscreen"})", "goFullscreen: missing arguments"},
        {R"({"id":7,"name":"goFullscreen","args":"x"})", "goFullscreen: missing arguments"},
        {R"({"id":7,"name":"goDelete","args":[]})", "unknown host function goDelete"},
        {R"({"id":7,"args":[]})", "missing function name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto d = decodeCall(c.message, HostFunctions::signatures());
        ASSERT_TRUE(std::holds_alternative<CallError>(d));
        EXPECT_EQ(std::get<CallError>(d).id, 7u);
        EXPECT_EQ(std::get<CallError>(d).message, c.error);
    }
}

TEST(DecodeCall, MessagesWithoutAUsableIdCannotBeAnswered) {
    for (const char* m :
         {"", "not json", "[1,2]", "\"goQuit\"", R"({"name":"goQuit","args":[]})",
          R"({"id":0,"name":"goQuit","args":[]})", R"({"id":-3,"name":"goQuit","args":[]})",
          R"({"id":1.5,"name":"goQuit","args":[]})", R"({"id":"1","name":"goQuit","args":[]})"}) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(
            std::holds_alternative<Unanswerable>(decodeCall(m, HostFunctions::signatures())));
    }
}

TEST(SettleScripts, CarryValuesAsAsciiJson) {
    EXPECT_EQ(resolveScript(5, nullptr),
              "window.__kelvoHost&&window.__kelvoHost.settle(5,true,null);");
    // Quotes, a line separator and a closing tag cannot break out of the script.
    EXPECT_EQ(resolveScript(6, "a\"b\xe2\x80\xa8</script>"),
              "window.__kelvoHost&&window.__kelvoHost.settle(6,true,\"a\\\"b\\u2028</script>\");");
    EXPECT_EQ(
        rejectScript(9, "cannot write: No space left"),
        "window.__kelvoHost&&window.__kelvoHost.settle(9,false,\"cannot write: No space left\");");
    // Bytes that are not UTF-8 are replaced rather than aborting the answer.
    EXPECT_NO_THROW(resolveScript(1, std::string("\xff\xfe")));
}

}  // namespace
}  // namespace kelvo
