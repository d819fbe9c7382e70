// The column titles and their alignments that a list's model keeps for its header, as ListColumns
// gives them.
#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace korvel::gui {

class HeaderTitles {
public:
    explicit HeaderTitles(int columns) : titles_(static_cast<size_t>(columns)), alignments_(titles_.size()) {}

    // The header's title (also as its tip) or alignment; nothing for other roles or sections.
    QVariant data(int section, Qt::Orientation orientation, int role) const;
    // Keeps a title or alignment; false for other roles or sections (the model then emits nothing).
    bool set(int section, Qt::Orientation orientation, const QVariant& value, int role);

private:
    bool holds(int section, Qt::Orientation orientation) const;

    std::vector<QString> titles_;
    std::vector<QVariant> alignments_;
};

} // namespace korvel::gui
