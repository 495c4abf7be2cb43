/*
 * Holds the counters of the mine being played and the arithmetic that changes them. StartGame
 * derives the opening values from stored upgrade levels, the Add and Remove methods then move them
 * through Saturating, and counters() with SetCounters carries them out and back as one value. The
 * digging time is computed from a pick level alone and touches no state. Callers share one object,
 * reached through the game's context.
 */
#include "game/state/manager.hpp"

#include "game/state/game_context.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/state/saturating.hpp"

namespace game {
Manager& Manager::Instance() {
    return GameContext::Current().manager();
}

// Goes through Find, so asking creates neither the context nor the Manager; false as well when no
// engine runs.
bool Manager::HasInstance() {
    const GameContext* context = GameContext::Find();
    return context && context->hasManager();
}

// The fog destroyer size, ticket price and movement flag are not touched here and carry over from
// before.
void Manager::StartGame() {
    playerEnergy_ = playerBaseEnergy;
    // Levels scale the starting stock: ladder level 3 gives 3 * 20 = 60 ladders.
    ladders_ = Saturating::Mul(PrefsManager::GetLadderMultiplayer(), buyCountLadder);
    backpackCapacity_ = Saturating::Mul(PrefsManager::GetBackpackMultiplayer(), buyBackpackSpace);
    backpackCoinPriceMultiplayer_ = 1;
    bootsCoinPriceMultimpayer_ = 1;
    lampCoinPriceMultiplayer_ = 1;
    miningPickCoinPriceMultiplayer_ = 1;
    playerGold_ = 0;
    bank_ = 0;
    miningPickMultiplayer_ = PrefsManager::GetMiningPickMultiplayer();
    bootsMultiplayer_ = PrefsManager::GetBootsMultiplayer();
}

// Filled by position, so the order must match the fields of Counters; all are int32_t, and a
// swapped pair would still compile.
Manager::Counters Manager::counters() const {
    return {playerGold_,
            ladders_,
            playerEnergy_,
            backpackCapacity_,
            bank_,
            bootsMultiplayer_,
            fogDestroyerSizeMultiplayer_,
            miningPickMultiplayer_,
            backpackCoinPriceMultiplayer_,
            bootsCoinPriceMultimpayer_,
            lampCoinPriceMultiplayer_,
            miningPickCoinPriceMultiplayer_,
            ticketPrice_};
}

// A counter left out here would keep its current value after a resume.
void Manager::SetCounters(const Counters& c) {
    playerGold_ = c.playerGold;
    ladders_ = c.ladders;
    playerEnergy_ = c.playerEnergy;
    backpackCapacity_ = c.backpackCapacity;
    bank_ = c.bank;
    bootsMultiplayer_ = c.bootsMultiplayer;
    fogDestroyerSizeMultiplayer_ = c.fogDestroyerSizeMultiplayer;
    miningPickMultiplayer_ = c.miningPickMultiplayer;
    backpackCoinPriceMultiplayer_ = c.backpackCoinPriceMultiplayer;
    bootsCoinPriceMultimpayer_ = c.bootsCoinPriceMultimpayer;
    lampCoinPriceMultiplayer_ = c.lampCoinPriceMultiplayer;
    miningPickCoinPriceMultiplayer_ = c.miningPickCoinPriceMultiplayer;
    ticketPrice_ = c.ticketPrice;
}

// Level 3 gives 2.0 - 2.0 * 0.3 = 1.4 s; level 9 would give 0.2 s and is raised to 0.3.
float Manager::DigTime(int32_t pickLevel) {
    const float t = baseDiggingTime - baseDiggingTime * (buyExtraMiningTime * static_cast<float>(pickLevel));
    return t > minDiggingTime ? t : minDiggingTime;
}

bool Manager::MiningPickAtBest(int32_t pickLevel) {
    return pickLevel == INT32_MAX || !(DigTime(pickLevel + 1) < DigTime(pickLevel));
}

// Dividing first drops the remainder: 100 gold gives 33 * 12 = 396, and 2 gold gives 0.
void Manager::SetTicketPrice(int32_t goldOnStage) {
    ticketPrice_ = Saturating::Mul(goldOnStage / 3, GoldPrice);
}

void Manager::AddGold(int32_t gold) {
    playerGold_ = Saturating::Add(playerGold_, gold);
}
void Manager::RemoveGold(int32_t gold) {
    playerGold_ = Saturating::Sub(playerGold_, gold);
}
void Manager::AddLadders(int32_t ledders) {
    ladders_ = Saturating::Add(ladders_, ledders);
}

// Unlike gold, energy and bank, ladders stop at 0: taking 8 from 5 leaves 0.
void Manager::RemoveLadders(int32_t ledders) {
    int32_t left = Saturating::Sub(ladders_, ledders);
    ladders_ = left <= 0 ? 0 : left;
}

void Manager::AddEnergy(int32_t energy) {
    playerEnergy_ = Saturating::Add(playerEnergy_, energy);
}
void Manager::RemoveEnergy(int32_t energy) {
    playerEnergy_ = Saturating::Sub(playerEnergy_, energy);
}
void Manager::AddBackpackCapacity(int32_t capacity) {
    backpackCapacity_ = Saturating::Add(backpackCapacity_, capacity);
}
void Manager::AddBank(int32_t amount) {
    bank_ = Saturating::Add(bank_, amount);
}
void Manager::RemoveBank(int32_t amount) {
    bank_ = Saturating::Sub(bank_, amount);
}

void Manager::AddBootsMultiplayer(int32_t multiplayer) {
    bootsMultiplayer_ = Saturating::Add(bootsMultiplayer_, multiplayer);
}

void Manager::AddMiningMultiplayer(int32_t multiplayer) {
    miningPickMultiplayer_ = Saturating::Add(miningPickMultiplayer_, multiplayer);
}

// Replaces the value, where the other multiplier methods add to theirs.
void Manager::SetFogDestroyerSizeMultiplayer(int32_t multiplayer) {
    fogDestroyerSizeMultiplayer_ = multiplayer;
}

// The price factors start at 1 after StartGame, so adding 1 makes this one 2.
void Manager::AddBackpackCoinPriceMultiplayer(int32_t multiplayer) {
    backpackCoinPriceMultiplayer_ = Saturating::Add(backpackCoinPriceMultiplayer_, multiplayer);
}

void Manager::AddBootsCoinPriceMultimpayer(int32_t multiplayer) {
    bootsCoinPriceMultimpayer_ = Saturating::Add(bootsCoinPriceMultimpayer_, multiplayer);
}

void Manager::AddLampCoinPriceMultiplayer(int32_t multiplayer) {
    lampCoinPriceMultiplayer_ = Saturating::Add(lampCoinPriceMultiplayer_, multiplayer);
}

void Manager::AddMiningPickCoinPriceMultiplayer(int32_t multiplayer) {
    miningPickCoinPriceMultiplayer_ = Saturating::Add(miningPickCoinPriceMultiplayer_, multiplayer);
}

}  // namespace game
