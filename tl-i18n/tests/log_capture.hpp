// Captures the log lines written while it lives, without their time stamps,
// as "WARN tl_i18n::catalog: message key=... locale=...".
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tl/base/log.hpp"

class LogCapture {
public:
    LogCapture() {
        tl::log::init({tl::log::Filter{{tl::log::Directive{"", tl::log::Level::Info}}}, false});
        testing::internal::CaptureStdout();
    }
    ~LogCapture() {
        if (!done_) testing::internal::GetCapturedStdout();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Ends the capture; call once.
    std::vector<std::string> lines() {
        done_ = true;
        std::istringstream in(testing::internal::GetCapturedStdout());
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);) {
            std::size_t start = line.find(' ');
            start = line.find_first_not_of(' ', start);
            result.push_back(start == std::string::npos ? line : line.substr(start));
        }
        return result;
    }

private:
    bool done_ = false;
};
