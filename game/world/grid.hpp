#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab_ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/raycast_hit2d.hpp"
#include "game/world/node.hpp"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class Grid;

/// What a route search owes the nodes it reached: their costs, links and heap slots. The grid writes
/// them into its nodes the first time anyone looks at the nodes, or drops them at the next CreateGrid,
/// which would clear them anyway. A tap then never has a search touch every node it reached.
class OwedNodeValues {
  public:
    /// Writes the values into the grid's nodes (and notes them with NoteSearched).
    virtual void WriteInto(Grid& grid) = 0;

  protected:
    ~OwedNodeValues() = default;
};

/// The geometry of a mine. When the scene starts it measures the field from `gameBounds`, fills it with
/// blocks (dirt, gold, stone in random variants and quarter turns) under `diggable`, lays fog under `fow`
/// on all but the top rows, totals the gold to price the carriage ticket, and builds the walkability grid
/// of Nodes. It then answers which cell lies at a world point, which cells neighbour a cell, and holds the
/// current route (`path`).
///
/// Cell (x, y) is column x from the left, row y from the bottom; with the shipped layout (nodeRadius
/// 0.5, bounds starting at (-0.5, -0.5)) it is centred on the world point (x, y).
class Grid : public engine::Behaviour {
  public:
    /// A layer that carries a movement penalty (set in the scene).
    struct TerrainType {
        /// Names exactly one layer.
        engine::LayerMask terrainMask;
        int32_t terrainPenalty = 0;
        static void DeclareFields(engine::FieldTable<TerrainType>& t);
    };

    /// What one uniform draw of the generator puts into a free cell.
    enum class BlockKind { Dirt, Gold, Stone };

    /// Layers whose colliders make a cell unwalkable.
    engine::LayerMask unwalkableMask;
    /// The box that covers the whole playing field.
    engine::Ref<engine::BoxCollider2D> gameBounds;
    /// The object the blocks are collected under (placed ones and generated ones).
    engine::Ref<engine::GameObject> diggable;
    /// The object the fog blocks are collected under.
    engine::Ref<engine::GameObject> fow;
    /// Half the width of a cell.
    float nodeRadius = 0.5f;
    float nodeDiameter = 1.0f;
    /// Columns and rows, measured at scene start.
    int32_t gridSizeX = 0;
    int32_t gridSizeY = 0;
    std::vector<TerrainType> walkableRegions;
    /// Layer index -> movement penalty, built from walkableRegions at scene start.
    std::map<int32_t, int32_t> walkableRegionsDictionary;
    std::vector<engine::PrefabRef> dirtBlock;
    std::vector<engine::PrefabRef> goldBlock;
    std::vector<engine::PrefabRef> stoneBlock;
    /// Working value: the centre of the cell being examined.
    engine::Vector2 worldPoint;
    /// Lower-left corner of the field: the minimum of gameBounds' world box.
    engine::Vector2 worldBottomLeft;
    /// Working value: the last ray query's result.
    engine::RaycastHit2D hit;
    /// The fog block template (tag "FowBlock").
    engine::PrefabRef fowBlock;
    /// Gold placed in the mine by the generation rule.
    int32_t zlotoNaPlanszy = 0;
    /// The current route, first step first and target last; none until the first successful search.
    /// Entries are copies of the grid's nodes (their `parent` links cleared), so the route stays valid
    /// when the next CreateGrid replaces the nodes.
    std::optional<std::vector<Node>> path;

    /// The mine's build: measure the field, the penalty table, CreateWorld, CreateGrid.
    void Start() override;
    /// Fails the load when the bounds and nodeRadius make no field of at most kMaxCells cells.
    void CheckLoaded(engine::LoadContext& ctx) const override;

    /// The most cells a mine may have. A cell costs about 3 KB (its block and fog objects with their
    /// colliders, and its node): 250,000 cells (500 x 500, some 600 times the largest shipped mine) come
    /// to about 750 MB.
    static constexpr int64_t kMaxCells = 250'000;

