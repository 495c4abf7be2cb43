// The open-set heap: order of removal, its tie-breaks, membership by identity, lifting after a cost
// drop, and reuse of its storage.
#include "game/pathfinding/heap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/world/node.hpp"

using game::Heap;
using game::Node;

namespace {

// The id is stored as gridX, which plays no part in the ordering; the tests read it back to tell
// which node left the heap.
Node Costs(int g, int h, int id = 0) {
    Node n(true, {}, id, 0, 0);
    n.gCost = g;
    n.hCost = h;
    return n;
}

// fCost is g plus h, so the first case compares 30 with 28, and the second has 30 twice and is
// settled by h. With three equal nodes the expected order is 0, 2, 1, not the order of adding: the
// last element moves to the freed root and does not swap with an equal child.
TEST(HeapOrder, LowerFCostThenLowerHCostFirst) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> gh;  // added in this order
        std::vector<int> outOrder;            // indices in removal order
    } cases[] = {
        {"fCost 30 before 28", {{20, 10}, {20, 8}}, {1, 0}},
        {"equal fCost: hCost 10 before 20", {{10, 20}, {20, 10}}, {1, 0}},
        {"three equal: first, third, second", {{10, 10}, {10, 10}, {10, 10}}, {0, 2, 1}},
        {"descending adds", {{50, 0}, {40, 0}, {30, 0}, {20, 0}}, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Node> nodes;
        for (size_t i = 0; i < c.gh.size(); ++i)
            nodes.push_back(Costs(c.gh[i].first, c.gh[i].second, int(i)));
        Heap<Node> heap(int(nodes.size()));
        // The heap refers to these very nodes, so the vector is filled completely first; a later
        // push_back could move them in memory.
        for (Node& n : nodes)
            heap.Add(n);
        std::vector<int> out;
        while (heap.Count() > 0)
            out.push_back(heap.RemoveFirst().gridX);
        EXPECT_EQ(out, c.outOrder) << c.what;
    }
}

// The sign is the reverse of a usual comparison: f 28 against 30 gives a positive result. In the
// last check INT32_MAX + 5 would wrap to a negative number in 32 bits and wrongly come first, so
// the sum needs a wider type.
TEST(HeapOrder, CompareToIsPositiveForTheOneToTakeFirst) {
    EXPECT_GT(Costs(10, 18).CompareTo(Costs(10, 20)), 0);
    EXPECT_LT(Costs(10, 20).CompareTo(Costs(10, 18)), 0);
    EXPECT_GT(Costs(15, 10).CompareTo(Costs(5, 22)), 0) << "equal f 25 vs 27";
    EXPECT_GT(Costs(20, 5).CompareTo(Costs(10, 15)), 0) << "equal f, lower h";
    EXPECT_EQ(Costs(20, 5).CompareTo(Costs(20, 5)), 0);
    EXPECT_EQ(Costs(20, 5).fCost(), 25);
    // Costs near the int32 limit still order correctly instead of wrapping.
    EXPECT_GT(Costs(INT32_MAX - 1, 0).CompareTo(Costs(INT32_MAX, 5)), 0);
}

TEST(HeapOrder, TheCachedKeyOrdersExactlyLikeCompareTo) {
    std::mt19937 rng(5);
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, 7, INT32_MAX - 1, INT32_MAX};
    // About a third of the draws are extreme values, to provoke overflow. The rest lie between -20
    // and 20, so that equal sums come up and the tie-break on h is tested too.
    auto draw = [&] { return rng() % 3 == 0 ? extremes[rng() % 8] : int32_t(rng() % 41) - 20; };
    for (int i = 0; i < 20000; ++i) {
        Node a = Costs(draw(), draw()), b = Costs(draw(), draw());
        // A smaller key leaves first, so the result is 1 when a's key is below b's. The check
        // wants the same -1, 0 or 1 from CompareTo, not just the same sign.
        int32_t byKey = (a.HeapKey() < b.HeapKey()) - (a.HeapKey() > b.HeapKey());
        ASSERT_EQ(byKey, a.CompareTo(b)) << a.gCost << "+" << a.hCost << " vs " << b.gCost << "+" << b.hCost;
    }
}

