#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "os/durable_file.h"

namespace {

mode_t mode_of(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A folder the staff share (group-writable, set-group-id) and a process
// whose umask lets everything through: the worst case for a secret.
class DurableFileModes : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("ondari_durable_modes_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ASSERT_EQ(::chmod(dir_.c_str(), 02777), 0);
        old_mask_ = ::umask(0);
    }
    void TearDown() override {
        ::umask(old_mask_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    mode_t old_mask_ = 022;
};

TEST_F(DurableFileModes, PrivateFileIsTheOwnersAloneEvenOverASharedOneAndALeftTemporary) {
    const std::filesystem::path file = dir_ / "link.csv";
    ASSERT_FALSE(os::durable_file::replace(file, "shared\n"));
    EXPECT_NE(mode_of(file) & S_IWGRP, 0u) << "a shared folder's log stays writable by its group";

    // A temporary file left by a cut, readable by all, must not carry over.
    ASSERT_FALSE(os::durable_file::replace(dir_ / "link.csv.tmp", "left\n"));
    ASSERT_FALSE(os::durable_file::replace_private(file, "token\n"));
    EXPECT_EQ(mode_of(file), static_cast<mode_t>(0600));
    EXPECT_EQ(os::durable_file::read(file), std::optional<std::string>("token\n"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "link.csv.tmp"));
}

}  // namespace
