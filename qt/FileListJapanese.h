// The browse dialog's file list in Japanese: Qt's file model writes sizes, dates and the
// folder type from the desktop's locale and its own English words; this proxy writes them
// as the rest of the program does.
#pragma once

#include <QIdentityProxyModel>

namespace morvane {

class FileListJapanese : public QIdentityProxyModel {
    Q_OBJECT
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

}  // namespace morvane
