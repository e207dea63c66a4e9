// Every text morvane shows or answers, in one table (UTF-8 here; texts
// bound for the user pass through the active code page).
#pragma once

#include <string_view>

namespace kx::morvane::msg {

// Identity.
inline constexpr std::string_view kPluginId = "{41B25819-407F-43B6-8112-1D94B1F88C6A}";
inline constexpr std::string_view kPluginName = "KX Script";
inline constexpr std::string_view kPluginVersion = "0.0.0.1";
inline constexpr std::string_view kDescriptionRussian = "Плагин для управления KX при помощи скрипта.";
inline constexpr std::string_view kDescriptionEnglish = "Plugin for KX control by script";
inline constexpr std::string_view kEmail = "morvane@kestrix.invalid";
inline constexpr std::string_view kHomepage = "https://kestrix.invalid/plugins/morvane";
inline constexpr std::string_view kLegalNotice = "Freeware. Scripts run with the rights of the host.";
inline constexpr std::string_view kMinHostVersion = "5.0.2";

// The four message boxes. A second line may follow with the reason.
inline constexpr std::string_view kPluginInitError = "Ошибка в PluginInit";
inline constexpr std::string_view kScriptThreadError = "Ошибка в TScriptThread.Execute";
inline constexpr std::string_view kEventThreadError = "Ошибка в TEventThread.Execute";
inline constexpr std::string_view kBeforeUnloadError = "Ошибка в BeforeUnload";

// The script contract.
inline constexpr std::string_view kScriptFolder = "Plugins";
inline constexpr std::string_view kScriptFile = "Plugins/script.txt";
inline constexpr std::string_view kSyntaxType = "PascalScript";
inline constexpr std::string_view kDoActionDeclaration =
    "function DoAction(action: String; parameters: String): String;";
inline constexpr std::string_view kDoActionName = "DOACTION";
inline constexpr std::string_view kEventFunction = "EventRaised";

// How long BeforeUnload lets the script finish before it stops it, in
// seconds; the environment variable overrides the default.
inline constexpr std::string_view kUnloadTimeoutVariable = "KX_MORVANE_UNLOAD_TIMEOUT";
inline constexpr double kDefaultUnloadTimeoutSeconds = 5.0;

}  // namespace kx::morvane::msg
