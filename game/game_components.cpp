// Every component type of the game, by the name scene files give it.
#include "game/game_components.hpp"

#include "engine/core/component_registry.hpp"
#include "game/autoplay/attract_mode.hpp"
#include "game/autoplay/demo_label.hpp"
#include "game/frontend/button_click_sound.hpp"
#include "game/frontend/continue_mine_button.hpp"
#include "game/frontend/help_text.hpp"
#include "game/frontend/help_window_manager.hpp"
#include "game/frontend/music_manager.hpp"
#include "game/frontend/set_help_state.hpp"
#include "game/frontend/set_music_state.hpp"
#include "game/frontend/set_sound_state.hpp"
#include "game/frontend/share_button.hpp"
#include "game/frontend/start_menu_manager.hpp"
#include "game/frontend/start_mine_button.hpp"
#include "game/gameplay/camera_controll.hpp"
#include "game/gameplay/cloud.hpp"
#include "game/gameplay/cloud_cather.hpp"
#include "game/gameplay/find_sparkle.hpp"
#include "game/gameplay/foots.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/mine_card.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/tap_mark.hpp"
#include "game/gameplay/time_left_display.hpp"
#include "game/hud/backpack_capacity_display.hpp"
#include "game/hud/bank_display.hpp"
#include "game/hud/coins_missing.hpp"
#include "game/hud/diamonds_display.hpp"
#include "game/hud/energy_display.hpp"
#include "game/hud/floating_text.hpp"
#include "game/hud/gold_display.hpp"
#include "game/hud/ledders_display.hpp"
#include "game/hud/shop_item_level.hpp"
#include "game/hud/shop_price_label.hpp"
#include "game/hud/ticket_price.hpp"
#include "game/i18n/fixed_label.hpp"
#include "game/i18n/shop_composed_labels.hpp"
#include "game/i18n/title_translate.hpp"
#include "game/pathfinding/pathfinding.hpp"
#include "game/town/bank.hpp"
#include "game/town/game_ending.hpp"
#include "game/town/sklep.hpp"
#include "game/town/woz.hpp"
#include "game/world/block.hpp"
#include "game/world/fow_destroyer.hpp"
#include "game/world/grid.hpp"
#include "game/world/mine_border.hpp"

