#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/store.hpp"
#include "tests/engine/storage/temp_dir.hpp"

namespace {

using engine::Store;
using Clock = std::chrono::steady_clock;

const std::vector<std::string>& BatchKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int n = 0; n < 8; ++n)
            k.push_back("level_stars_" + std::to_string(n));
        k.push_back("złoto_\"cytat\"");
        k.push_back(std::string(3000, 'L'));  // spills onto overflow pages
        return k;
    }();
    return keys;
}

/// The child's whole life: raise every key of the batch to the next value, flush, report, forever.
/// Runs in a fresh single-threaded child; leaves only through _exit (or the parent's SIGKILL).
[[noreturn]] void RunWriter(const std::string& dataDir, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    auto store = Store::Open(dataDir);
    if (!store->persistent())
        ::_exit(3);
    // Never outlive a lost parent; far beyond what a round needs even on a loaded machine.
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    for (int32_t value = store->GetInt(BatchKeys()[0]) + 1; Clock::now() < giveUp; ++value) {
        for (const std::string& key : BatchKeys())
            store->SetInt(key, value);
        store->SetFloat("music", static_cast<float>(value) * 0.5f);
        if (store->Flush()) {
            char line[32];
            const int length = std::snprintf(line, sizeof line, "flushed %d\n", value);
            if (::write(reportFd, line, static_cast<size_t>(length)) != length)
                ::_exit(4);
        }
    }
    ::_exit(0);
}

/// The highest N of the complete "flushed N" lines in `reports`, or `otherwise` when there is none.
int32_t LastReported(const std::string& reports, int32_t otherwise) {
    int32_t last = otherwise;
    size_t start = 0;
    for (size_t end; (end = reports.find('\n', start)) != std::string::npos; start = end + 1) {
        int value = 0;
        if (std::sscanf(reports.c_str() + start, "flushed %d", &value) == 1)
            last = std::max(last, value);
    }
    return last;
}

/// Reads what the writer reported into `reports`, waiting at most `timeoutMs` (-1: until there is
/// something); false once the writer has closed its end.
bool DrainReports(int fd, std::string& reports, int timeoutMs) {
    pollfd poller{fd, POLLIN, 0};
    if (::poll(&poller, 1, timeoutMs) <= 0)
        return true;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    reports.append(buffer, static_cast<size_t>(got));
    return true;
}

TEST(StoreCrash, WriterKilledAtRandomKeepsEveryReportedFlushAndASoundFile) {
    storage_test::TempDir dir;
    std::mt19937 random(0x7a770b1);
    // The kill comes after a random number of the writer's own reported flushes (none: while it opens
    // the file or writes its first batch), then a random short delay, so it lands anywhere in a flush
    // however fast or busy the machine is.
    std::uniform_int_distribution<int> killAfterFlushes(0, 12);
    std::uniform_int_distribution<int> thenAfterMicros(0, 3000);
    constexpr int kRounds = 40;
    int32_t durable = 0;  // the batch value found after the previous kill
    int roundsThatFlushed = 0;
    int roundsMeantToFlush = 0;
    int32_t flushesMeant = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int flushes = killAfterFlushes(random);
        const auto delay = std::chrono::microseconds(thenAfterMicros(random));
        roundsMeantToFlush += flushes > 0 ? 1 : 0;
        flushesMeant += flushes;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(dir.path(), fds[1]);
        }
        ::close(fds[1]);

        // Keep draining reports until the kill, so the child never blocks on a full pipe.
        std::string reports;
        bool open = true;
        while (open && LastReported(reports, durable) < durable + flushes)
            open = DrainReports(fds[0], reports, -1);
        const auto killAt = Clock::now() + delay;
        for (auto now = Clock::now(); open && now < killAt; now = Clock::now()) {
            const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - now).count();
            open = DrainReports(fds[0], reports, static_cast<int>(waitMs));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The writer is gone: read what is left, up to the end of the pipe.
        while (DrainReports(fds[0], reports, -1)) {
        }
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;

        const int32_t reported = LastReported(reports, durable);
        if (reported > durable)
            ++roundsThatFlushed;

        testing::internal::CaptureStderr();
        auto store = Store::Open(dir.path());
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store->persistent());
        ASSERT_EQ(err, "") << "reopening after a kill must find nothing to complain about";
        ASSERT_EQ(store->IntegrityCheck(), "ok");

        // One flush is one transaction: the whole batch moves together. It may be one ahead of the
        // report (killed between the commit and the report), never behind it.
        const int32_t value = store->GetInt(BatchKeys()[0]);
        for (const std::string& key : BatchKeys())
            ASSERT_EQ(store->GetInt(key), value) << key.substr(0, 20);
        if (value > 0) {
            ASSERT_EQ(store->GetFloat("music"), static_cast<float>(value) * 0.5f);
        }
        ASSERT_GE(value, reported);
        ASSERT_LE(value, reported + 1);
        durable = value;
    }
    // Guards the test itself: every round meant to be killed after a flush got that far, and the writers
    // picked up where the previous one was killed.
    EXPECT_GE(roundsThatFlushed, roundsMeantToFlush);
    EXPECT_GE(roundsMeantToFlush, kRounds / 2);
    EXPECT_GE(durable, flushesMeant);
    EXPECT_GT(durable, 100);
}

}  // namespace
