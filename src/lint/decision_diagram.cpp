/*
 * Stores sets of bit records as shared, ordered decision diagrams. A Ref is an index into nodes_,
 * with 0 for the empty set and 1 for the full one. Sets start from a single bit, a predicate or
 * one record, and are combined through apply. New inner nodes are made through node, which reuses
 * equal ones, so within one diagram equal sets have equal Refs. The queries walk or memoise over
 * these nodes, which are appended and not changed afterwards.
 */
#include "lint/decision_diagram.h"

#include <limits>

namespace tatami {

namespace {

// The values index memo_, giving each operation its own result cache.
enum Op { kBoth, kEither, kNo };

std::uint64_t key(std::uint64_t a, std::uint64_t b) {
    return a << 32 | b;
}

}  // namespace

DecisionDiagram::DecisionDiagram(int bits) : bits_(bits) {
    // Both end nodes carry bits_, one past the last real bit, so the minimum in apply prefers a
    // real node and count can measure gaps down to the end.
    nodes_.push_back({bits, kNone, kNone});  // the empty set
    nodes_.push_back({bits, kAll, kAll});    // every record
}

// A node whose sides agree does not depend on its bit and is dropped. Callers must pass children
// that test only higher bits, since fixed_rec, apply and count_rec rely on that order.
DecisionDiagram::Ref DecisionDiagram::node(int bit, Ref lo, Ref hi) {
    if (lo == hi) return lo;
    // The bit starts at position 58, lo at 29 and hi at 0, so keys stay distinct only while Refs
    // are below 2^29 and bits below 64.
    std::uint64_t k = static_cast<std::uint64_t>(bit) << 58 | static_cast<std::uint64_t>(lo) << 29 | hi;
    auto [it, fresh] = unique_.try_emplace(k, static_cast<Ref>(nodes_.size()));
    if (fresh) nodes_.push_back({bit, lo, hi});
    return it->second;
}

DecisionDiagram::Ref DecisionDiagram::bit(int b) {
    return node(b, kNone, kAll);
}

DecisionDiagram::Ref DecisionDiagram::both(Ref f, Ref g) {
    return apply(kBoth, f, g);
}

DecisionDiagram::Ref DecisionDiagram::either(Ref f, Ref g) {
    return apply(kEither, f, g);
}

DecisionDiagram::Ref DecisionDiagram::no(Ref f) {
    return apply(kNo, f, kNone);
}

DecisionDiagram::Ref DecisionDiagram::apply(int op, Ref f, Ref g) {
    switch (op) {
        case kBoth:
            if (f == kNone || g == kNone) return kNone;
            if (f == kAll || f == g) return g;
            if (g == kAll) return f;
            break;
        case kEither:
            if (f == kAll || g == kAll) return kAll;
            if (f == kNone || f == g) return g;
            if (g == kNone) return f;
            break;
        case kNo:
            if (f < 2) return f == kNone ? kAll : kNone;
            break;
    }
    // Both and either are symmetric, so ordering the operands lets (f, g) and (g, f) share a memo
    // entry. For kNo, g is the filler kNone, and swapping would negate that instead of f.
    if (op != kNo && f > g) std::swap(f, g);
    auto& memo = memo_[op];
    if (auto it = memo.find(key(f, g)); it != memo.end()) return it->second;
    // Copies, because the recursive calls can grow nodes_ and invalidate references.
    const Node a = nodes_[f], b = nodes_[g];
    int top = op == kNo ? a.bit : std::min(a.bit, b.bit);
    // An operand that does not test the top bit goes unchanged to both sides. For both(bit(0),
    // bit(2)), top is 0, lo becomes kNone and hi becomes bit(2).
    Ref flo = a.bit == top ? a.lo : f, fhi = a.bit == top ? a.hi : f;
    Ref glo = b.bit == top ? b.lo : g, ghi = b.bit == top ? b.hi : g;
    Ref lo = apply(op, flo, op == kNo ? kNone : glo);
    Ref hi = apply(op, fhi, op == kNo ? kNone : ghi);
    Ref r = node(top, lo, hi);
    memo.emplace(key(f, g), r);
    return r;
}

DecisionDiagram::Ref DecisionDiagram::fixed(Ref f, int b, bool v) {
    // Keyed by node alone, so it is valid only for this b and v and cannot outlive the call.
    std::unordered_map<Ref, Ref> memo;
    return fixed_rec(f, b, v, memo);
}

DecisionDiagram::Ref DecisionDiagram::fixed_rec(Ref f, int b, bool v, std::unordered_map<Ref, Ref>& memo) {
    const Node n = nodes_[f];
    // Bits rise on the way down, so b cannot occur below this node.
    if (n.bit > b) return f;
    if (n.bit == b) return v ? n.hi : n.lo;
    if (auto it = memo.find(f); it != memo.end()) return it->second;
    Ref r = node(n.bit, fixed_rec(n.lo, b, v, memo), fixed_rec(n.hi, b, v, memo));
    memo.emplace(f, r);
    return r;
}

// Calls test once per combination of the listed bits, so the cost doubles with each one. The list
// must be ascending to keep the node order. With reads {2, 5}, test sees 0, 32, 4 and 36; unlisted
// bits are 0 there and do not affect membership.
DecisionDiagram::Ref DecisionDiagram::build(const std::vector<int>& reads,
                                            const std::function<bool(Record)>& test) {
    return build_rec(reads, 0, 0, test);
}

DecisionDiagram::Ref DecisionDiagram::build_rec(const std::vector<int>& reads, std::size_t i, Record r,
                                                const std::function<bool(Record)>& test) {
    if (i == reads.size()) return test(r) ? kAll : kNone;
    Ref lo = build_rec(reads, i + 1, r, test);
    Ref hi = build_rec(reads, i + 1, r | Record{1} << reads[i], test);
    return node(reads[i], lo, hi);
}

DecisionDiagram::Ref DecisionDiagram::one(Record r) {
    Ref f = kAll;
    // Built from the last bit upwards because a node needs its children first; the side that
    // disagrees with r leads to kNone.
    for (int b = bits_ - 1; b >= 0; --b) f = r >> b & 1 ? node(b, kNone, f) : node(b, f, kNone);
    return f;
}

bool DecisionDiagram::holds(Ref f, Record r) const {
    while (f > 1) f = r >> nodes_[f].bit & 1 ? nodes_[f].hi : nodes_[f].lo;
    return f == kAll;
}

std::uint64_t DecisionDiagram::count(Ref f) {
    // Each bit skipped above the root doubles the count. With three bits, bit(1) gives 2 from
    // count_rec, shifted by 1 to 4.
    return count_rec(f) << nodes_[f].bit;
}

// The records of f over the bits from its own bit on.
std::uint64_t DecisionDiagram::count_rec(Ref f) {
    if (f < 2) return f;
    if (auto it = counted_.find(f); it != counted_.end()) return it->second;
    const Node n = nodes_[f];
    // The shifts account for bits skipped between a node and its child, each of which may be 0 or
    // 1.
    std::uint64_t c = (count_rec(n.lo) << (nodes_[n.lo].bit - n.bit - 1)) +
                      (count_rec(n.hi) << (nodes_[n.hi].bit - n.bit - 1));
    counted_.emplace(f, c);
    return c;
}

// Finds a member with the fewest bits set; r is left untouched when the set is empty. For
// either(bit(0), bit(1)) both sides weigh 1, the tie keeps bit 0 clear, and r becomes 2.
bool DecisionDiagram::first(Ref f, Record& r) const {
    if (f == kNone) return false;
    // The fewest bits set below each node, then the walk down the lighter side (0 on a tie).
    constexpr int kNever = std::numeric_limits<int>::max() / 2;
    std::unordered_map<Ref, int> least;
    std::function<int(Ref)> weigh = [&](Ref g) -> int {
        // kNever is half the int maximum, so adding 1 for a set bit cannot overflow.
        if (g < 2) return g == kAll ? 0 : kNever;
        if (auto it = least.find(g); it != least.end()) return it->second;
        int w = std::min(weigh(nodes_[g].lo), 1 + weigh(nodes_[g].hi));
        least.emplace(g, w);
        return w;
    };
    r = 0;
    while (f > 1) {
        const Node& n = nodes_[f];
        if (weigh(n.lo) <= 1 + weigh(n.hi)) {
            f = n.lo;
        } else {
            r |= Record{1} << n.bit;
            f = n.hi;
        }
    }
    return true;
}

}  // namespace tatami
