// Every text Tambrel shows or logs, in one table, so they can be reviewed
// together and tests can name them. The texts are UTF-8 here; Ansi() turns
// one into the active code page before it is written anywhere.
#pragma once

#include <string>
#include <string_view>

namespace kx::tambrel::msg {

// Identity of the plug-in.
inline constexpr std::string_view kPluginId = "{D33A4C0E-D3E9-4043-B235-10D360E08F90}";
inline constexpr std::string_view kPluginName = "Kestrix Scripting Plug-in";
inline constexpr std::string_view kPluginVersion = "0.1.1.1";
inline constexpr std::string_view kDescriptionRussian =
    "Плагин для KX, для управления с помощью скриптов (JScript, VBScript)";
inline constexpr std::string_view kDescriptionEnglish = "Kestrix Scripting Plug-in (JScript, VBScript)";
inline constexpr std::string_view kEmail = "scripting@kestrix.invalid";
inline constexpr std::string_view kHomepage = "none";
inline constexpr std::string_view kLegalNotice =
    "Kestrix Scripting Plug-in. Provided as is, without warranty of any kind.";
inline constexpr std::string_view kMinHostVersion = "5.0.2";

// Host actions.
inline constexpr std::string_view kGetPluginDir = "GetPluginDir";
inline constexpr std::string_view kGetTempDir = "GetTempDir";

// Files in the plug-in folder.
inline constexpr std::string_view kConfigFile = "Tambrel.config";
inline constexpr std::string_view kLogFile = "Tambrel.log";
inline constexpr std::string_view kIniFile = "Tambrel.ini";
inline constexpr std::string_view kErrorLogExtension = ".error.log";
inline constexpr std::string_view kPluginDirPrefix = "($PluginDir)/";

// Main log (level in the comment).
inline constexpr std::string_view kLogPluginInit = "PluginInit";                                 // 0
inline constexpr std::string_view kLogBeforeUnload = "BeforeUnload";                             // 0
inline constexpr std::string_view kLogException = "Ошибка: %s";                                  // 1
inline constexpr std::string_view kLogLoadingFrom = "Загрузка из файла: %s";                      // 10
inline constexpr std::string_view kLogSections = "Секций: %d";                                   // 10
inline constexpr std::string_view kLogSectionStart = "Разбор секции: %s";                        // 10
inline constexpr std::string_view kLogSectionDone = "Разбор секции %s завершен";                 // 10
inline constexpr std::string_view kLogLoadFailed = "Ошибка при разборе скрипта %s: %s";          // 10
inline constexpr std::string_view kLogRegistryEvent = "TScriptKX EventRaised - Type: %s, Data: %s";  // 50
inline constexpr std::string_view kLogConfigure = "PluginConfigure";                             // 100
inline constexpr std::string_view kLogHostEvent = "Interface EventRaised - Type: %s, Data: %s";  // 100
inline constexpr std::string_view kLogScriptError = "Ошибка в скрипте %s";                       // 150
inline constexpr std::string_view kLogSourceNumber = "%s (%d)";                                  // 150
inline constexpr std::string_view kLogDescriptionText = "%s в строке %s";                        // 150
inline constexpr std::string_view kLogLineColumn = "Строка %d, столбец %d";                      // 150
inline constexpr std::string_view kLogEventType = "EventType: %s";                               // 150
inline constexpr std::string_view kLogEventData = "EventData: %s";                               // 150

// Load failures of a script.
inline constexpr std::string_view kFileNotFound = "Не найден файл: %s";
inline constexpr std::string_view kNoEventRaised = "В скрипте не найдена функция EventRaised";
inline constexpr std::string_view kEventRaisedArgs = "Количество параметров функции EventRaised не равно 2";
inline constexpr std::string_view kEventRaisedNoResult = "Нет возвращаемого параметра функции EventRaised";
inline constexpr std::string_view kCannotOpenFile = "Cannot open file \"%s\"";
inline constexpr std::string_view kUnknownRunError = "Неопознаная ошибка исполнения скрипта";

// Error reports.
inline constexpr std::string_view kReportDate = "Дата %s";

// Script states as the manager window shows them.
inline constexpr std::string_view kStateRunning = "Работает";
inline constexpr std::string_view kStateNotStarted = "Не запущен";
inline constexpr std::string_view kStateStopped = "Остановлен";
inline constexpr std::string_view kStateErrors = "Ошибки";

// Open-dialog filter of the extension map.
inline constexpr std::string_view kAllFiles = "Все файлы|*.*";

// Entry points of the script contract, and the plug-in's own events as the
// scripts see them (ASCII, so WideAscii() gives them in UTF-16 for free).
inline constexpr std::string_view kEventRaised = "EventRaised";
inline constexpr std::string_view kHostObjectName = "KX";
inline constexpr std::string_view kPluginInitEvent = "PluginInit";
inline constexpr std::string_view kBeforeUnloadEvent = "BeforeUnload";
inline constexpr std::string_view kDataAuto = "auto";
inline constexpr std::string_view kDataReload = "reload";

}  // namespace kx::tambrel::msg

namespace kx::tambrel {

// A UTF-8 text of the table in the active code page.
std::string Ansi(std::string_view utf8);

}  // namespace kx::tambrel
