#pragma once
// Sets of progress records held as reduced, ordered decision diagrams over the record's bits (bit
// 0 decided first): the hint check holds every record a player can reach at once, however many
// orders of play lead to each, and asks questions of the whole set (is there a record in it where
// no hint applies?) without listing it.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tatami {

class DecisionDiagram {
  public:
    using Ref = std::uint32_t;  // a set of records; equal sets are the same Ref
    using Record = std::uint64_t;
    static constexpr Ref kNone = 0, kAll = 1;

    explicit DecisionDiagram(int bits);

    Ref bit(int b);  // the records with bit b 1
    Ref both(Ref f, Ref g);
    Ref either(Ref f, Ref g);
    Ref no(Ref f);
    Ref fixed(Ref f, int b, bool v);  // the records r with r (bit b set to v) in f
    // The set of records read by `test` on the bits of `reads` alone (in rising order).
    Ref build(const std::vector<int>& reads, const std::function<bool(Record)>& test);
    // The set of the single record r.
    Ref one(Record r);

    bool holds(Ref f, Record r) const;
    std::uint64_t count(Ref f);  // records in f, over all the bits
    // The record of f with the fewest bits set, earlier bits first; false when f is empty.
    bool first(Ref f, Record& r) const;
    std::size_t nodes() const { return nodes_.size(); }

  private:
    struct Node {
        int bit;
        Ref lo, hi;
    };
    Ref node(int bit, Ref lo, Ref hi);
    Ref apply(int op, Ref f, Ref g);
    Ref fixed_rec(Ref f, int b, bool v, std::unordered_map<Ref, Ref>& memo);
    std::uint64_t count_rec(Ref f);
    Ref build_rec(const std::vector<int>& reads, std::size_t i, Record r,
                  const std::function<bool(Record)>& test);

    int bits_;
    std::vector<Node> nodes_;
    std::unordered_map<std::uint64_t, Ref> unique_;
    std::unordered_map<std::uint64_t, Ref> memo_[3];  // both, either, no
    std::unordered_map<Ref, std::uint64_t> counted_;
};

}  // namespace tatami
