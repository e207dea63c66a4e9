// The texts of the manager window and the entry dialog (UTF-8).
#pragma once

namespace kx::tambrel::ui::text {

inline constexpr char kManagerCaption[] = "Управление скриптами";
inline constexpr char kColumnScript[] = "Скрипт";
inline constexpr char kColumnState[] = "Состояние";
inline constexpr char kStateWithErrors[] = "%s[%d]";
inline constexpr char kReportFile[] = "Tambrel.txt";
inline constexpr char kGetTempDir[] = "GetTempDir";

inline constexpr char kCaptionAdding[] = "Добавление";
inline constexpr char kCaptionEditing[] = "Редактирование";
inline constexpr char kLabelName[] = "Название";
inline constexpr char kLabelLanguage[] = "Язык";
inline constexpr char kLabelScript[] = "Скрипт";
inline constexpr char kLabelErrorLimit[] = "Ошибок до остановки скрипта";
inline constexpr char kCheckLogErrors[] = "Вести лог ошибок";
inline constexpr char kCancel[] = "Отмена";
inline constexpr char kOk[] = "OK";
inline constexpr char kBrowse[] = "...";

inline constexpr char kNoDisplay[] = "Окно управления скриптами не показано: нет дисплея (%s)";
inline constexpr char kReportNotWritten[] = "Отчёт об ошибках не записан: %s";

}  // namespace kx::tambrel::ui::text
