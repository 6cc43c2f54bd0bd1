// A list box with the report style, shown as rows of columns: the column names come
// from the control's caption (tab-separated), each row's cells from one entry of the
// dialog model (NUL-separated), read in place, so 100,000 rows cost one reset.
#pragma once

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

class ReportListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    ReportListModel(const std::vector<std::string>& entries, std::string_view columns,
                    QObject* parent = nullptr);

    void Reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const std::vector<std::string>& m_entries;
    QStringList m_columns;
    int m_rows = 0;
};

// The view and its model (owned by the view) for a report list box over entries.
QAbstractItemView* MakeReportView(QWidget* parent, const std::vector<std::string>& entries,
                                  std::string_view columns, ReportListModel*& model);

}  // namespace morvane
