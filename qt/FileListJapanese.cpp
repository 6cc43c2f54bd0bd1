/*
 * Rewrites the display text of the size, type and modified columns with a fixed Japanese locale,
 * whatever the desktop uses. Other columns, other roles and any source that is not a
 * QFileSystemModel pass through unchanged.
 */
#include "FileListJapanese.h"

#include <QFileSystemModel>
#include <QLocale>

namespace morvane {
namespace {

// The columns of Qt's file model.
enum Column { kName = 0, kSize = 1, kType = 2, kModified = 3 };

}  // namespace

QVariant FileListJapanese::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr || !index.isValid()) {
        return QIdentityProxyModel::data(index, role);
    }
    // The file model's own calls need its own indexes, not the proxy's.
    const QModelIndex source = mapToSource(index);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    switch (index.column()) {
        case kSize:
            // A folder's size cell stays blank.
            return files->isDir(source) ? QString()
                                        : japanese.formattedDataSize(files->size(source));
        case kType:
            // Only folders get this word; a file keeps the source model's type text.
            return files->isDir(source) ? QStringLiteral("フォルダー")
                                        : QIdentityProxyModel::data(index, role);
        case kModified:
            return japanese.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
    }
}

}  // namespace morvane
