// The sets of records the hint check holds as decision diagrams: every operation it uses agrees,
// record by record, with the same operation on plain truth tables over a few bits.
#include "lint/decision_diagram.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>

namespace tatami {
namespace {

constexpr int kBits = 8;
constexpr int kRecords = 1 << kBits;
using Table = std::bitset<kRecords>;  // record r is in the set when bit r is 1

struct Sets {
    DecisionDiagram d{kBits};
    std::uint64_t mix = 0x2545f4914f6cdd1dULL;

    Table random_table(int density) {  // about density in 8 records are in it
        Table t;
        for (int r = 0; r < kRecords; ++r) {
            mix ^= mix << 13, mix ^= mix >> 7, mix ^= mix << 17;
            t[static_cast<std::size_t>(r)] = static_cast<int>(mix % 8) < density;
        }
        return t;
    }

    DecisionDiagram::Ref of(const Table& t) {
        std::vector<int> all;
        for (int b = 0; b < kBits; ++b) all.push_back(b);
        return d.build(all, [&](DecisionDiagram::Record r) { return t[static_cast<std::size_t>(r)]; });
    }

    Table table(DecisionDiagram::Ref f) const {
        Table t;
        for (int r = 0; r < kRecords; ++r)
            t[static_cast<std::size_t>(r)] = d.holds(f, static_cast<DecisionDiagram::Record>(r));
        return t;
    }
};

TEST(DecisionDiagram, EveryOperationAgreesWithItsTruthTable) {
    Sets s;
    for (int density : {0, 1, 4, 7, 8}) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE("density " + std::to_string(density) + ", round " + std::to_string(round));
            Table a = s.random_table(density), b = s.random_table(8 - density);
            auto fa = s.of(a), fb = s.of(b);
            EXPECT_EQ(s.table(fa), a);
            EXPECT_EQ(s.of(a), fa) << "one set, one diagram";
            EXPECT_EQ(s.table(s.d.both(fa, fb)), a & b);
            EXPECT_EQ(s.table(s.d.either(fa, fb)), a | b);
            EXPECT_EQ(s.table(s.d.no(fa)), ~a);
            EXPECT_EQ(s.d.count(fa), a.count());
            for (int bit = 0; bit < kBits; ++bit)
                for (bool v : {false, true}) {
                    Table want;
                    for (int r = 0; r < kRecords; ++r) {
                        int set = v ? r | 1 << bit : r & ~(1 << bit);
                        want[static_cast<std::size_t>(r)] = a[static_cast<std::size_t>(set)];
                    }
                    EXPECT_EQ(s.table(s.d.fixed(fa, bit, v)), want) << "bit " << bit << " = " << v;
                }
            DecisionDiagram::Record first = 0;
            ASSERT_EQ(s.d.first(fa, first), a.any());
            if (a.any()) {
                EXPECT_TRUE(a[static_cast<std::size_t>(first)]);
                for (int r = 0; r < kRecords; ++r) {
                    if (!a[static_cast<std::size_t>(r)]) continue;
                    EXPECT_LE(std::bitset<kBits>(first).count(), std::bitset<kBits>(r).count())
                        << "record " << r << " has fewer bits than the first, " << first;
                }
            }
        }
    }
}

TEST(DecisionDiagram, OneRecordBitsAndCountsOverEveryBit) {
    Sets s;
    for (DecisionDiagram::Record r : {0u, 1u, 0x5au, 0xffu}) {
        Table want;
        want[r] = true;
        EXPECT_EQ(s.table(s.d.one(r)), want);
        EXPECT_EQ(s.d.count(s.d.one(r)), 1u);
    }
    EXPECT_EQ(s.d.count(DecisionDiagram::kAll), std::uint64_t{kRecords});
    EXPECT_EQ(s.d.count(DecisionDiagram::kNone), 0u);
    EXPECT_EQ(s.d.count(s.d.bit(7)), std::uint64_t{kRecords / 2});
    // A set built on the bits a test reads holds whatever the other bits are.
    auto f = s.d.build({2, 5}, [](DecisionDiagram::Record r) { return (r >> 2 & 1) && !(r >> 5 & 1); });
    EXPECT_EQ(f, s.d.both(s.d.bit(2), s.d.no(s.d.bit(5))));
    // Over 58 bits, as the game's record, the counts stay exact.
    DecisionDiagram big(58);
    EXPECT_EQ(big.count(DecisionDiagram::kAll), std::uint64_t{1} << 58);
    EXPECT_EQ(big.count(big.either(big.bit(0), big.bit(57))),
              (std::uint64_t{1} << 58) - (std::uint64_t{1} << 56));
}

// The walk's least set closed under rises: each bit rises from records where its condition holds.
// Against the records listed one by one from the empty one.
TEST(DecisionDiagram, TheClosureUnderRisesHoldsWhatAListingReaches) {
    Sets s;
    for (int round = 0; round < 10; ++round) {
        Table when[kBits];
        DecisionDiagram::Ref rise[kBits];
        for (int b = 0; b < kBits; ++b) {
            when[b] = s.random_table(3);
            rise[b] = s.d.both(s.of(when[b]), s.d.no(s.d.bit(b)));
        }
        auto reach = s.d.one(0);
        for (DecisionDiagram::Ref was = DecisionDiagram::kNone; was != reach;) {
            was = reach;
            for (int b = 0; b < kBits; ++b)
                reach =
                    s.d.either(reach, s.d.both(s.d.bit(b), s.d.fixed(s.d.both(reach, rise[b]), b, false)));
        }
        Table listed;
        std::vector<int> todo{0};
        listed[0] = true;
        while (!todo.empty()) {
            int r = todo.back();
            todo.pop_back();
            for (int b = 0; b < kBits; ++b)
                if (!(r >> b & 1) && when[b][static_cast<std::size_t>(r)] &&
                    !listed[static_cast<std::size_t>(r | 1 << b)])
                    listed[static_cast<std::size_t>(r | 1 << b)] = true, todo.push_back(r | 1 << b);
        }
        EXPECT_EQ(s.table(reach), listed) << "round " << round;
        EXPECT_EQ(s.d.count(reach), listed.count());
    }
}

}  // namespace
}  // namespace tatami
