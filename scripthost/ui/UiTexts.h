// The texts of the manager window and the entry dialog, in Tambrel's
// message table (UTF-8; FromUtf8() makes them Qt texts).
#pragma once

#include <string_view>

namespace kx::tambrel::msg {

inline constexpr std::string_view kManagerCaption = "Управление скриптами";
inline constexpr std::string_view kColumnScript = "Скрипт";
// The heading of every section but 0.
inline constexpr std::string_view kColumnState = "Состояние";
// StateCell uses this only with at least one recorded error; without errors the state stands
// alone.
inline constexpr std::string_view kStateWithErrors = "%s[%d]";
// Start, Stop, Reload, Error and Param act on the selected row and are enabled by its script's
// state.
inline constexpr std::string_view kButtonStart = "Start";
inline constexpr std::string_view kButtonStop = "Stop";
inline constexpr std::string_view kButtonReload = "Reload";
inline constexpr std::string_view kButtonError = "Error";
inline constexpr std::string_view kButtonParam = "Param";
// The three "All" captions belong to buttons that need no selection and stay enabled.
inline constexpr std::string_view kButtonStartAll = "Start All";
inline constexpr std::string_view kButtonStopAll = "Stop All";
inline constexpr std::string_view kButtonReloadAll = "Reload All";
inline constexpr std::string_view kButtonAdd = "+";
inline constexpr std::string_view kButtonDelete = "-";
inline constexpr std::string_view kButtonClose = "Close";
// Joined directly to the host's temporary directory. The name is fixed, so each report has the
// same path as long as that directory stays the same.
inline constexpr std::string_view kReportFile = "Tambrel.txt";

inline constexpr std::string_view kCaptionAdding = "Добавление";
inline constexpr std::string_view kCaptionEditing = "Редактирование";
inline constexpr std::string_view kLabelName = "Название";
inline constexpr std::string_view kLabelLanguage = "Язык";
// The same word as kColumnScript but a text of its own, so either can change without the other.
inline constexpr std::string_view kLabelScript = "Скрипт";
inline constexpr std::string_view kLabelErrorLimit = "Ошибок до остановки скрипта";
inline constexpr std::string_view kCheckLogErrors = "Вести лог ошибок";
inline constexpr std::string_view kCancel = "Отмена";
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kBrowse = "...";

// The placeholder takes the reason that TQtApplication::Acquire gives.
inline constexpr std::string_view kNoDisplay = "Окно управления скриптами не показано: нет дисплея (%s)";
// The placeholder takes the report's full path.
inline constexpr std::string_view kReportNotWritten = "Отчёт об ошибках не записан: %s";

}  // namespace kx::tambrel::msg
