// A meeting with faults on the deterministic harness. The short form runs with the suite; the
// eight-hour form with MURMEX_SOAK_HOURS=8 MURMEX_SOAK_UNITS=500 (see the README).
#include "meeting_soak.h"

#include <gtest/gtest.h>

#include <iostream>

namespace murmex::testing {
namespace {

// Heap growth between the end of the first period and the end of the run that still counts as
// flat: the allocator's own bookkeeping and the test's small maps move by a few pages.
constexpr std::size_t kFlatHeapBytes = 64 * 1024;

TEST(FaultSoakTest, AMeetingWithFaultsKeepsEveryVoteAndComesBackToNormalPolling) {
  MeetingSoak soak(SoakPlan::FromEnvironment({}));
  const SoakFigures figures = soak.Run();
  std::cout << figures.Report();

  for (const std::string& problem : figures.problems)
    ADD_FAILURE() << problem;
  EXPECT_GT(figures.votes, 0);
  EXPECT_GT(figures.rollCalls, 0);
  EXPECT_GT(figures.grants, 0);
  EXPECT_GT(figures.centralUnitSilences, 0);
  EXPECT_GT(figures.lineLosses, 0);
  EXPECT_EQ(figures.lineRecovery.size(), static_cast<std::size_t>(figures.lineLosses));
  EXPECT_EQ(figures.silenceRecovery.size(), static_cast<std::size_t>(figures.centralUnitSilences));
  for (int k = 0; k < kAnswerFaultKinds; ++k)
    EXPECT_GT(figures.faults[static_cast<std::size_t>(k)], 0)
        << AnswerFaultName(static_cast<AnswerFault>(k));

  // Memory: the first period fills the lists and the battery record; after it nothing grows.
  ASSERT_GE(figures.heapBytes.size(), 3u);
  const std::size_t settled = figures.heapBytes[1];
  const std::size_t highest =
      *std::max_element(figures.heapBytes.begin() + 1, figures.heapBytes.end());
  EXPECT_LE(highest - settled, kFlatHeapBytes) << "heap grows across the meeting";
  const std::size_t entries = figures.controllerEntries[1];
  EXPECT_LE(
      *std::max_element(figures.controllerEntries.begin() + 1, figures.controllerEntries.end()),
      entries + 16)
      << "the controller's lists grow across the meeting";
}

}  // namespace
}  // namespace murmex::testing
