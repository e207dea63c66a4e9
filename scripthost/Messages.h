// Every text Tambrel shows or logs, in one table, so they can be reviewed
// together and tests can name them. The texts are UTF-8 here; Ansi() turns
// one into the active code page before it is written anywhere.
#pragma once

#include <string>
#include <string_view>

namespace kx::tambrel::msg {

// Identity of the plug-in.
inline constexpr const char* kPluginId = "{D33A4C0E-D3E9-4043-B235-10D360E08F90}";
inline constexpr const char* kPluginName = "Kestrix Scripting Plug-in";
inline constexpr const char* kPluginVersion = "0.1.1.1";
inline constexpr const char* kDescriptionRussian =
    "Плагин для KX, для управления с помощью скриптов (JScript, VBScript)";
inline constexpr const char* kDescriptionEnglish = "Kestrix Scripting Plug-in (JScript, VBScript)";
inline constexpr const char* kEmail = "scripting@kestrix.invalid";
inline constexpr const char* kHomepage = "none";
inline constexpr const char* kLegalNotice =
    "Kestrix Scripting Plug-in. Provided as is, without warranty of any kind.";
inline constexpr const char* kMinHostVersion = "5.0.2";

// Host actions.
inline constexpr const char* kGetPluginDir = "GetPluginDir";

// Files in the plug-in folder.
inline constexpr const char* kConfigFile = "Tambrel.config";
inline constexpr const char* kLogFile = "Tambrel.log";
inline constexpr const char* kIniFile = "Tambrel.ini";
inline constexpr const char* kErrorLogExtension = ".error.log";
inline constexpr const char* kPluginDirPrefix = "($PluginDir)/";

// Main log (level in the comment).
inline constexpr const char* kLogPluginInit = "PluginInit";                                 // 0
inline constexpr const char* kLogBeforeUnload = "BeforeUnload";                             // 0
inline constexpr const char* kLogException = "Ошибка: %s";                                  // 1
inline constexpr const char* kLogLoadingFrom = "Загрузка из файла: %s";                      // 10
inline constexpr const char* kLogSections = "Секций: %d";                                   // 10
inline constexpr const char* kLogSectionStart = "Разбор секции: %s";                        // 10
inline constexpr const char* kLogSectionDone = "Разбор секции %s завершен";                 // 10
inline constexpr const char* kLogLoadFailed = "Ошибка при разборе скрипта %s: %s";          // 10
inline constexpr const char* kLogRegistryEvent = "TScriptKX EventRaised - Type: %s, Data: %s";  // 50
inline constexpr const char* kLogConfigure = "PluginConfigure";                             // 100
inline constexpr const char* kLogHostEvent = "Interface EventRaised - Type: %s, Data: %s";  // 100
inline constexpr const char* kLogScriptError = "Ошибка в скрипте %s";                       // 150
inline constexpr const char* kLogSourceNumber = "%s (%d)";                                  // 150
inline constexpr const char* kLogDescriptionText = "%s в строке %s";                        // 150
inline constexpr const char* kLogLineColumn = "Строка %d, столбец %d";                      // 150
inline constexpr const char* kLogEventType = "EventType: %s";                               // 150
inline constexpr const char* kLogEventData = "EventData: %s";                               // 150

// Load failures of a script.
inline constexpr const char* kFileNotFound = "Не найден файл: %s";
inline constexpr const char* kNoEventRaised = "В скрипте не найдена функция EventRaised";
inline constexpr const char* kEventRaisedArgs = "Количество параметров функции EventRaised не равно 2";
inline constexpr const char* kEventRaisedNoResult = "Нет возвращаемого параметра функции EventRaised";
inline constexpr const char* kCannotOpenFile = "Cannot open file \"%s\"";
inline constexpr const char* kUnknownRunError = "Неопознаная ошибка исполнения скрипта";

// Error reports.
inline constexpr const char* kReportDate = "Дата %s";

// Script states as the manager window shows them.
inline constexpr const char* kStateRunning = "Работает";
inline constexpr const char* kStateNotStarted = "Не запущен";
inline constexpr const char* kStateStopped = "Остановлен";
inline constexpr const char* kStateErrors = "Ошибки";

// Open-dialog filter of the extension map.
inline constexpr const char* kAllFiles = "Все файлы|*.*";

// Entry points of the script contract, and the plug-in's own events as the
// scripts see them.
inline constexpr const char* kEventRaised = "EventRaised";
inline constexpr const char16_t* kEventRaisedWide = u"EventRaised";
inline constexpr const char* kHostObjectName = "KX";
inline constexpr const char16_t* kPluginInitWide = u"PluginInit";
inline constexpr const char16_t* kBeforeUnloadWide = u"BeforeUnload";
inline constexpr const char16_t* kDataAutoWide = u"auto";
inline constexpr const char16_t* kDataReloadWide = u"reload";

}  // namespace kx::tambrel::msg

namespace kx::tambrel {

// A UTF-8 text of the table in the active code page.
std::string Ansi(std::string_view utf8);

}  // namespace kx::tambrel