    /// Brings every node up to date with the physics world as it stands now. The first call builds them
    /// all; later ones look again only at the cells where a block, ladder, marker or anything else on the
    /// grid's layers appeared, went or moved since, with the same rules (the nodes are those a full
    /// rebuild would give).
    void CreateGrid();
    /// Builds every node again from the physics world, whatever changed.
    void RebuildGrid();
    /// The nodes a full build from the physics world would give now, leaving the grid's own as they are.
    std::vector<Node> FreshNodes();
    /// Every node of the grid, [x][y] flattened x-major.
    const std::vector<Node>& nodes() const {
        Settle();
        return grid_;
    }
    /// The cell at a world point (both coordinates rounded, halves to even), or nullptr outside the grid.
    Node* NodeFromWorldPoint(engine::Vector2 worldPosition);
    /// The side neighbours of a cell in the order left, below, above, right; cells off the grid left out.
    std::vector<Node*> GetNeighbours(const Node& node);
    /// The same neighbours, in the same order, written into `out` without allocating; returns the count.
    int32_t GetNeighbours(const Node& node, std::array<Node*, 4>& out);
    /// Number of cells: the capacity of the search's open set.
    int32_t MaxSize() const { return sizeX_ * sizeY_; }
    /// Columns and rows of the node array itself (gridSizeX and gridSizeY once it is built).
    int32_t columns() const { return sizeX_; }
    int32_t rows() const { return sizeY_; }
    /// The node with flat index `cell` (x-major, as IndexOf gives); it must lie on the grid.
    Node& NodeAtIndex(size_t cell) {
        Settle();
        return grid_[cell];
    }

    /// What a path search reads of the cells, kept by the grid beside its nodes in the same order (a
    /// search over a large mine then reads a byte and a number a cell instead of a whole node): 1 where
    /// the node is walkable, and each node's movement penalty. A node's walkable and movementPenalty
    /// are the grid's own: they change only through the grid, which keeps these in step.
    const std::vector<uint8_t>& walkableCells() const { return walkableCells_; }
    const std::vector<int32_t>& movementPenalties() const { return movementPenalties_; }
    /// A search wrote its costs, links and heap slots on the nodes of these cells: the next CreateGrid
    /// clears them there (and only there, unless they are many), so that the nodes come out as new ones.
    void NoteSearched(const std::vector<int32_t>& cells);
    /// From now on `owed` holds the values of the last search for the nodes (see OwedNodeValues), in
    /// place of any values owed before, which are written first.
    void Owe(OwedNodeValues* owed);
    /// Writes what is owed into the nodes now, if anything is.
    void Settle() const;
    /// The nodes as they stand, owed values not written: for the search that owes them.
    Node* UnsettledNodes() { return grid_.data(); }

