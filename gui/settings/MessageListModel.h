// The validation messages under the settings list: the validation pass writes into it, and each
// message keeps the setting it concerns ("No errors" concerns none).
#pragma once

#include "settings/MessageSink.h"

#include <QAbstractListModel>
#include <vector>

namespace korvel::gui {

class MessageListModel : public QAbstractListModel, public MessageSink {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void clear() override;
    void add(const std::string& text, SettingItem* item) override;
    bool empty() const override { return messages_.empty(); }

    // The setting of the message at row; nullptr for none.
    SettingItem* itemAt(int row) const;
    QString textAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Message {
        QString text;
        SettingItem* item;
    };
    std::vector<Message> messages_;
};

} // namespace korvel::gui
