#include "game/frontend/help_text.hpp"

#include <array>
#include <string_view>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/language_detect.hpp"

namespace game {

namespace {

// The tutorial pages in reading order. Page 5 is completed with the feedback address.
constexpr std::array<std::string_view, 5> kPolishPages = {
    "Witaj na Dzikim Zachodzie!\n\nZanim rozpoczniesz swoją przygodę przeczytaj kilka zdań o tym co Cię "
    "czeka i jak poruszać się po tym świecie.\n\nTen samouczek możesz ponownie włączyć w 'Opcjach' na "
    "stronie głównej",
    "Twoim zadaniem jest wykopać wystarczającą ilość złota aby zapłacić woźnicy, który zabierze Cię do "
    "następnego miasteczka.\n\nDotknij miejsca na ekranie, do którego chcesz się udać a ja spróbuję znaleźć "
    "najlepszą drogę!",
    "Aby kopać potrzebujesz energii, która będzie się zmniejszać za każdym uderzeniem kilofa. Gdy spadnie do "
    "zera udaj się do sklepu aby ją odnowić.\n\nPodpowiedź: W skałach nie znajdziesz złota ale ponoć jest "
    "szansa, że znajdziesz tam diamenty...",
    "Na powierzchni znajdziesz:\nBank w którym wymienisz zebrane złoto na pieniądze.\nSklep w którym "
    "zaopatrzysz się w niezbędny sprzęt.\nPowóz który zawiezie Cię do następnego miasteczka (spiesz się, "
    "powóz nie będzie czekał wiecznie)",
    "Jeżeli zauważysz błędy lub masz sugestię / pomysł odnośnie gry napisz do mnie:\n",
};

constexpr std::array<std::string_view, 5> kEnglishPages = {
    "Welcome to the Wild West!\n\nBefore you start your adventure, read a few words about what is waiting "
    "for you and how to get around this world.\n\nYou can re-enable this tutorial in 'Options' on the main "
    "page",
    "Your task is to dig enough gold to pay for the ticket to the next town.\n\nTap the place on the screen "
    "you want to go to and I will try to find the best path!",
    "To dig, you need energy that will decrease with every hit of the pickaxe. When it drops to zero, go to "
    "the store to renew it.\n\nHint: You will not find gold in the rocks, but there is a chance that you "
    "will find diamonds there ...",
    "On the surface you will find:\nThe bank where you exchange the collected gold for money.\nShop where "
    "you can buy the necessary equipment.\nA carriage that will take you to the next town (hurry up, the "
    "carriage will not wait forever)",
    "If you see errors or have a suggestion / idea about the game, write to me:\n",
};

}  // namespace

void HelpText::DeclareFields(engine::FieldTable<HelpText>& t) {
    t.Field("pageNumber", &HelpText::pageNumber);
    t.Field("feedbackAddress", &HelpText::feedbackAddress);
}

std::string HelpText::PageText(int32_t page, bool polish, const std::string& feedbackAddress) {
    if (page < 1 || page > static_cast<int32_t>(kPolishPages.size()))
        return std::string();
    const auto& pages = polish ? kPolishPages : kEnglishPages;
    std::string out(pages[static_cast<size_t>(page - 1)]);
    if (page == 5)
        out += feedbackAddress;
    return out;
}

void HelpText::Start() {
    text_ = GetComponent<engine::Text>();
    if (!text_) {
        engine::Log::Error("tutorial page text '" + gameObject()->name + "' has no Text on its object");
        return;
    }
    const bool polish = LanguageDetect::IsPolish(LanguageDetect::GetLanguage());
    text_->SetText(PageText(pageNumber, polish, feedbackAddress));
}

}  // namespace game
