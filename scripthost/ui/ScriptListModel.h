// The rows of the manager window's list: row i is the script at index i of
// the registry, its texts asked for whenever the view paints it. Only the
// number of rows the view was last told is kept, as Qt needs it to report
// rows coming and going.
#pragma once

#include <QAbstractTableModel>

namespace kx::tambrel {
struct TPluginState;
class TScript;
}  // namespace kx::tambrel

namespace kx::tambrel::ui {

// "Работает", or "Остановлен[2]" with recorded errors.
QString StateCell(const TScript& script);

class TScriptListModel final : public QAbstractTableModel {
 public:
  explicit TScriptListModel(const TPluginState& state, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Takes the registry's row count and repaints every row.
  void SetRowCount();
  // The script of `row`, or null when the registry has no such row.
  TScript* ScriptAt(int row) const;

 private:
  int RegistryCount() const;

  const TPluginState& state_;
  int rows_ = 0;
};

}  // namespace kx::tambrel::ui