    /// The node of cell (x, y); the cell must lie on the grid.
    Node& NodeAt(int32_t x, int32_t y) {
        Settle();
        return grid_[Index(x, y)];
    }
    const Node& NodeAt(int32_t x, int32_t y) const {
        Settle();
        return grid_[Index(x, y)];
    }
    /// Whether (x, y) is a cell of the current node array.
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < sizeX_ && y < sizeY_; }
    /// Flat index of a cell: x-major, [x][y].
    size_t IndexOf(const Node& node) const { return Index(node.gridX, node.gridY); }

    /// A node as it stands, to be put back on a continued mine.
    struct KeptNode {
        uint32_t cell = 0;  ///< flat index, x-major
        bool walkable = true;
        int32_t movementPenalty = 0;
        bool operator==(const KeptNode&) const = default;
    };
    /// The nodes the next CreateGrid will look at again (the changes since the last one reach them), as
    /// they stand: until then they keep what they were built with. All of them when the changes were
    /// too many to note one by one. The changes stay noted for that next call.
    std::vector<KeptNode> WaitingNodes();
    /// A continued mine: the nodes are brought up to date with the world as it was put back, then
    /// `waiting` (WaitingNodes of the mine saved) get back what they held and wait, as they did, for the
    /// next CreateGrid to look at them again.
    void RestoreWaitingNodes(const std::vector<KeptNode>& waiting);

    /// The penalty a layer carries (0 when none).
    int32_t PenaltyOfLayer(int32_t layer) const;
    /// The generator's choice for a draw r in [0, 1]: above 0.7 (single precision) stone; otherwise above
    /// 0.54 (compared in double precision) gold; otherwise dirt.
    static BlockKind KindOfDraw(float r);

    /// Replaces the nodes by a `sizeX` x `sizeY` field built from arrays indexed [x * sizeY + y], with
    /// cell (x, y) at world (x, y). For tests and benchmarks that need a grid without a scene.
    void SetNodesForTesting(int32_t sizeX, int32_t sizeY, const std::vector<uint8_t>& walkable,
                            const std::vector<int32_t>& penalty);

    static void DeclareFields(engine::FieldTable<Grid>& t);

  private:
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(sizeY_) + static_cast<size_t>(y);
    }
    engine::Vector2 CellCentre(int32_t x, int32_t y) const;
    bool MeasureField();
    void BuildPenaltyTable();
    void CreateWorld();
    void CreateEmptyRowUnderWorld();
    engine::GameObject* GenerateDirt(int32_t x, int32_t y);
    engine::GameObject* GenerateStone(int32_t x, int32_t y);
    engine::GameObject* GenerateGold(int32_t x, int32_t y);
    engine::GameObject* Generate(const std::vector<engine::PrefabRef>& variants, const char* kind, int32_t x,
                                 int32_t y);
    /// The object of the ray's collider when it is something else than the bounds, else nullptr.
    engine::GameObject* OccupantOfHit() const;
    /// The node of cell (x, y) from the physics world now: walkable unless one of `closers` (the
    /// colliders on unwalkableMask near it) overlaps its circle; the penalty of what stands in it.
    Node BuildNode(int32_t x, int32_t y, const std::vector<engine::Collider2D*>& closers);
    /// Builds again the nodes of the cells the changes noted since the last call reach.
    void UpdateChangedCells();
    /// Takes the physics world's changes into `waitingBoxes_` (or `waitingAll_` when it lost count).
    void CollectChanges();
    /// The cells the waiting changes reach, each once.
    std::vector<size_t> CellsReached() const;
    /// Makes `nodes` (gridSizeX x gridSizeY) the grid's own, in place of the ones it had.
    void AdoptNodes(std::vector<Node> nodes);
    /// Puts walkableCells_ and movementPenalties_ in step with node `cell`, or with every node.
    void SyncPassage(size_t cell);
    void SyncAllPassage();
    /// Clears the search's costs, links and slots where NoteSearched says a search wrote them.
    void ClearSearched();
    /// The walkability grid, gridSizeX x gridSizeY, [x][y] flattened x-major.
    std::vector<Node> grid_;
    std::vector<uint8_t> walkableCells_;
    std::vector<int32_t> movementPenalties_;
    std::vector<int32_t> searched_;  // cells a search wrote on since the last CreateGrid
    bool searchedAll_ = false;       // ... or so many that all are cleared
    // Values a search owes the nodes. Settling writes the nodes from a const look at them: what they
    // hold does not change for the one looking, it only comes due.
    mutable OwedNodeValues* owed_ = nullptr;
    int32_t sizeX_ = 0;  // dimensions of `grid` itself
    int32_t sizeY_ = 0;
    /// The physics world's record of changes the grid reads (-1 before the first build).
    int changeWatch_ = -1;
    /// Changes taken from the physics world that the next CreateGrid has still to look at, and cells
    /// put back as waiting on a continued mine.
    std::vector<engine::Bounds> waitingBoxes_;
    std::vector<size_t> waitingCells_;
    bool waitingAll_ = false;
};

}  // namespace game
