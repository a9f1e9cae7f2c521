/*
 * Raises real signals in the test process to check an object that, while it lives, turns SIGTERM
 * and SIGINT into a flag. Its constructor takes the signals over and its destructor gives them
 * back, so the scopes in these tests decide who receives each raise. A second object at the same
 * time is refused with an exception.
 */
#include "platform/posix/TerminationSignal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

namespace {

// std::raise returns only after the handler has run, so the tests can read this count straight
// after raising.
int g_previousCalls = 0;
extern "C" void PreviousHandler(int) {
    ++g_previousCalls;
}

class TerminationSignalTest : public ::testing::TestWithParam<int> {};

// Raising the signal must not end the test program: the flag is set instead, and the first
// signal is the one remembered.
TEST_P(TerminationSignalTest, SetsTheFlagInsteadOfEndingTheProgram) {
    platform::TerminationSignal termination;
    EXPECT_FALSE(termination.raised());
    EXPECT_EQ(termination.signal(), 0);
    ASSERT_EQ(std::raise(GetParam()), 0);
    EXPECT_TRUE(termination.raised());
    EXPECT_EQ(termination.signal(), GetParam());
    // Raises the other signal of the pair: for SIGTERM that is SIGINT. It must be caught as well,
    // but not replace the first.
    std::raise(GetParam() == SIGTERM ? SIGINT : SIGTERM);
    EXPECT_EQ(termination.signal(), GetParam());
}

TEST_P(TerminationSignalTest, PutsThePreviousHandlerBackAndStartsClearNextTime) {
    // The count is shared by both parameter runs, so it starts over here.
    g_previousCalls = 0;
    auto* const before = std::signal(GetParam(), PreviousHandler);
    {
        platform::TerminationSignal termination;
        std::raise(GetParam());
        EXPECT_EQ(g_previousCalls, 0);
    }
    std::raise(GetParam());
    EXPECT_EQ(g_previousCalls, 1);
    {
        platform::TerminationSignal again;
        EXPECT_FALSE(again.raised());
    }
    std::signal(GetParam(), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return param.param == SIGTERM ? "Term" : "Int";
                         });

TEST(TerminationSignal, OnlyOneAtATime) {
    platform::TerminationSignal first;
    EXPECT_THROW(platform::TerminationSignal second, std::logic_error);
}

}  // namespace
