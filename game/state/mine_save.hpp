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
    static constexpr uint32_t kFormat = 1;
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

    bool operator==(const MineSave&) const = default;

    /// The bytes of the record.
    std::string Encode() const;
    /// Reads a record; false with the reason in `error` when the bytes are not a whole save of this
    /// format or hold values no mine can have (out of range, not finite, marks that do not fit the
    /// counts). Nothing is checked against a scene here.
    static bool Decode(std::string_view bytes, MineSave& out, std::string& error);
};

}  // namespace game
