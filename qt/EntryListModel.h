// The entries of one list box as a Qt item model for the view that shows them. It reads
// the dialog model's entries in place; the row count and the widest entry are taken
// again only on Reload, so the view sees one reset however many entries changed.
#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QSize>
#include <string>
#include <vector>

namespace morvane {

class EntryListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    EntryListModel(const std::vector<std::string>& entries, const QFont& font,
                   QObject* parent = nullptr);

    void Reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    QSize MeasureRow() const;

    const std::vector<std::string>& m_entries;
    QFont m_font;
    int m_rows = 0;
    QSize m_rowSize;
};

}  // namespace morvane
