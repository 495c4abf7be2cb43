/*
 * Builds the mine's blocks and fog, then keeps a map of nodes that says where one can walk and at
 * what penalty. Start measures the field, fills the penalty table, places the world and makes the
 * nodes. Later CreateGrid calls redo only cells near noted physics changes, or all of them when
 * the size changed or the notes overflowed. walkableCells_ and movementPenalties_ mirror the nodes
 * and must be synced after each change to them. searched_ and owed_ track what a path search left
 * on the nodes or has still to write there.
 */
#include "game/world/grid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/content_error.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "game/state/manager.hpp"
#include "game/state/saturating.hpp"
#include "game/world/block.hpp"

namespace game {
namespace {
using engine::GameObject;
using engine::Log;
using engine::Mathf;
using engine::Physics2D;
using engine::Vector2;
using engine::Vector3;

// The ray that asks what stands in a cell: from its centre, to the left, this long.
constexpr float kCellRayLength = 0.2f;
constexpr Vector2 kLeft{-1.0f, 0.0f};
// The walkability circle is this much smaller than a cell, so neighbours' colliders are not touched.
constexpr float kWalkableMargin = 0.2f;

/// Why bounds of `size` with cells of `nodeRadius` make no field, with the field to blame; empty when
/// they make one of `sx` x `sy` cells.
std::string FieldProblem(Vector2 size, float nodeRadius, int32_t& sx, int32_t& sy, std::string& field) {
    const float diameter = nodeRadius * 2.0f;
    // The negated comparison catches NaN as well as zero and negative radii; the second test
    // catches a diameter that became infinite.
    if (!(diameter > 0.0f) || !std::isfinite(diameter)) {
        field = "nodeRadius";
        return "nodeRadius must be a positive number";
    }
    // Measured in double first: a tiny radius over wide bounds does not fit an int.
    const double cx = static_cast<double>(size.x) / diameter, cy = static_cast<double>(size.y) / diameter;
    // The half cell on either end matches the rounding below: a count just under 0 still rounds to
    // 0, and one just over the limit still rounds to it. NaN fails the comparisons and so does not
    // fit.
    const double most = static_cast<double>(Grid::kMaxCells) + 0.5;
    bool fits = cx > -0.5 && cy > -0.5 && cx < most && cy < most;
    if (fits) {
        sx = Mathf::RoundToInt(size.x / diameter);
        sy = Mathf::RoundToInt(size.y / diameter);
        // Multiplied in 64 bits, so the product of the two sides cannot overflow before it is
        // compared with the limit.
        fits = sx >= 0 && sy >= 0 && static_cast<int64_t>(sx) * sy <= Grid::kMaxCells;
    }
    if (!fits) {
        field = "gameBounds";
        char shape[64];
        // Printed from the doubles, because sx and sy are not set when the counts were too large
        // to convert.
        std::snprintf(shape, sizeof shape, "%.6g x %.6g", std::round(cx), std::round(cy));
        return std::string("the bounds give a field of ") + shape + " cells; a mine has 0 to " +
               std::to_string(Grid::kMaxCells) + " cells";
    }
    // A zero side passes the range test above, so it is caught here with a message of its own.
    if (sx == 0 || sy == 0) {
        field = "gameBounds";
        return "the bounds give a field of " + std::to_string(sx) + " x " + std::to_string(sy) +
               " cells; a mine has at least one cell each way";
    }
    return {};
}
}  // namespace

void Grid::TerrainType::DeclareFields(engine::FieldTable<TerrainType>& t) {
    t.Field("terrainMask", &TerrainType::terrainMask).Field("terrainPenalty", &TerrainType::terrainPenalty);
}

void Grid::DeclareFields(engine::FieldTable<Grid>& t) {
    t.Field("unwalkableMask", &Grid::unwalkableMask)
        .Field("gameBounds", &Grid::gameBounds, true)
        .Field("diggable", &Grid::diggable, true)
        .Field("fow", &Grid::fow, true)
        .Field("nodeRadius", &Grid::nodeRadius)
        .Field("walkableRegions", &Grid::walkableRegions)
        .Field("dirtBlock", &Grid::dirtBlock, true)
        .Field("goldBlock", &Grid::goldBlock, true)
        .Field("stoneBlock", &Grid::stoneBlock, true)
        .Field("fowBlock", &Grid::fowBlock, true)
        .ReadOnly<float>("nodeDiameter", [](const Grid& g) { return g.nodeDiameter; })
        .ReadOnly<int32_t>("gridSizeX", [](const Grid& g) { return g.gridSizeX; })
        .ReadOnly<int32_t>("gridSizeY", [](const Grid& g) { return g.gridSizeY; })
        .ReadOnly<Vector2>("worldBottomLeft", [](const Grid& g) { return g.worldBottomLeft; })
        .ReadOnly<int32_t>("zlotoNaPlanszy", [](const Grid& g) { return g.zlotoNaPlanszy; })
        .ReadOnly<int32_t>("MaxSize", [](const Grid& g) { return g.MaxSize(); });
}

// With an even draw from 0 to 1 this gives about 30% stone, 16% gold and 54% dirt. Exactly 0.7f is
// still gold. The second limit is compared in double, where the float nearest 0.54 lies slightly
// above it and counts as gold; a float comparison would make it dirt.
Grid::BlockKind Grid::KindOfDraw(float r) {
    if (r > 0.7f)
        return BlockKind::Stone;
    if (static_cast<double>(r) > 0.54)
        return BlockKind::Gold;
    return BlockKind::Dirt;
}

void Grid::Start() {
    if (!MeasureField())
        return;
    BuildPenaltyTable();
    // The nodes are read from the colliders standing in the cells, so the blocks have to be placed
    // before CreateGrid runs.
    CreateWorld();
    CreateGrid();
}

bool Grid::MeasureField() {
    const std::string where = "Grid on '" + gameObject()->name + "': ";
    nodeDiameter = nodeRadius * 2.0f;
    engine::BoxCollider2D* box = gameBounds.get();
    if (!box) {
        Log::Error(where + "gameBounds names no box collider; the mine is not built");
        return false;
    }
    int32_t sx = 0, sy = 0;
    std::string field;
    if (std::string problem = FieldProblem(box->size(), nodeRadius, sx, sy, field); !problem.empty()) {
        Log::Error(where + problem + "; the mine is not built");
        return false;
    }
    // The sizes go through locals first, so a field that is refused leaves gridSizeX and gridSizeY
    // as they were.
    gridSizeX = sx;
    gridSizeY = sy;
    worldBottomLeft = box->bounds().min();
    return true;
}

// Applies the same FieldProblem test as MeasureField at load time; ctx.field is handed over as the
// output, so the failure is tied to the field to blame.
void Grid::CheckLoaded(engine::LoadContext& ctx) const {
    const engine::BoxCollider2D* box = gameBounds.get();
    int32_t sx = 0, sy = 0;
    if (!box) {
        ctx.field = "gameBounds";
        ctx.Fail("names no box collider");
    }
    if (std::string problem = FieldProblem(box->size(), nodeRadius, sx, sy, ctx.field); !problem.empty())
        ctx.Fail(problem);
}

void Grid::BuildPenaltyTable() {
    for (size_t i = 0; i < walkableRegions.size(); ++i) {
        const TerrainType& region = walkableRegions[i];
        // An empty mask has a bit width of 0 and would be entered as layer -1.
        if (region.terrainMask.value == 0) {
            Log::Error("Grid: walkableRegions[" + std::to_string(i) + "] names no layer; it is left out");
            continue;
        }
        // The whole part of log2 of the mask: the number of its (highest) layer.
        int32_t layer = static_cast<int32_t>(std::bit_width(region.terrainMask.value)) - 1;
        // A mask of 256 becomes layer 8. emplace does not overwrite, so its false result is what
        // reveals a repeated layer.
        if (!walkableRegionsDictionary.emplace(layer, region.terrainPenalty).second)
            Log::Error("Grid: walkableRegions[" + std::to_string(i) + "] repeats layer " +
                       std::to_string(layer) + "; the first penalty is kept");
    }
}

// Layers without an entry in the table cost nothing extra.
int32_t Grid::PenaltyOfLayer(int32_t layer) const {
    auto it = walkableRegionsDictionary.find(layer);
    return it == walkableRegionsDictionary.end() ? 0 : it->second;
}

// With the bottom left at (-0.5, -0.5) and a radius of 0.5, cell (2, 0) has its centre at (2, 0).
Vector2 Grid::CellCentre(int32_t x, int32_t y) const {
    return worldBottomLeft + Vector2(static_cast<float>(x) * nodeDiameter + nodeRadius,
                                     static_cast<float>(y) * nodeDiameter + nodeRadius);
}

// Reads the shared member hit, so it speaks of the latest ray only and must be called right after
// the cast. The box that measures the field can be hit as well; its object is not an occupant, and
// the cell counts as empty.
GameObject* Grid::OccupantOfHit() const {
    if (!hit.collider)
        return nullptr;
    GameObject* go = hit.collider->gameObject();
    const engine::BoxCollider2D* bounds = gameBounds.get();
    return bounds && go == bounds->gameObject() ? nullptr : go;
}

void Grid::CreateWorld() {
    engine::Scene& scene = gameObject()->scene();
    for (int32_t x = 0; x < gridSizeX; ++x) {
        // In a field 10 rows high, rows 8 and 9 stay open, row 7 gets blocks without fog, and rows
        // 0 to 6 get both.
        for (int32_t y = 0; y < gridSizeY; ++y) {
            // The top two rows stay open: the surface the miner walks on and the sky above it.
            if (y >= gridSizeY - 2)
                continue;
            worldPoint = CellCentre(x, y);
            hit = Physics2D::Raycast(worldPoint, kLeft, kCellRayLength);
            // A cell that is already filled takes no random draw, so placing a block by hand
            // shifts the draws of the cells after it. Its gold is added with saturation, which
            // stops at the limit instead of wrapping around.
            if (GameObject* occupant = OccupantOfHit()) {
                // Placed beforehand: its gold counts whatever kind of block it is.
                if (Block* block = occupant->GetComponent<Block>())
                    zlotoNaPlanszy = Saturating::Add(zlotoNaPlanszy, block->goldValue);
                else
                    Log::Warning("Grid: '" + occupant->name + "' fills cell (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ") but is no block; it adds no gold");
            } else {
                float r = engine::Random::value();
                switch (KindOfDraw(r)) {
                    case BlockKind::Stone:
                        GenerateStone(x, y);
                        break;
                    case BlockKind::Gold:
                        GenerateGold(x, y);
                        break;
                    case BlockKind::Dirt:
                        GenerateDirt(x, y);
                        break;
                }
            }
            // Fog covers every row below the top block row, occupied or generated.
            if (y < gridSizeY - 3) {
                // Reported for each cell that should have fog; the blocks are still placed.
                if (!fowBlock) {
                    Log::Error("Grid: fowBlock is not set; no fog is laid");
                    continue;
                }
                GameObject* fog =
                    scene.Instantiate(fowBlock, Vector3(static_cast<float>(x), static_cast<float>(y), 0));
                if (GameObject* parent = fow.get())
                    fog->transform().SetParent(parent, true);
            }
        }
    }
    // The ticket costs the gold counted in the whole field, so the price can be set only after
    // both loops. The row added next is plain dirt and does not change the sum.
    Manager::Instance().SetTicketPrice(zlotoNaPlanszy);
    CreateEmptyRowUnderWorld();
}

// These blocks lie at y = -1, below row 0, so they have neither node nor fog.
void Grid::CreateEmptyRowUnderWorld() {
    for (int32_t x = 0; x < gridSizeX; ++x)
        GenerateDirt(x, -1);
}

GameObject* Grid::GenerateDirt(int32_t x, int32_t y) {
    return Generate(dirtBlock, "dirtBlock", x, y);
}

GameObject* Grid::GenerateStone(int32_t x, int32_t y) {
    return Generate(stoneBlock, "stoneBlock", x, y);
}

GameObject* Grid::GenerateGold(int32_t x, int32_t y) {
    // Gold is counted only once the block really stands, so a cell left empty by a failure does
    // not raise the ticket price.
    GameObject* block = Generate(goldBlock, "goldBlock", x, y);
    if (!block)
        return nullptr;
    if (Block* b = block->GetComponent<Block>())
        zlotoNaPlanszy = Saturating::Add(zlotoNaPlanszy, b->goldValue);
    else
        Log::Warning("Grid: a goldBlock template has no Block component; it adds no gold");
    return block;
}

// Places one random variant of a kind. A missing template or a content error costs just that cell:
// it is logged, null comes back and the building goes on.
GameObject* Grid::Generate(const std::vector<engine::PrefabRef>& variants, const char* kind, int32_t x,
                           int32_t y) {
    if (variants.empty()) {
        Log::Error(std::string("Grid: ") + kind + " has no templates; cell left empty");
        return nullptr;
    }
    // The upper end is exclusive, so three variants give a pick of 0, 1 or 2.
    int32_t pick = engine::Random::Range(0, static_cast<int32_t>(variants.size()));
    const engine::PrefabRef& variant = variants[static_cast<size_t>(pick)];
    if (!variant) {
        Log::Error(std::string("Grid: ") + kind + "[" + std::to_string(pick) + "] is null; cell left empty");
        return nullptr;
    }
    engine::Scene& scene = gameObject()->scene();
    GameObject* block = nullptr;
    try {
        // The cell's indices serve directly as world coordinates, whereas CreateWorld looks for
        // occupants at CellCentre. The two agree when cells are 1 unit wide and the field's bottom
        // left is (-0.5, -0.5).
        block = scene.Instantiate(variant, Vector3(static_cast<float>(x), static_cast<float>(y), 0));
    } catch (const engine::ContentError& e) {
        Log::Error(std::string("Grid: cannot place ") + kind + ": " + e.what());
        return nullptr;
    }
    // 0 to 3 quarter turns, that is 0, -90, -180 or -270 degrees. The turn is drawn only after the
    // block was made, so a failed cell uses up one draw fewer.
    int32_t quarterTurns = engine::Random::Range(0, 4);
    block->transform().SetRotation(-90.0f * static_cast<float>(quarterTurns));
    if (GameObject* parent = diggable.get())
        block->transform().SetParent(parent, true);
    return block;
}

// Works out one cell from the physics world. closers must hold every unwalkable collider that
// could touch this cell's circle; extra ones do no harm, because each is tested exactly here. With
// a nodeRadius of 0.5 the circle has a radius of 0.3.
Node Grid::BuildNode(int32_t x, int32_t y, const std::vector<engine::Collider2D*>& closers) {
    const float walkRadius = nodeRadius - kWalkableMargin;
    Vector2 centre = CellCentre(x, y);
    bool walkable = std::none_of(closers.begin(), closers.end(), [&](const engine::Collider2D* c) {
        return c->OverlapsCircle(centre, walkRadius);
    });
    int32_t movementPenalty = 0;
    // A closed cell needs no ray and keeps a penalty of 0.
    if (walkable) {
        hit = Physics2D::Raycast(centre, kLeft, kCellRayLength);
        if (GameObject* occupant = OccupantOfHit())
            movementPenalty = PenaltyOfLayer(occupant->layer);
    }
    return Node(walkable, Vector3(centre.x, centre.y, 0.0f), x, y, movementPenalty);
}

void Grid::CreateGrid() {
    owed_ = nullptr;  // the nodes come out as new: what a search owed them is moot
    // A negative changeWatch_ means no watch has been started, so there is no record of changes to
    // work from; after a change of size the old cell indices no longer fit.
    if (changeWatch_ < 0 || sizeX_ != gridSizeX || sizeY_ != gridSizeY)
        RebuildGrid();
    else
        UpdateChangedCells();
}

void Grid::RebuildGrid() {
    // From here on the physics world notes what changes on the layers a cell's answer depends on: the
    // closing ones and those the cell's ray sees.
    if (changeWatch_ < 0) {
        // A collider on an unwalkable layer can close a cell even if default rays pass it by, so
        // both sets of layers are watched.
        engine::LayerMask watched = Physics2D::DefaultRaycastLayers();
        watched.value |= unwalkableMask.value;
        changeWatch_ = Physics2D::WatchChanges(watched);
    } else {
        bool overflowed = false;
        Physics2D::TakeChanges(changeWatch_, overflowed);  // all of it is looked at now
    }
    // Every cell is built anew below, so whatever was still waiting is settled by that.
    waitingBoxes_.clear();
    waitingCells_.clear();
    waitingAll_ = false;
    AdoptNodes(FreshNodes());
}

// Replaces the whole node array, so Node pointers handed out earlier, parent links included, are
// no longer valid afterwards. The pending search values are dropped first, or they would later be
// written over nodes they do not belong to.
void Grid::AdoptNodes(std::vector<Node> nodes) {
    owed_ = nullptr;
    grid_ = std::move(nodes);
    sizeX_ = gridSizeX;
    sizeY_ = gridSizeY;
    // New nodes carry no search's values, and the search's copy of the cells follows them.
    searched_.clear();
    searchedAll_ = false;
    SyncAllPassage();
}

// Has to follow each change of a node's walkable or movementPenalty, or the copies keep the old
// answer.
void Grid::SyncPassage(size_t cell) {
    walkableCells_[cell] = grid_[cell].walkable ? 1 : 0;
    movementPenalties_[cell] = grid_[cell].movementPenalty;
}

void Grid::SyncAllPassage() {
    walkableCells_.resize(grid_.size());
    movementPenalties_.resize(grid_.size());
    for (size_t i = 0; i < grid_.size(); ++i)
        SyncPassage(i);
}

// Remembers which nodes carry search values, so that ClearSearched can reset just those. In a
// field of 400 cells up to 100 are listed; the 101st switches to clearing all. Repeated cells are
// not filtered out: they count towards the limit and are simply cleared twice.
void Grid::NoteSearched(const std::vector<int32_t>& cells) {
    if (searchedAll_)
        return;
    // Past a quarter of the field one pass over all nodes is cheaper than visiting them one by one.
    if (searched_.size() + cells.size() > grid_.size() / 4) {
        searchedAll_ = true;
        searched_.clear();
        return;
    }
    searched_.insert(searched_.end(), cells.begin(), cells.end());
}

// Only one set of pending values is held, so an earlier one is written out before it is replaced.
// The grid keeps a bare pointer: owed must stay alive until it is settled or dropped.
void Grid::Owe(OwedNodeValues* owed) {
    Settle();
    owed_ = owed;
}

void Grid::Settle() const {
    if (!owed_)
        return;
    OwedNodeValues* owed = owed_;
    // Cleared before the write, so that a Settle reached from within WriteInto returns at once
    // instead of starting the write again.
    owed_ = nullptr;
    owed->WriteInto(const_cast<Grid&>(*this));  // the grid itself is never const, only a look at it
}

// Resets only what a search leaves behind; walkability, position and penalty stay.
void Grid::ClearSearched() {
    auto clear = [](Node& node) {
        node.gCost = 0;
        node.hCost = 0;
        node.parent = nullptr;
        node.SetHeapIndex(0);
    };
    if (searchedAll_) {
        for (Node& node : grid_)
            clear(node);
    } else {
        // Indices outside the field are passed over; a negative one turns into a huge size_t and
        // fails the same test.
        for (int32_t cell : searched_)
            if (static_cast<size_t>(cell) < grid_.size())
                clear(grid_[static_cast<size_t>(cell)]);
    }
    searched_.clear();
    searchedAll_ = false;
}

std::vector<Node> Grid::FreshNodes() {
    std::vector<Node> fresh;
    fresh.reserve(static_cast<size_t>(gridSizeX) * static_cast<size_t>(gridSizeY));
    const float walkRadius = nodeRadius - kWalkableMargin;
    // What can close a cell (borders, markers) is a handful of colliders: find them once for the whole
    // field and test each cell's circle against those, instead of walking the physics world's tree (which
    // holds every block and fog cell too) once per cell. The answer is the same as a circle query per cell.
    std::vector<engine::Collider2D*> closers;
    if (unwalkableMask.value != 0) {
        // Widened by the circle's radius, so that colliders touching only the outer edge of a
        // border cell are found too.
        const Vector2 reach(walkRadius, walkRadius);
        closers = Physics2D::CollidersInArea(
            CellCentre(0, 0) - reach, CellCentre(gridSizeX - 1, gridSizeY - 1) + reach, unwalkableMask);
    }
    // Columns outside, rows inside: a cell's index is x * gridSizeY + y, so with 10 rows cell (2,
    // 3) is number 23. UpdateChangedCells takes indices apart by the same rule, so the loops must
    // not be swapped.
    for (int32_t x = 0; x < gridSizeX; ++x)
        for (int32_t y = 0; y < gridSizeY; ++y)
            fresh.push_back(BuildNode(x, y, closers));
    return fresh;
}

// Taking the changes empties the watch, so they are kept in waitingBoxes_ until the cells are
// redone. After an overflow the list is incomplete; waitingAll_ then replaces it and stays set
// until RebuildGrid clears it.
void Grid::CollectChanges() {
    if (changeWatch_ < 0)
        return;
    bool overflowed = false;
    std::vector<engine::Bounds> changes = Physics2D::TakeChanges(changeWatch_, overflowed);
    if (overflowed || waitingAll_) {
        waitingAll_ = true;
        waitingBoxes_.clear();
        waitingCells_.clear();
        return;
    }
    waitingBoxes_.insert(waitingBoxes_.end(), changes.begin(), changes.end());
}

std::vector<size_t> Grid::CellsReached() const {
    std::vector<size_t> cells;
    if (grid_.empty())
        return cells;
    const float walkRadius = nodeRadius - kWalkableMargin;
    // A cell's answer depends on what its circle touches and what its ray, leftwards from the centre,
    // meets: a change reaches the cells whose circle or ray come within its box.
    const float reach = std::max(walkRadius, kCellRayLength) + 0.01f;
    // Marks cells already listed, since boxes may overlap and each cell should be redone only
    // once.
    std::vector<uint8_t> seen(grid_.size(), 0);
    for (size_t i : waitingCells_)
        if (i < grid_.size() && !seen[i]) {
            seen[i] = 1;
            cells.push_back(i);
        }
    // Rounded down rather than cut off, so that a point just left of the field falls in cell -1
    // and not in cell 0. The 64-bit result leaves room for boxes far outside.
    auto cellOf = [&](float v, float origin) {
        return static_cast<int64_t>(std::floor((static_cast<double>(v) - origin) / nodeDiameter));
    };
    for (const engine::Bounds& box : waitingBoxes_) {
        // Traced for a 1-unit block at (3, 3), with nodeRadius 0.5 and the bottom left at (-0.5,
        // -0.5): reach is 0.31, the box grows to 2.19 to 3.81 each way, and cells 2 to 4 are hit,
        // nine in all. A box wholly outside the field ends up with its first index past its last,
        // and the loops do not run.
        const Vector2 lo = box.min() - Vector2(reach, reach), hi = box.max() + Vector2(reach, reach);
        const int64_t x0 = std::max<int64_t>(0, cellOf(lo.x, worldBottomLeft.x));
        const int64_t x1 = std::min<int64_t>(sizeX_ - 1, cellOf(hi.x, worldBottomLeft.x));
        const int64_t y0 = std::max<int64_t>(0, cellOf(lo.y, worldBottomLeft.y));
        const int64_t y1 = std::min<int64_t>(sizeY_ - 1, cellOf(hi.y, worldBottomLeft.y));
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y) {
                size_t i = Index(static_cast<int32_t>(x), static_cast<int32_t>(y));
                if (!seen[i]) {
                    seen[i] = 1;
                    cells.push_back(i);
                }
            }
    }
    return cells;
}

