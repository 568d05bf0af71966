// Found by the replay fuzzer: a `wait` or `frames` of a huge count ran for hours, or overflowed the
// frame count (undefined behaviour). Each runs at most ten minutes of play; past that the line is
// an error and no frame runs.
#include <gtest/gtest.h>

#include "support/test_game.h"

namespace tatami {
namespace {

struct BoundCase {
    const char* script;
    bool parses;
    std::uint64_t frames;
};

class ReplayBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(ReplayBounds, LongRunsAreRefusedBeforeAnyFrame) {
    const BoundCase& c = GetParam();
    test::TestGame g(test::fixture_data());
    ReplayResult r = g.replay(c.script);
    EXPECT_EQ(r.parse_error, !c.parses) << g.output;
    EXPECT_EQ(g.engine->frame_count(), c.frames);
    if (!c.parses) {
        EXPECT_NE(g.output.find("inline:"), std::string::npos) << g.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ReplayBounds,
    ::testing::Values(BoundCase{"frames 36000\n", true, 36000}, BoundCase{"frames 36001\n", false, 0},
                      BoundCase{"frames 99999999999\n", false, 0}, BoundCase{"wait 600\n", true, 36000},
                      BoundCase{"wait 601\n", false, 0}, BoundCase{"dt 0.001\nwait 1e300\n", false, 0},
                      BoundCase{"dt 1e-30\nwait 1\n", false, 0}));

}  // namespace
}  // namespace tatami
