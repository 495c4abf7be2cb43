#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector.hpp"
#include "game/state/manager.hpp"

namespace game {

/// A mine in progress as the player left it: what a resumed mine needs to play on exactly as it would
/// have. The blocks and fog are kept as marks over the mine as it was built (one bit per block or fog
/// cell, in the order the mine built them), since the mine is built again from the random state it was
/// first built from. Encode/Decode turn it into the bytes of the store's record and back.
struct MineSave {
    /// The layout of the bytes; a save of another layout is refused (set aside), never guessed at.
    static constexpr uint32_t kFormat = 2;
    /// The record of the store it is kept under.
    static constexpr const char* kRecord = "mine";

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const Point&) const = default;
    };
    /// A footprint still ahead of the miner: where it lies and which way it points.
    struct Print {
        float x = 0.0f;
        float y = 0.0f;
        float rotation = 0.0f;
        bool operator==(const Print&) const = default;
    };
    /// One step of the route still to walk.
    struct Step {
        int32_t x = 0;
        int32_t y = 0;
        bool walkable = true;
        int32_t movementPenalty = 0;
        engine::Vector3 worldPosition;
        bool operator==(const Step&) const = default;
    };

    int32_t mine = 1;   ///< the mine's number
    std::string scene;  ///< the mine's scene
    int32_t gridSizeX = 0;
    int32_t gridSizeY = 0;
    /// A fingerprint of the blocks as the mine was built: a save is only put back on the same mine.
    uint64_t layout = 0;
    uint32_t blockCount = 0;  ///< blocks the mine was built with
    uint32_t fogCount = 0;    ///< fog cells the mine was built with
    /// Counts the saves of this mine: a later save of it has a higher number.
    uint32_t serial = 0;

    std::string buildRandom;  ///< the random source as the mine's build began
    std::string random;       ///< the random source at the save

    Manager::Counters counters;
    float timeLeft = 0.0f;
    bool ticketPaid = false;
    /// Game seconds since the countdown's last pass (0 to its 0.1 s step).
    double countdownElapsed = 0.0;
    /// Game seconds the clock had run past the last physics step (0 to one step).
    double stepPhase = 0.0;
    bool bankClicked = false;
    bool shopClicked = false;
    bool wozClicked = false;

    engine::Vector3 miner;
    float minerFacing = 1.0f;  ///< the miner's x scale: 1 right, -1 left
    engine::Vector3 camera;
    bool cameraApproachX = false;  ///< the camera was on its way to the miner on that axis
    bool cameraApproachY = false;
    engine::Vector2 travelDestination;

    std::vector<bool> blocksGone;  ///< per block of the build: dug away
    std::vector<bool> fogGone;     ///< per fog cell of the build: cleared
    std::vector<Point> ladders;    ///< ladders placed since the build
    std::vector<Point> markers;    ///< cells closed by a dig beside them
    std::vector<Print> footprints;
    bool hasPath = false;
    std::vector<Step> path;
    std::vector<Point> clouds;  ///< the sky's clouds, in scene order

    /// A dig under way: the block (its place in the build's order) until it comes out, then the short
    /// settling pause after it; what the dig still does when the block is out; the game seconds left of
    /// its current wait.
    struct Dig {
        bool underWay = false;
        bool settling = false;
        uint32_t block = 0;
        float digTime = 0.0f;  ///< the seconds a unit of a block's cost takes, as the last dig set them
        double left = 0.0;
        bool ladderAfter = false;
        bool ladderNow = false;
        bool ladderBeforeLadder = false;
        bool ladderUpEmpty = false;
        bool blockingLeftRight = false;
        bool operator==(const Dig&) const = default;
    };
    Dig dig;
    /// A node of the walkability grid that waits to be looked at again (the world changed under it since
    /// the grid's last update), as it stood.
    struct WaitingNode {
        uint32_t cell = 0;  ///< flat index, x-major
        bool walkable = true;
        int32_t movementPenalty = 0;
        bool operator==(const WaitingNode&) const = default;
    };
    std::vector<WaitingNode> waitingNodes;
    bool minerRunning = false;  ///< the miner's animation flags
    bool minerDigging = false;
    std::string minerState;  ///< the miner's animation state, and how far into it
    float minerStateTime = 0.0f;

    bool operator==(const MineSave&) const = default;

    /// The bytes of the record.
    std::string Encode() const;
    /// Reads a record; false with the reason in `error` when the bytes are not a whole save of this
    /// format or hold values no mine can have (out of range, not finite, marks that do not fit the
    /// counts). Nothing is checked against a scene here.
    static bool Decode(std::string_view bytes, MineSave& out, std::string& error);
};

}  // namespace game