namespace game {

// Ties each name used in scene files to a C++ type, so it has to run before a scene naming one of
// these types is loaded. The compiler does not compare the string with the template argument: a
// mismatched pair still builds. Renaming a class is harmless to scenes while its string stays, but
// changing the string cuts off the scenes that use it. A new component type needs its header
// included above and a line here.
void RegisterGameComponents() {
    using engine::RegisterComponent;
    RegisterComponent<AttractMode>("AttractMode");
    RegisterComponent<ButtonClickSound>("ButtonClickSound");
    RegisterComponent<HelpText>("HelpText");
    RegisterComponent<HelpWindowManager>("HelpWindowManager");
    RegisterComponent<MusicManager>("MusicManager");
    RegisterComponent<ShareButton>("ShareButton");
    RegisterComponent<StartMenuManager>("StartMenuManager");
    // One registration serves many buttons: the level select has one of these per mine, told apart
    // by the LevelNumber field.
    RegisterComponent<StartMineButton>("StartMineButton");
    RegisterComponent<ContinueMineButton>("ContinueMineButton");
    // SetMusicState and SetSoundState look for the slider on their own game object, so a scene has
    // to place them there; elsewhere their Update does nothing.
    RegisterComponent<SetMusicState>("SetMusicState");
    RegisterComponent<SetSoundState>("SetSoundState");
    RegisterComponent<SetHelpState>("SetHelpState");
    // The types from here to ShowTutorial have no include of their own name above. They come from
    // headers named otherwise, so an include that looks unused by its name may still be needed
    // here.
    RegisterComponent<StartButton>("StartButton");
    RegisterComponent<Options>("Options");
    RegisterComponent<MoreGames>("MoreGames");
    RegisterComponent<Share>("Share");
    RegisterComponent<Quit>("Quit");
    RegisterComponent<Music>("Music");
    RegisterComponent<Sfx>("Sfx");
    RegisterComponent<ShowTutorial>("ShowTutorial");
    RegisterComponent<TitleTranslate>("TitleTranslate");
    // The game's number is part of these type names, not a field as in StartMineButton, so a
    // further game would need new types and new lines.
    RegisterComponent<Game1Title>("Game1Title");
    RegisterComponent<Game1Desc>("Game1Desc");
    RegisterComponent<Game2Title>("Game2Title");
    RegisterComponent<Game2Desc>("Game2Desc");
    RegisterComponent<Game3Title>("Game3Title");
    RegisterComponent<Game3Desc>("Game3Desc");
    // The camera's "player" field refers to a Player, which is registered further down; no line in
    // this list uses the result of another.
    RegisterComponent<CameraControll>("CameraControll");
    RegisterComponent<Cloud>("Cloud");
    // Scene names are matched as text, so CloudCather, like CameraControll and LeddersDisplay, has
    // to be spelled the same here and in the scenes.
    RegisterComponent<CloudCather>("CloudCather");
    RegisterComponent<Foots>("Foots");
    RegisterComponent<TapMark>("TapMark");
    RegisterComponent<FindSparkle>("FindSparkle");
    RegisterComponent<GameplayManager>("GameplayManager");
    RegisterComponent<Player>("Player");
    RegisterComponent<BackpackCapacityDisplay>("BackpackCapacityDisplay");
    RegisterComponent<BankDisplay>("BankDisplay");
    RegisterComponent<DiamondsDisplay>("DiamondsDisplay");
    RegisterComponent<EnergyDisplay>("EnergyDisplay");
    RegisterComponent<FloatingText>("FloatingText");
    RegisterComponent<GoldDisplay>("GoldDisplay");
    RegisterComponent<LeddersDisplay>("LeddersDisplay");
    // Each of the six item price types from here to ShopLampDisplayPrice has its own name;
    // registering ShopPriceLabel below does not cover them.
    RegisterComponent<ShopBackpackDisplayPrice>("ShopBackpackDisplayPrice");
    RegisterComponent<ShopBootsDisplayPrice>("ShopBootsDisplayPrice");
    // Here "Display" stands before the item, unlike in the neighbouring names, so a search for the
    // usual pattern misses this one.
    RegisterComponent<ShopDisplayMiningpickPrice>("ShopDisplayMiningpickPrice");
    RegisterComponent<ShopEnergyDisplayPrice>("ShopEnergyDisplayPrice");
    RegisterComponent<ShopLadderDisplayPrice>("ShopLadderDisplayPrice");
    RegisterComponent<ShopLampDisplayPrice>("ShopLampDisplayPrice");
    RegisterComponent<ShopPriceLabel>("ShopPriceLabel");
    RegisterComponent<TicketPrice>("TicketPrice");
    RegisterComponent<CoinsMissing>("CoinsMissing");
    RegisterComponent<ShopItemLevel>("ShopItemLevel");
    RegisterComponent<TimeLeftDisplay>("TimeLeftDisplay");
    RegisterComponent<MineCard>("MineCard");
    // The list does not follow the folders strictly: DemoLabel and AttractMode both come from the
    // autoplay headers but stand far apart. Search the whole list before adding a type.
    RegisterComponent<DemoLabel>("DemoLabel");
    // As with the menu texts above, the types from here to PlecakOpis come from headers that do
    // not bear their names.
    RegisterComponent<TapToStart>("TapToStart");
    RegisterComponent<Back>("Back");
    RegisterComponent<Paused>("Paused");
    RegisterComponent<DigHintDesc>("DigHintDesc");
    RegisterComponent<ToSurface>("ToSurface");
    RegisterComponent<Continue>("Continue");
    RegisterComponent<Restart>("Restart");
    RegisterComponent<Home>("Home");
    RegisterComponent<Close>("Close");
    RegisterComponent<Next>("Next");
    RegisterComponent<Prev>("Prev");
    RegisterComponent<TimeIsUpDesc>("TimeIsUpDesc");
    RegisterComponent<Go>("Go");
    RegisterComponent<Transport>("Transport");
    RegisterComponent<LevelEndDesc>("LevelEndDesc");
    RegisterComponent<ButyOpis>("ButyOpis");
    RegisterComponent<MiningpickOpis>("MiningpickOpis");
    RegisterComponent<LadderBuyCoinsDesc>("LadderBuyCoinsDesc");
    RegisterComponent<LampOpis>("LampOpis");
    RegisterComponent<BuyItemsForDiamondsDesc>("BuyItemsForDiamondsDesc");
    RegisterComponent<DrabinaOpis>("DrabinaOpis");
    RegisterComponent<EnergyOpis>("EnergyOpis");
    RegisterComponent<PlecakOpis>("PlecakOpis");
    // From here to the end, each type has a header of its own name among the includes, so a type
    // and its include can be removed together.
    RegisterComponent<Pathfinding>("Pathfinding");
    RegisterComponent<Bank>("Bank");
    RegisterComponent<Sklep>("Sklep");
    RegisterComponent<Woz>("Woz");
    RegisterComponent<GameEnding>("GameEnding");
    RegisterComponent<Block>("Block");
    RegisterComponent<FowDestroyer>("FowDestroyer");
    // Short names such as Grid and Block are found in namespace game; the using declaration at the
    // top brings in RegisterComponent alone from the engine.
    RegisterComponent<Grid>("Grid");
    RegisterComponent<MineBorder>("MineBorder");
}

}  // namespace game