void Grid::UpdateChangedCells() {
    CollectChanges();
    // RebuildGrid also clears the waiting state, so nothing is left to do here.
    if (waitingAll_) {
        RebuildGrid();
        return;
    }
    // The nodes come out as new ones would: no search's costs or links left on them.
    ClearSearched();
    // Has to come before the two clears, as it reads both lists.
    const std::vector<size_t> cells = CellsReached();
    waitingBoxes_.clear();
    waitingCells_.clear();
    const float walkRadius = nodeRadius - kWalkableMargin;
    std::vector<engine::Collider2D*> closers;
    for (size_t i : cells) {
        // Takes the index apart again: with 10 rows, 23 gives x = 2 and y = 3.
        const int32_t x = static_cast<int32_t>(i / static_cast<size_t>(sizeY_));
        const int32_t y = static_cast<int32_t>(i % static_cast<size_t>(sizeY_));
        closers.clear();
        if (unwalkableMask.value != 0) {
            const Vector2 centre = CellCentre(x, y), r(walkRadius, walkRadius);
            closers = Physics2D::CollidersInArea(centre - r, centre + r, unwalkableMask);
        }
        // The node is changed in place, so pointers to it stay valid, unlike after a rebuild.
        Node& node = grid_[i];
        Node built = BuildNode(x, y, closers);
        node.walkable = built.walkable;
        node.worldPosition = built.worldPosition;
        node.movementPenalty = built.movementPenalty;
        SyncPassage(i);
    }
}

