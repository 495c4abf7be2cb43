// The route search's open set against Heap<Node>: the same removals, ties included, and the same slot
// for every element at every step, for both ways of holding a key, over random workloads of adds,
// removals and lifts with many equal costs.
#include "game/pathfinding/open_set.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/pathfinding/heap.hpp"
#include "game/world/node.hpp"

using game::Heap;
using game::Node;
using game::OpenSet;
using game::PackedKey;
using game::WideKey;

namespace {

template <class Key>
struct OpenSetAgainstHeap : ::testing::Test {};

/// One workload's key for a given field: packed keys are made for `cells` cells and estimates up to
/// maxH; wide ones take any costs.
template <class Key>
Key KeyFor(int32_t cells, int32_t maxH);
template <>
PackedKey KeyFor<PackedKey>(int32_t cells, int32_t maxH) {
    return PackedKey(cells, maxH);
}
template <>
WideKey KeyFor<WideKey>(int32_t, int32_t) {
    return WideKey{};
}

using Keys = ::testing::Types<PackedKey, WideKey>;
TYPED_TEST_SUITE(OpenSetAgainstHeap, Keys);

TYPED_TEST(OpenSetAgainstHeap, TakesTheSameCellsAndKeepsTheSameSlots) {
    std::mt19937 rng(21);
    for (int round = 0; round < 60; ++round) {
        const int32_t cells = 1 + int32_t(rng() % 300);
        const int32_t maxH = int32_t(rng() % 4) == 0 ? 40000 : 30;
        // Few distinct costs, so that ties are common; the cost falls only, as in the search.
        std::vector<Node> nodes(static_cast<size_t>(cells));
        std::vector<uint8_t> in(static_cast<size_t>(cells), 0);
        Heap<Node> heap(cells);
        OpenSet<TypeParam> open;
        const TypeParam key = KeyFor<TypeParam>(cells, maxH);
        open.Reset(key, cells);
        auto word = [&](int32_t cell) {
            const Node& n = nodes[static_cast<size_t>(cell)];
            return key.Make(n.gCost, n.hCost, cell);
        };
        int32_t added = 0;
        for (int step = 0; step < 4 * cells; ++step) {
            const unsigned what = rng() % 8;
            if (what < 4 && added < cells) {
                Node& n = nodes[static_cast<size_t>(added)];
                n.gCost = int32_t(rng() % 12) * 10 + (maxH > 30 ? INT32_MAX - 200 : 0);
                n.hCost = int32_t(rng() % 4) * (maxH / 3);
                heap.Add(n);
                open.Add(word(added));
                in[static_cast<size_t>(added)] = 1;
                ++added;
            } else if (what < 6 && heap.Count() > 0) {
                const Node& first = heap.RemoveFirst();
                const int32_t cell = int32_t(&first - nodes.data());
                ASSERT_EQ(open.RemoveFirst(), cell) << "round " << round << " step " << step;
                in[static_cast<size_t>(cell)] = 0;
            } else if (added > 0) {
                const int32_t cell = int32_t(rng() % unsigned(added));
                Node& n = nodes[static_cast<size_t>(cell)];
                const int32_t drop = 10 * (1 + int32_t(rng() % 2));
                if (!in[static_cast<size_t>(cell)] || n.gCost < drop)
                    continue;  // packed keys hold no cost below zero, and the search makes none
                n.gCost -= drop;
                heap.UpdateItem(n);
                open.Lift(word(cell));
            }
            ASSERT_EQ(open.Count(), size_t(heap.Count())) << "round " << round << " step " << step;
            for (int32_t cell = 0; cell < added; ++cell)
                ASSERT_EQ(open.SlotOf(cell), nodes[static_cast<size_t>(cell)].HeapIndex())
                    << "round " << round << " step " << step << " cell " << cell;
        }
        while (heap.Count() > 0) {
            const int32_t cell = int32_t(&heap.RemoveFirst() - nodes.data());
            ASSERT_EQ(open.RemoveFirst(), cell) << "round " << round << " draining";
        }
        ASSERT_EQ(open.Count(), 0u);
    }
}

TEST(PackedKeyLimits, FitsOnlyWhereTheCostKeepsItsBits) {
    EXPECT_TRUE(PackedKey::Fits(252004, 6986)) << "a 500 x 500 field with its border";
    EXPECT_FALSE(PackedKey::Fits(250000, 2500000)) << "a field one cell high: the estimate takes 22 bits";
    EXPECT_FALSE(PackedKey::Fits(0, 10));
    // The highest costs a packed key can hold still order as the nodes' own keys do, and below the end.
    const PackedKey key(252004, 6986);
    const auto high = key.Make(INT32_MAX - 6986, 6986, 252003), lower = key.Make(INT32_MAX - 6987, 6986, 0);
    EXPECT_TRUE(key.Before(lower, high));
    EXPECT_FALSE(key.Before(high, lower));
    EXPECT_TRUE(key.Before(high, PackedKey::kEnd));
    EXPECT_FALSE(key.Before(PackedKey::kEnd, high));
    EXPECT_FALSE(key.Before(key.Make(5, 3, 7), key.Make(5, 3, 9))) << "equal costs: neither goes first";
}

}  // namespace
