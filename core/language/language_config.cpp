/*
 * Keeps the built-in start-up texts and picks one of them by a language index shared by the whole
 * process. The index is settled on the first call of langIndex(), from the engine's system
 * language and then the edition, unless setLangIndex() has stored one before. Both Text()
 * overloads ask langIndex(), so the first text requested can be what triggers that choice and its
 * log line. The tables are constant; the stored index is the only state that changes.
 */
#include "core/language/language_config.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"

#include <optional>

namespace zq {

// Texts: Chinese, English, Portuguese, French, German, Russian.
const LanguageConfig::Six LanguageConfig::TitleHint{"提示",   "Hint",    "Atenção",
                                                    "Indice", "Hinweis", "Намекать"};
// An entry is found by its position alone: at index 3 Text(BtnAffirm) gives "D'accord". Moving or
// inserting an entry would give the languages after it the wrong text without any compile error.
const LanguageConfig::Six LanguageConfig::BtnAffirm{"确定",     "Confirm",        "Confirme",
                                                    "D'accord", "Bestätigen Sie", "Подтверждать"};
const LanguageConfig::Six LanguageConfig::ResLoadFail{
    "资源下载失败,请重试!",
    "The resource download failed. Please try again!",
    "O download do recurso falhou, tente novamente!",
    "Échec du téléchargement de la ressource, veuillez réessayer !",
    "Ressourcendownload fehlgeschlagen. Bitte versuchen Sie es erneut!",
    "Не удалось загрузить ресурс, попробуйте еще раз!"};
const LanguageConfig::Six LanguageConfig::NetWorkFail{
    "网络连接失败,请重试!",
    "Network connection failure, retry please!",
    "Falha na conexão de rede, tente novamente!",
    "Échec de la connexion réseau, veuillez réessayer !",
    "Netzwerkverbindung fehlgeschlagen, bitte versuchen Sie es erneut!",
    "Не удалось подключиться к сети, попробуйте еще раз!"};
const LanguageConfig::Six LanguageConfig::BtnCancel{"取消",    "Cancel",    "Cancelar",
                                                    "Annuler", "Abbrechen", "Отмена"};
const LanguageConfig::Six LanguageConfig::QuitGame{"是否退出游戏？",
                                                   "Sure to quit game?",
                                                   "Você quer sair do jogo?",
                                                   "Voulez-vous quitter le jeu ?",
                                                   "Möchten Sie das Spiel beenden?",
                                                   "Вы хотите выйти из игры?"};
const LanguageConfig::Six LanguageConfig::BtnQuit{"退出", "Quit", "Saída", "Sortir", "Ausgang", "Выход"};
const LanguageConfig::Six LanguageConfig::BtnCheckAnnouncement{"查看公告", "Announcement",   "Anúncio",
                                                               "Annonce",  "Bekanntmachung", "Oбъявление"};
const LanguageConfig::Six LanguageConfig::MaintenanceTitle{"停服维护",
                                                           "Maintenance",
                                                           "Manutenção fora de serviço",
                                                           "Maintenance hors service",
                                                           "Wartung außer Betrieb",
                                                           "Вне сервисного обслуживания"};
// The \n here is a C++ escape, so the stored text already holds real line breaks. Nothing converts
// these strings later, unlike a language file, where the scanner turns a backslash and n into a
// line end.
const LanguageConfig::Six LanguageConfig::MaintenanceContent{
    "服务器维护中...\n\n您可以前往社区和我们交流",
    "The server is under maintenance.\nGo to the community and communicate with us.",
    "O servidor está em manutenção ... \nVocê pode ir à comunidade para se comunicar conosco",
    "Le serveur est en maintenance... \nvous pouvez vous rendre sur la communauté pour communiquer avec nous",
    "Der Server wird gewartet... \nSie können zur Community gehen, um mit uns zu kommunizieren",
    "Сервер находится на обслуживании ... \nВы можете обратиться к сообществу, чтобы связаться с нами."};
const LanguageConfig::Six LanguageConfig::ForceUpdateContent{
    "版本过低!请前往商店更新!",
    "Current version is no longer supported.\nPlease go to the store to update.",
    "A versão é muito velho! Por favor, vá Google Play para atualizar!!",
    "La version est trop faible ! \nVeuillez vous rendre dans la boutique pour effectuer la mise à jour !",
    "Die Version ist zu niedrig! \nBitte gehen Sie zum Update zum Store!",
    "Слишком низкая версия! \nЗайдите в магазин, чтобы обновить!"};
// Neighbouring literals without a comma join into one entry, so only the commas separate the
// languages. Dropping one would merge two languages, shift the later ones and leave the sixth
// pointer null, from which Text() cannot build a string.
const LanguageConfig::Six LanguageConfig::NewVersionCanUpdateContent{
    "尊敬的领主：《Quorvel》的最新版本已经在商店中上线，当前版本仍可继续使用，您可以点击更新按钮前往商店进行"
    "更新。",
    "Dear Lord,The latest version of Quorvel is available in the store, and the current version is still "
    "available. You can click the Update button to go to the store to update.",
    "Honorável senhor(a) A versão mais recente do Quorvel já está disponível na loja. A versão atual ainda "
    "está disponível. Você pode clicar no botão atualizar para ir à loja para atualizar.",
    "Cher Seigneur,La dernière version de Quorvel est en ligne dans la boutique. La version actuelle est "
    "toujours disponible. Vous pouvez cliquer sur le bouton de mise à jour pour vous rendre dans la boutique "
    "pour la mise à jour.",
    "Sehr geehrte Lord,Die neueste ausgabe Von \"Quorvel\" steht in den läden in den startdaten. Die steht "
    "in den aktuellen ausgaben auch weiterhin in der hand und sie können auf den knopf aktuelles klicken und "
    "in den laden die updates starten.",
    "Уважаемый лорд! Последние версии уже доступны в магазинах, а текущая версия все еще доступна, и вы "
    "можете нажать на кнопку обновления, чтобы добраться до магазина для обновления."};
const LanguageConfig::Six LanguageConfig::BtnGo{"前往",    "Go",      "Vamos para",
                                                "Aller à", "Gehe zu", "Перейти к"};
const LanguageConfig::Six LanguageConfig::BtnUpdate{"更新",          "Update", "Atualizar",
                                                    "Mettre à jour", "Update", "Обновить"};
// French and German repeat the English word here, which keeps the Russian text at index 5.
const LanguageConfig::Six LanguageConfig::BtnReconnect{"重连",      "Reconnect", "Reconectar",
                                                       "Reconnect", "Reconnect", "Переподключиться"};
const LanguageConfig::Six LanguageConfig::BtnContactService{"前往反馈",    "To Feedback", "Ir para Feedback",
                                                            "To Feedback", "To Feedback", "Фидбек"};
// Both entries carry the same text, so Text() gives the same result whichever of the two it picks.
const LanguageConfig::Two LanguageConfig::MaintenanceContentDomestic{"服务器维护中......",
                                                                     "服务器维护中......"};
const LanguageConfig::Two LanguageConfig::ForceUpdateContentDomestic{"版本过低!请前往官网更新!",
                                                                     "版本过低!请前往官网更新!"};
const LanguageConfig::Two LanguageConfig::NewVersionCanUpdateContentDomestic{
    "检测到存在新游戏安装包可供下载，当前版本仍然可以进行游戏，是否前往更新下载页面？",
    "检测到存在新游戏安装包可供下载，当前版本仍然可以进行游戏，是否前往更新下载页面？"};

namespace {
// The one place the index lives, handed out by reference so that langIndex() and setLangIndex()
// work on the same value. As a function-local static it is built on first use and is ready even
// for calls made while other globals are being initialised.
std::optional<std::int32_t>& current() {
    // Empty means that nothing has been chosen yet. A plain integer could not tell that apart from
    // 0, which is Chinese.
    static std::optional<std::int32_t> index;
    return index;
}
} // namespace

// Compares whole names and minds upper and lower case. "ChineseTraditional" gives 0, while
// "Japanese", "german" and an empty string match nothing and end at 1, English. It neither reads
// nor changes the stored index.
std::int32_t LanguageConfig::IndexOfSystemLanguage(std::string_view lang) {
    if (lang == "Chinese" || lang == "ChineseSimplified" || lang == "ChineseTraditional") return 0;
    if (lang == "French") return 3;
    if (lang == "German") return 4;
    if (lang == "Portuguese") return 2;
    if (lang == "Russian") return 5;
    return 1;
}

// The choice is made once and kept: a system language that changes later has no effect, and an
// index stored earlier by setLangIndex() skips this block, log line included.
std::int32_t LanguageConfig::langIndex() {
    if (!current()) {
        // Works without a running engine too: the name is then taken as "English". The result is
        // stored all the same, so an engine started afterwards does not cause a new choice.
        Engine* e = Engine::tryCurrent();
        std::string lang = e ? e->application().systemLanguage : std::string("English");
        std::int32_t index = IndexOfSystemLanguage(lang);
        // Comes after the lookup so that the edition overrides it: "German" first gives 4 and then
        // becomes 0.
        if (kDomesticEdition) index = 0;
        current() = index;
        // Logs the system language, not the index, so the log can say "German" while the texts are
        // Chinese.
        EngineLog::instance().info(lang);
    }
    return *current();
}

// Stores the value unchecked and regardless of the edition; Text() deals with values outside the
// tables. It takes effect from the next lookup, and strings already returned stay as they are.
void LanguageConfig::setLangIndex(std::int32_t index) { current() = index; }

std::string LanguageConfig::Text(const Six& texts) {
    std::int32_t i = langIndex();
    // An index outside 0 to 5 falls back to English: after setLangIndex(9) the entry read is 1.
    // The range test comes before the cast, since a negative index would turn into a huge unsigned
    // one.
    return texts[static_cast<std::size_t>(i >= 0 && i < 6 ? i : 1)];
}

std::string LanguageConfig::Text(const Two& texts) {
    std::int32_t i = langIndex();
    // Only index 1 selects the second entry. Every other value, such as 3 or -1, reads entry 0 and
    // so stays inside the array.
    return texts[static_cast<std::size_t>(i == 1 ? 1 : 0)];
}

} // namespace zq