/// An element without a key: the heap falls back on CompareTo.
struct Plain {
    // The heap never sees this field directly; it learns the order from CompareTo, where the
    // higher priority leaves first.
    int32_t priority = 0;
    int32_t id = 0;
    // Written by the heap through SetHeapIndex and read back to find the element's slot.
    int32_t index = 0;
    int32_t CompareTo(const Plain& o) const { return (priority > o.priority) - (priority < o.priority); }
    int32_t HeapIndex() const { return index; }
    void SetHeapIndex(int32_t i) { index = i; }
};

// Runs the same priorities through a heap of Plain and a heap of Node. Comparing ids, not
// priorities, makes a different order among equals show up as a failure.
TEST(HeapOrder, ElementsWithoutAKeyKeepTheSameTieBreaks) {
    auto order = [](const std::vector<int32_t>& priorities) {
        std::vector<Plain> items;
        for (size_t i = 0; i < priorities.size(); ++i)
            items.push_back({priorities[i], int32_t(i), 0});
        Heap<Plain> heap(int32_t(items.size()));
        for (Plain& p : items)
            heap.Add(p);
        std::vector<int32_t> out;
        while (heap.Count() > 0)
            out.push_back(heap.RemoveFirst().id);
        return out;
    };
    auto keyedOrder = [](const std::vector<int32_t>& priorities) {
        std::vector<Node> nodes;
        // Turns a high priority into a low cost: priority 5 becomes g 95 and priority 0 becomes g
        // 100. With h at 0, equal priorities stay full ties.
        for (size_t i = 0; i < priorities.size(); ++i)
            nodes.push_back(Costs(100 - priorities[i], 0, int(i)));
        Heap<Node> heap(int32_t(nodes.size()));
        for (Node& n : nodes)
            heap.Add(n);
        std::vector<int32_t> out;
        while (heap.Count() > 0)
            out.push_back(heap.RemoveFirst().gridX);
        return out;
    };
    EXPECT_EQ(order({5, 5, 5}), (std::vector<int32_t>{0, 2, 1}));
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        // Lists have 1 to 40 elements but only six priorities, so a list longer than six must
        // contain ties.
        std::vector<int32_t> priorities(1 + rng() % 40);
        for (auto& p : priorities)
            p = int32_t(rng() % 6);
        ASSERT_EQ(order(priorities), keyedOrder(priorities)) << "round " << round;
    }
}

TEST(HeapMembership, IsByIdentityAndKeepsSlotsConsistent) {
    std::vector<Node> nodes;
    for (int i = 0; i < 5; ++i)
        nodes.push_back(Costs(10 * i, 0, i));
    // Copied before the adds, so the twin has the values of nodes[2] but was never given a slot of
    // its own.
    Node twin = nodes[2];  // equal values, another object
    Node stranger = Costs(0, 0, 99);
    Heap<Node> heap(5);
    for (Node& n : nodes)
        heap.Add(n);
    EXPECT_TRUE(heap.Contains(nodes[2]));
    EXPECT_FALSE(heap.Contains(twin));
    EXPECT_FALSE(heap.Contains(stranger)) << "never added: its slot holds another element";
    // RemoveFirst returns a reference to the caller's own node, which is why the addresses can be
    // compared.
    Node& first = heap.RemoveFirst();
    EXPECT_EQ(&first, &nodes[0]);
    EXPECT_EQ(heap.Count(), 4);
    // The removal moved other elements to new slots; each one must have had its stored index
    // updated, or Contains would look in the wrong place.
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(heap.Contains(nodes[size_t(i)])) << i;
}