// Hands out the present values of the nodes that the next CreateGrid would redo. The waiting lists
// are only read, not cleared, so asking does not use up the pending update.
std::vector<Grid::KeptNode> Grid::WaitingNodes() {
    CollectChanges();
    std::vector<KeptNode> out;
    auto keep = [&](size_t i) {
        out.push_back({static_cast<uint32_t>(i), grid_[i].walkable, grid_[i].movementPenalty});
    };
    if (waitingAll_) {
        for (size_t i = 0; i < grid_.size(); ++i)
            keep(i);
        return out;
    }
    for (size_t i : CellsReached())
        keep(i);
    return out;
}

void Grid::RestoreWaitingNodes(const std::vector<KeptNode>& waiting) {
    // The kept cell numbers mean something only in a field of the current size that already has a
    // watch.
    if (changeWatch_ < 0 || sizeX_ != gridSizeX || sizeY_ != gridSizeY)
        return;
    // Brings the other cells up to date and empties the lists first; run after the loop, it would
    // overwrite the values put back there.
    UpdateChangedCells();
    for (const KeptNode& kept : waiting) {
        if (kept.cell >= grid_.size())
            continue;
        grid_[kept.cell].walkable = kept.walkable;
        grid_[kept.cell].movementPenalty = kept.movementPenalty;
        SyncPassage(kept.cell);
        // Queued again, so that the next CreateGrid replaces the old values just restored;
        // otherwise they would stay until something changed nearby.
        waitingCells_.push_back(kept.cell);
    }
    // Every node waited: the next CreateGrid builds them all again, as it would have.
    if (!grid_.empty() && waiting.size() == grid_.size())
        waitingAll_ = true;
}

