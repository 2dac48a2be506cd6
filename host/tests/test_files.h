#pragma once

// Helpers for tests that work on real files: a fresh folder per test, whole-file reads and
// writes, and a guard for calls that might block on a FIFO.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace kelvo::testing_files {

namespace fs = std::filesystem;

// A folder of its own for the running test, removed afterwards.
class FileTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("kelvo-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Every name in the test's folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
};

// Runs `f` and fails the test when it does not return within a few seconds because it blocked
// on the FIFO at `fifo`; the FIFO is then opened from this side so the call can return.
template <class F>
auto withoutBlockingOn(const fs::path& fifo, F f) {
    ::signal(SIGPIPE, SIG_IGN);  // a writer released below may find no reader left
    auto call = std::async(std::launch::async, std::move(f));
    if (call.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked on the FIFO " << fifo;
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (fd >= 0) ::close(fd);
    }
    return call.get();
}

}  // namespace kelvo::testing_files
