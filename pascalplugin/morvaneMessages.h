// Every text morvane shows or answers, in one table (UTF-8 here; texts
// bound for the user pass through the active code page).
#pragma once

namespace kx::morvane::msg {

// Identity.
inline constexpr const char* kPluginId = "{41B25819-407F-43B6-8112-1D94B1F88C6A}";
inline constexpr const char* kPluginName = "KX Script";
inline constexpr const char* kPluginVersion = "0.0.0.1";
inline constexpr const char* kDescriptionRussian = "Плагин для управления KX при помощи скрипта.";
inline constexpr const char* kDescriptionEnglish = "Plugin for KX control by script";
inline constexpr const char* kEmail = "morvane@kestrix.invalid";
inline constexpr const char* kHomepage = "https://kestrix.invalid/plugins/morvane";
inline constexpr const char* kLegalNotice = "Freeware. Scripts run with the rights of the host.";
inline constexpr const char* kMinHostVersion = "5.0.2";

// The four message boxes. A second line may follow with the reason.
inline constexpr const char* kPluginInitError = "Ошибка в PluginInit";
inline constexpr const char* kScriptThreadError = "Ошибка в TScriptThread.Execute";
inline constexpr const char* kEventThreadError = "Ошибка в TEventThread.Execute";
inline constexpr const char* kBeforeUnloadError = "Ошибка в BeforeUnload";

// The script contract.
inline constexpr const char* kScriptFolder = "Plugins";
inline constexpr const char* kScriptFile = "Plugins/script.txt";
inline constexpr const char* kSyntaxType = "PascalScript";
inline constexpr const char* kDoActionDeclaration =
    "function DoAction(action: String; parameters: String): String;";
inline constexpr const char* kDoActionName = "DOACTION";
inline constexpr const char* kEventFunction = "EventRaised";

// How long BeforeUnload lets the script finish before it stops it, in
// seconds; the environment variable overrides the default.
inline constexpr const char* kUnloadTimeoutVariable = "KX_MORVANE_UNLOAD_TIMEOUT";
inline constexpr double kDefaultUnloadTimeoutSeconds = 5.0;

}  // namespace kx::morvane::msg
