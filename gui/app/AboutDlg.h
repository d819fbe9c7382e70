// "About": the program's icon, what it is, its version and a line naming its maker with a link
// to the maker's web site.
#pragma once

#include <QDialog>

namespace korvel::gui {

class AboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent = nullptr);
};

} // namespace korvel::gui
