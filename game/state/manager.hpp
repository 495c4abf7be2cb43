#pragma once
#include <cstdint>

namespace game {

/// The run state of the current mine (counters, upgrade levels in force, price factors, ticket price,
/// the movement flag) and the game's tuning constants. One per run of the engine (kept in the game's
/// context), created on first use, reset by StartGame at every mine start; it outlives scene changes.
///
/// Counters are int32. Every Add/Remove saturates at the ends of the int32 range instead of
/// overflowing (callers check amounts before they spend, so this only guards against runaway input).
class Manager {
  public:
    // ---- tuning constants ----
    static constexpr int32_t GoldPrice = 12;
    static constexpr int32_t priceLadderCoins = 20;
    static constexpr int32_t priceLadderDiamonds = 10;
    static constexpr int32_t buyCountLadder = 20;
    static constexpr int32_t priceBackpackCoins = 20;
    static constexpr int32_t priceBackpackDiamonds = 10;
    static constexpr int32_t buyBackpackSpace = 10;
    static constexpr int32_t priceBootsCoins = 20;
    static constexpr int32_t priceBootsDiamonds = 5;
    static constexpr float buyBootsExtraSpeed = 0.1f;
    static constexpr int32_t priceLampCoins = 20;
    static constexpr int32_t priceLampDiamonds = 10;
    static constexpr int32_t buyLampExtraView = 1;
    static constexpr int32_t priceMiningpickTimeCoins = 20;
    static constexpr int32_t priceMiningpickTimeDiamonds = 5;
    static constexpr float buyExtraMiningTime = 0.1f;
    static constexpr float baseDiggingTime = 2.0f;
    /// The shortest digging time a point of move cost can take, whatever the pick: without it pick level
    /// 10 would dig in no time at all and higher levels in less than none.
    static constexpr float minDiggingTime = 0.3f;
    static constexpr float basePlayerSpeed = 0.04f;
    static constexpr int32_t priceEnergy = 10;
    static constexpr int32_t playerBaseEnergy = 100;
    static constexpr float oneStarPercent = 0.1f;
    static constexpr float twoStarPercent = 0.4f;
    static constexpr float threeStartPercent = 0.7f;

    /// Every counter of the run state but the movement flag, as one value: what a saved mine in progress
    /// keeps of it.
    struct Counters {
        int32_t playerGold = 0;
        int32_t ladders = 0;
        int32_t playerEnergy = 0;
        int32_t backpackCapacity = 0;
        int32_t bank = 0;
        int32_t bootsMultiplayer = 0;
        int32_t fogDestroyerSizeMultiplayer = 0;
        int32_t miningPickMultiplayer = 0;
        int32_t backpackCoinPriceMultiplayer = 0;
        int32_t bootsCoinPriceMultimpayer = 0;
        int32_t lampCoinPriceMultiplayer = 0;
        int32_t miningPickCoinPriceMultiplayer = 0;
        int32_t ticketPrice = 0;
        bool operator==(const Counters&) const = default;
    };
    /// Seconds of digging per point of move cost with the mining pick at `pickLevel`: 2.0 s without an
    /// upgrade, 0.2 s less for every level, never below `minDiggingTime`.
    static float DigTime(int32_t pickLevel);
    /// Whether the pick at `pickLevel` is at its best: one more level would dig no faster.
    static bool MiningPickAtBest(int32_t pickLevel);

    /// The running engine's Manager, created (every value 0 or false) on the first call of the run.
    static Manager& Instance();
    /// Whether Instance() has created the Manager in this run yet (the automation dump shows null until
    /// then).
    static bool HasInstance();

    /// Resets the run state for a new mine from the persisted upgrade levels (reads ladder, backpack,
    /// pick, boots in that order; each read writes its default first when the stored level is <= 0).
    void StartGame();
    /// TicketPrice = (goldOnStage / 3, truncated) * GoldPrice, saturating.
    void SetTicketPrice(int32_t goldOnStage);

    void AddGold(int32_t gold);
    void RemoveGold(int32_t gold);
    void AddLadders(int32_t ledders);
    /// Ladders - ledders, or 0 when that would be 0 or less.
    void RemoveLadders(int32_t ledders);
    void AddEnergy(int32_t energy);
    /// Energy may go below 0: callers check before they spend.
    void RemoveEnergy(int32_t energy);
    void AddBackpackCapacity(int32_t capacity);
    void AddBank(int32_t amount);
    void RemoveBank(int32_t amount);
    void AddBootsMultiplayer(int32_t multiplayer);
    void AddMiningMultiplayer(int32_t multiplayer);
    void SetFogDestroyerSizeMultiplayer(int32_t multiplayer);
    void AddBackpackCoinPriceMultiplayer(int32_t multiplayer);
    void AddBootsCoinPriceMultimpayer(int32_t multiplayer);
    void AddLampCoinPriceMultiplayer(int32_t multiplayer);
    void AddMiningPickCoinPriceMultiplayer(int32_t multiplayer);

    // ---- run state, readable by everyone ----
    int32_t PlayerGold() const { return playerGold_; }
    int32_t Ladders() const { return ladders_; }
    int32_t PlayerEnergy() const { return playerEnergy_; }
    int32_t BackpackCapacity() const { return backpackCapacity_; }
    int32_t Bank() const { return bank_; }
    int32_t BootsMultiplayer() const { return bootsMultiplayer_; }
    int32_t FogDestroyerSizeMultiplayer() const { return fogDestroyerSizeMultiplayer_; }
    int32_t MiningPickMultiplayer() const { return miningPickMultiplayer_; }
    int32_t BackpackCoinPriceMultiplayer() const { return backpackCoinPriceMultiplayer_; }
    int32_t BootsCoinPriceMultimpayer() const { return bootsCoinPriceMultimpayer_; }
    int32_t LampCoinPriceMultiplayer() const { return lampCoinPriceMultiplayer_; }
    int32_t MiningPickCoinPriceMultiplayer() const { return miningPickCoinPriceMultiplayer_; }
    int32_t TicketPrice() const { return ticketPrice_; }
    /// False while taps must be ignored (town windows, pause, time up).
    bool PlayerCanMove() const { return playerCanMove_; }
    /// The counters as they stand.
    Counters counters() const;
    /// Puts back counters taken by counters() (a resumed mine); the movement flag is left as it is.
    void SetCounters(const Counters& c);

    /// The one run-state value others may write directly.
    void SetPlayerCanMove(bool canMove) { playerCanMove_ = canMove; }

  private:
    friend class GameContext;
    Manager() = default;

    int32_t playerGold_ = 0;
    int32_t ladders_ = 0;
    int32_t playerEnergy_ = 0;
    int32_t backpackCapacity_ = 0;
    int32_t bank_ = 0;
    int32_t bootsMultiplayer_ = 0;
    int32_t fogDestroyerSizeMultiplayer_ = 0;
    int32_t miningPickMultiplayer_ = 0;
    int32_t backpackCoinPriceMultiplayer_ = 0;
    int32_t bootsCoinPriceMultimpayer_ = 0;
    int32_t lampCoinPriceMultiplayer_ = 0;
    int32_t miningPickCoinPriceMultiplayer_ = 0;
    bool playerCanMove_ = false;
    int32_t ticketPrice_ = 0;
};

}  // namespace game
