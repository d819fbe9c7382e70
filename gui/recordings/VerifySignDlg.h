// The "Verify digital sign" dialog: an audio file, its signature and a public key checked
// against each other, as often as the user likes before closing.
#pragma once

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

namespace korvel::gui {

class VerifySignDlg : public QDialog {
    Q_OBJECT
public:
    // The fields start with the paths entered last time.
    explicit VerifySignDlg(QWidget* parent = nullptr);

    // "Verify" (or Enter): checks the three files and tells the verdict; the dialog stays open.
    void verify();
    // Closing in any way keeps the three paths for next time.
    void done(int result) override;

    QLineEdit* field(int which) const { return fields_[which]; }

private:
    void browse(int which);

    std::array<QLineEdit*, 3> fields_{};
};

// Shows the dialog modally over parent and returns when it is closed.
void runVerifySignDialog(QWidget* parent);

} // namespace korvel::gui