// Rounds the coordinates straight to indices, so (2.4, 0.8) is cell (2, 1). Like the placing of
// blocks, this counts on cells of 1 unit centred on whole numbers. Points outside the field give
// null.
Node* Grid::NodeFromWorldPoint(Vector2 worldPosition) {
    int32_t x = Mathf::RoundToInt(worldPosition.x);
    int32_t y = Mathf::RoundToInt(worldPosition.y);
    if (!Contains(x, y))
        return nullptr;
    return &NodeAt(x, y);
}

// Fills out in a fixed order, left, below, above, right, and returns how many were found; entries
// past that count are untouched. Cell (0, 0) of a larger field gives two, above and right. The
// additional range tests cover a node whose position lies outside the present field.
int32_t Grid::GetNeighbours(const Node& node, std::array<Node*, 4>& out) {
    int32_t n = 0;
    const int32_t x = node.gridX, y = node.gridY;
    if (x - 1 >= 0 && y >= 0 && y < sizeY_ && x - 1 < sizeX_)
        out[static_cast<size_t>(n++)] = &NodeAt(x - 1, y);
    if (y - 1 >= 0 && x >= 0 && x < sizeX_ && y - 1 < sizeY_)
        out[static_cast<size_t>(n++)] = &NodeAt(x, y - 1);
    if (y + 1 < sizeY_ && x >= 0 && x < sizeX_ && y + 1 >= 0)
        out[static_cast<size_t>(n++)] = &NodeAt(x, y + 1);
    if (x + 1 < sizeX_ && y >= 0 && y < sizeY_ && x + 1 >= 0)
        out[static_cast<size_t>(n++)] = &NodeAt(x + 1, y);
    return n;
}

