#include "EntryListModel.h"

#include <QFontMetrics>
#include <algorithm>

#include "DisplayText.h"

namespace morvane {
namespace {

// Only the entries longest in bytes are measured: a list of 100,000 names is not laid
// out to find its widest one, and width follows byte length closely enough.
constexpr std::size_t kMeasuredEntries = 32;
constexpr int kRowPadding = 2;
constexpr int kTextMargin = 8;

}  // namespace

EntryListModel::EntryListModel(const std::vector<std::string>& entries, const QFont& font,
                               QObject* parent)
    : QAbstractListModel(parent), m_entries(entries), m_font(font) {
    m_rows = static_cast<int>(m_entries.size());
    m_rowSize = MeasureRow();
}

void EntryListModel::Reload() {
    beginResetModel();
    m_rows = static_cast<int>(m_entries.size());
    m_rowSize = MeasureRow();
    endResetModel();
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    const auto row = static_cast<std::size_t>(index.row());
    // The dialog model may have moved on since the last reload; rows past its end are
    // blank until the next one.
    if (!index.isValid() || index.row() >= m_rows || row >= m_entries.size()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return ToDisplay(m_entries[row]);
        case Qt::SizeHintRole:
            // The view takes every row's size from the first (uniform item sizes), so the
            // first row carries the widest entry's width for the horizontal scroll bar.
            return m_rowSize;
        default:
            return {};
    }
}

QSize EntryListModel::MeasureRow() const {
    std::vector<const std::string*> longest;
    longest.reserve(kMeasuredEntries + 1);
    const auto longer = [](const std::string* a, const std::string* b) {
        return a->size() > b->size();
    };
    for (const std::string& entry : m_entries) {
        if (longest.size() < kMeasuredEntries) {
            longest.push_back(&entry);
            std::push_heap(longest.begin(), longest.end(), longer);
        } else if (entry.size() > longest.front()->size()) {
            std::pop_heap(longest.begin(), longest.end(), longer);
            longest.back() = &entry;
            std::push_heap(longest.begin(), longest.end(), longer);
        }
    }
    const QFontMetrics metrics(m_font);
    int width = 0;
    for (const std::string* entry : longest) {
        width = std::max(width, metrics.horizontalAdvance(ToDisplay(*entry)));
    }
    return QSize(width + kTextMargin, metrics.height() + kRowPadding);
}

}  // namespace morvane
