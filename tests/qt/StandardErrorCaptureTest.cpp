/*
 * Checks what StandardErrorCapture holds back and when it lets text through. For each test the
 * fixture replaces standard error with a pipe; say writes to the descriptor and seen empties the
 * pipe.
 */
#include "window/qt/StandardErrorCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace velquarin {
namespace {

// Standard error pointed at a pipe for one test, to see what reaches it.
class StandardErrorCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        int ends[2];
        // Non-blocking, so that reading an empty pipe fails at once and ends the loop in seen
        // instead of hanging.
        ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
        seen_ = ends[0];
        saved_ = dup(STDERR_FILENO);
        ASSERT_GE(dup2(ends[1], STDERR_FILENO), 0);
        // Standard error now holds the write end itself.
        close(ends[1]);
    }

    void TearDown() override
    {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(seen_);
    }

    static void say(const std::string& text)
    {
        // Writes past the stdio buffers, directly to the descriptor.
        ASSERT_EQ(write(STDERR_FILENO, text.data(), text.size()), ssize_t(text.size()));
    }

    // What reached standard error so far.
    std::string seen() const
    {
        std::string text;
        char buffer[256];
        // Reading consumes the text, so each call returns only what is new.
        for (ssize_t got; (got = read(seen_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, std::size_t(got));
        return text;
    }

private:
    int seen_ = -1;
    int saved_ = -1;
};

TEST_F(StandardErrorCaptureTest, CatchesWhatIsWrittenUntilReleasedAndGivesStandardErrorBack)
{
    StandardErrorCapture capture;
    say("Authorization required\n");
    EXPECT_EQ(seen(), "");
    EXPECT_EQ(capture.release(), "Authorization required\n");
    EXPECT_EQ(capture.release(), "") << "released twice";
    say("after\n");
    EXPECT_EQ(seen(), "after\n");
}

TEST_F(StandardErrorCaptureTest, WritesWhatItCaughtThroughWhenItEndsUnreleased)
{
    {
        StandardErrorCapture capture;
        say("first\n");
        say("second\n");
        EXPECT_EQ(seen(), "");
    }
    say("after\n");
    // The caught text must arrive before what is written afterwards.
    EXPECT_EQ(seen(), "first\nsecond\nafter\n");
}

} // namespace
} // namespace velquarin
