#pragma once
// A scratch source tree for the scans' own tests: a folder of its own for
// each test, named by the prefix, the run's seed and the test, removed after
// it; files are written into it by their path from its root.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace layering {

class ScratchTree : public ::testing::Test {
protected:
    explicit ScratchTree(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() /
               (prefix_ + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::filesystem::path root;

private:
    std::string prefix_;
};

} // namespace layering
