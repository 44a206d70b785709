// The work of one job and the text a tab shares with its jobs.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tl/app/app/jobs.hpp"
#include "tl/app/state/tab_text.hpp"

namespace tl::app {

using core::IndentStyle;

namespace {

TEST(TabText, JobsShareTheBufferAndAnEditCopiesOnlyWhileItIsShared) {
    TabText text(std::string(1000, 'x'));
    const std::string* buffer = &text.str();
    SharedText held = text.share();
    EXPECT_EQ(held.get(), buffer);  // no copy for the job

    text.edit()[0] = 'y';  // the job still reads: the tab gets its own copy
    EXPECT_NE(&text.str(), buffer);
    EXPECT_EQ((*held)[0], 'x');
    EXPECT_EQ(text.str()[0], 'y');

    held.reset();
    const std::string* own = &text.str();
    text.edit()[1] = 'z';  // nobody else holds it: edited in place
    EXPECT_EQ(&text.str(), own);
}

// The clipboard carries plain UTF-8 without NUL only; a result says so from
// the moment it is made.
TEST(ResultText, IsCheckedForTheClipboardWhereItIsMade) {
    const struct {
        std::string text;
        bool safe;
    } cases[] = {
        {"", true},
        {"{\n  \"a\": \"é 世界 😀\"\n}", true},
        {std::string("a\0b", 3), false},
        {"caf\xe9", false},
        {"\xe4\xb8", false},      // cut inside a character
        {"\xed\xa0\x80", false},  // a surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ResultText result = ResultText::made(c.text);
        EXPECT_EQ(result.clipboard_safe(), c.safe);
        EXPECT_EQ(result.str(), c.text);
    }
    // A converter that writes a NUL as it is: the job's result is marked.
    auto input = std::make_shared<const std::string>(R"([{"a":"x\u0000y"}])");
    JobResult result = run_job(job::Convert{JobTicket{input, CancelFlag(), 1, 1}, "csv", {}});
    ASSERT_TRUE(std::holds_alternative<job::Converted>(result));
    const ResultText& output = std::get<job::Converted>(result).output;
    EXPECT_EQ(output.clipboard_safe(), output.str().find('\0') == std::string::npos) << output.str();
}

TEST(RunJob, ResultsLetGoOfTheInput) {
    auto input = std::make_shared<const std::string>("[1, 2]");
    JobResult result = run_job(job::Format{JobTicket{input, CancelFlag(), 3, 9}, false, IndentStyle::TwoSpaces});
    EXPECT_EQ(result_ticket(result).text, nullptr);
    EXPECT_EQ(result_ticket(result).tab_id, 3u);
    EXPECT_EQ(result_ticket(result).generation, 9u);
    EXPECT_EQ(input.use_count(), 1);
}

// Address space in use by this process, in bytes.
std::size_t address_space_in_use() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// In a child with little address space left, each kind of job runs out of
// memory; it must answer with its own failure instead of ending the process.
TEST(RunJob, RunningOutOfMemoryIsTheJobsFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the cap leaves";
#endif
    std::string wide = "[";
    for (int i = 0; i < 2'000'000; ++i) wide += "0,";
    wide += "0]";
    auto text = std::make_shared<const std::string>(std::move(wide));

    const JobRequest requests[] = {
        job::Validate{JobTicket{text, CancelFlag(), 1, 1}, false, false},
        job::Format{JobTicket{text, CancelFlag(), 1, 1}, true, IndentStyle::FourSpaces},
        job::Convert{JobTicket{text, CancelFlag(), 1, 1}, "yaml", {}},
    };
    const std::string expected[] = {"序列化失败：内存不足", "序列化失败：内存不足", "内存不足"};
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlim_t limit = address_space_in_use() + (24u << 20);
            rlimit cap{limit, limit};
            setrlimit(RLIMIT_AS, &cap);
            JobResult result = run_job(requests[i]);
            const auto* failed = std::get_if<job::Failed>(&result);
            _exit(failed && format_job_error(failed->error).find(expected[i]) != std::string::npos ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "request " << i << " status " << status;
    }
}

}  // namespace
}  // namespace tl::app
