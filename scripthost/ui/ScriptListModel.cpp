/*
 * Presents the script registry as a table of two columns. Cell texts are read from the registry at
 * each request, while the row count is the cached rows_, which only SetRowCount changes; it has to
 * be called after scripts come or go. ScriptAt checks the live registry, so a row that the view
 * still shows but the registry has lost gives an empty cell.
 */
#include "scripthost/ui/ScriptListModel.h"

#include "platform/text/codepage.h"
#include "platform/text/message_format.h"
#include "scripthost/CScriptHost.h"
#include "scripthost/PluginState.h"
#include "scripthost/ui/QtText.h"
#include "scripthost/ui/UiTexts.h"

namespace kx::tambrel::ui {

QString StateCell(const TScript& script) {
  const QString state = FromAnsi(StateText(script.State()));
  if (script.Errors().empty()) return state;
  // The state goes in as UTF-8, the encoding of the message table.
  return FromUtf8(FormatMessage(msg::kStateWithErrors, {state.toStdString(), script.Errors().size()}));
}

TScriptListModel::TScriptListModel(const TPluginState& state, QObject* parent)
    : QAbstractTableModel(parent), state_(state) {}

int TScriptListModel::RegistryCount() const {
  return state_.ScriptHost ? static_cast<int>(state_.ScriptHost->Scripts().size()) : 0;
}

TScript* TScriptListModel::ScriptAt(int row) const {
  if (row < 0 || row >= RegistryCount()) return nullptr;
  return state_.ScriptHost->Scripts()[static_cast<std::size_t>(row)].get();
}

// A valid parent is a cell, and cells in a table have no children.
int TScriptListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TScriptListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TScriptListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole) return {};
  const TScript* script = ScriptAt(index.row());
  if (!script) return {};
  return index.column() == 0 ? FromAnsi(script->Name()) : StateCell(*script);
}

QVariant TScriptListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return FromUtf8(section == 0 ? msg::kColumnScript : msg::kColumnState);
}

void TScriptListModel::SetRowCount() {
  const int count = RegistryCount();
  if (count > rows_) {
    // Both bounds are inclusive: growing from 3 rows to 5 reports rows 3 to 4.
    beginInsertRows(QModelIndex(), rows_, count - 1);
    rows_ = count;
    endInsertRows();
  } else if (count < rows_) {
    // The rows are reported as leaving at the end, whichever script was deleted; dataChanged below
    // makes the view reread the texts that moved up.
    beginRemoveRows(QModelIndex(), count, rows_ - 1);
    rows_ = count;
    endRemoveRows();
  }
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, 1));
}

}  // namespace kx::tambrel::ui