std::vector<Node*> Grid::GetNeighbours(const Node& node) {
    std::array<Node*, 4> found{};
    int32_t n = GetNeighbours(node, found);
    return std::vector<Node*>(found.begin(), found.begin() + n);
}

// Lays out a field without asking physics. Cells beyond the end of walkable are open, those beyond
// the end of penalty cost 0, and negative sizes become 0. If no change watch has been started, a
// later CreateGrid replaces these nodes with ones read from the colliders.
void Grid::SetNodesForTesting(int32_t sizeX, int32_t sizeY, const std::vector<uint8_t>& walkable,
                              const std::vector<int32_t>& penalty) {
    nodeRadius = 0.5f;
    nodeDiameter = 1.0f;
    // Together with the radius of 0.5 this puts each cell's centre on its own indices, as
    // NodeFromWorldPoint expects.
    worldBottomLeft = Vector2(-0.5f, -0.5f);
    gridSizeX = sizeX > 0 ? sizeX : 0;
    gridSizeY = sizeY > 0 ? sizeY : 0;
    std::vector<Node> fresh;
    fresh.reserve(static_cast<size_t>(gridSizeX) * static_cast<size_t>(gridSizeY));
    for (int32_t x = 0; x < gridSizeX; ++x)
        for (int32_t y = 0; y < gridSizeY; ++y) {
            size_t i = static_cast<size_t>(x) * static_cast<size_t>(gridSizeY) + static_cast<size_t>(y);
            bool w = i < walkable.size() ? walkable[i] != 0 : true;
            int32_t p = i < penalty.size() ? penalty[i] : 0;
            fresh.emplace_back(w, Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f), x, y, p);
        }
    AdoptNodes(std::move(fresh));
}

}  // namespace game
