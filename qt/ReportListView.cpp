#include "ReportListView.h"

#include <QHeaderView>
#include <QTableView>

#include "DialogTemplate.h"
#include "DisplayText.h"

namespace morvane {

ReportListModel::ReportListModel(const std::vector<std::string>& entries, std::string_view columns,
                                 QObject* parent)
    : QAbstractTableModel(parent), m_entries(entries) {
    m_columns = ToDisplay(columns).split(QLatin1Char('\t'));
    m_rows = static_cast<int>(m_entries.size());
}

void ReportListModel::Reload() {
    beginResetModel();
    m_rows = static_cast<int>(m_entries.size());
    endResetModel();
}

int ReportListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    const auto row = static_cast<std::size_t>(index.row());
    // Rows past the dialog model's end stay blank until the next reload.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_rows ||
        row >= m_entries.size()) {
        return {};
    }
    return ToDisplay(ReportCell(m_entries[row], index.column()));
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_columns.size()) {
        return {};
    }
    return m_columns[section];
}

// A table, which is what assistive technology is told it is: rows of cells under their
// column headers, without the grid and the row numbers a spreadsheet shows.
QAbstractItemView* MakeReportView(QWidget* parent, const std::vector<std::string>& entries,
                                  std::string_view columns, ReportListModel*& model) {
    auto* view = new QTableView(parent);
    model = new ReportListModel(entries, columns, view);
    view->setModel(model);
    view->setShowGrid(false);
    view->verticalHeader()->hide();
    // Every row has the same height, so the view lays out 100,000 rows without asking.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    // The rows only show; nothing is chosen in them.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons after it, as it does on Windows, instead of
    // walking its cells.
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    // The last column (a short word) fits its text; the others share the rest of the
    // width and grow with the window, so a longer name shows more.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(model->columnCount() - 1,
                                                   QHeaderView::ResizeToContents);
    view->horizontalHeader()->setSectionsMovable(false);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

}  // namespace morvane