TEST(HeapMembership, ResetForgetsEveryEarlierElement) {
    std::vector<Node> nodes;
    for (int i = 0; i < 6; ++i)
        nodes.push_back(Costs(i, 0, i));
    Heap<Node> heap(6);
    for (Node& n : nodes)
        heap.Add(n);
    heap.RemoveFirst();
    heap.Reset(6);
    EXPECT_EQ(heap.Count(), 0);
    // The nodes still carry the slot numbers of their earlier stay, so Contains must not trust an
    // index beyond the current count.
    for (const Node& n : nodes)
        EXPECT_FALSE(heap.Contains(n)) << "a reused heap is as empty as a new one";
    heap.Add(nodes[4]);
    EXPECT_TRUE(heap.Contains(nodes[4]));
    // With one element back in the heap, an old index may point at a filled slot again; the
    // identity check has to reject it.
    EXPECT_FALSE(heap.Contains(nodes[0]));
    heap.Reset(2);  // a smaller capacity also forgets
    EXPECT_FALSE(heap.Contains(nodes[4]));
}

TEST(HeapUpdate, LiftsANodeWhoseCostFell) {
    std::vector<Node> nodes;
    for (int i = 0; i < 7; ++i)
        nodes.push_back(Costs(100 + 10 * i, 0, i));
    Heap<Node> heap(7);
    for (Node& n : nodes)
        heap.Add(n);
    // The cost drops from 160 to 105, between node 0 at 100 and node 1 at 110, so node 6 must
    // leave second. Writing the cost does not move the node; UpdateItem has to follow.
    nodes[6].gCost = 105;  // now below every node but the first
    heap.UpdateItem(nodes[6]);
    EXPECT_EQ(heap.RemoveFirst().gridX, 0);
    EXPECT_EQ(heap.RemoveFirst().gridX, 6);
    // Node 5 falls from 150 to 1 after two removals, so its slot must have stayed correct through
    // them.
    nodes[5].gCost = 1;
    heap.UpdateItem(nodes[5]);
    EXPECT_EQ(heap.RemoveFirst().gridX, 5);
}

TEST(HeapUpdate, RandomWorkloadsLeaveInPriorityOrder) {
    std::mt19937 rng(11);
    for (int round = 0; round < 50; ++round) {
        int n = 1 + int(rng() % 200);
        std::vector<Node> nodes;
        for (int i = 0; i < n; ++i)
            nodes.push_back(Costs(int(rng() % 50), int(rng() % 50), i));
        Heap<Node> heap(n);
        for (Node& node : nodes)
            heap.Add(node);
        // Costs only fall here, because the test covers lifting. A node may be drawn more than
        // once, and with fewer than 3 nodes there are no updates.
        for (int k = 0; k < n / 3; ++k) {
            Node& node = nodes[rng() % size_t(n)];
            node.gCost = std::max(0, node.gCost - int(rng() % 20));
            heap.UpdateItem(node);
        }
        for (const Node& node : nodes)
            ASSERT_TRUE(heap.Contains(node));
        const Node* prev = nullptr;
        while (heap.Count() > 0) {
            // The reference points into nodes, which is not resized, so prev stays valid after the
            // element has left the heap.
            const Node& next = heap.RemoveFirst();
            if (prev) {
                // Zero is allowed because equal nodes may leave in either order.
                ASSERT_GE(prev->CompareTo(next), 0) << "round " << round;
            }
            prev = &next;
        }
    }
}

TEST(HeapLimits, RemovingFromAnEmptyHeapIsAnError) {
    // The 3 is room, not content: a new heap is empty and the removal must throw.
    Heap<Node> heap(3);
    EXPECT_THROW(heap.RemoveFirst(), std::out_of_range);
    Node a = Costs(1, 0), b = Costs(2, 0);
    Heap<Node> tiny(1);
    tiny.Add(a);
    tiny.Add(b);  // past the capacity it grows instead of writing out of bounds
    EXPECT_EQ(tiny.RemoveFirst().gCost, 1);
    EXPECT_EQ(tiny.RemoveFirst().gCost, 2);
}

}  // namespace
