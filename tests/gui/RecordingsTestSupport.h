// Helpers for the Recordings page tests: a main window on the Recordings page, connected to a
// virtual recorder with the sample recordings, and the rows as the list shows them.
#pragma once

#include "GuiTestSupport.h"
#include "app/MainDlg.h"
#include "app/Pages.h"
#include "recordings/RecordingsModel.h"
#include "recordings/RecordingsPage.h"
#include "recordings/RecordingsView.h"

#include <QTest>

namespace korvel::test {

class RecordingsWindow : public WindowOnPage<gui::RecordingsPage> {
public:
    RecordingsWindow() {
        setup.options.demo = true;
        setup.start();
    }

    // The volume folder of the recorder, where the page lists "records".
    std::filesystem::path records() const { return setup.recorder->volumeRoot() / "records"; }

    // Opens the window on the Recordings page; true once every row has its details.
    bool open() {
        showOn(RECORDINGS_PAGE);
        return QTest::qWaitFor([this] { return page->detailsDone(); }, 8000);
    }
    // Closes the window, which saves what the page keeps.
    void close() {
        window.reset();
        page = nullptr;
        device.reset();
    }

    gui::RecordingsView* view() const { return page->view(); }
    gui::RecordingsModel* model() const { return page->model(); }

    QStringList column(int column) const {
        QStringList texts;
        for (int row = 0; row < model()->rowCount(); ++row)
            texts << model()->index(row, column).data().toString();
        return texts;
    }
    QStringList names() const { return column(0); }
    QString cell(const QString& name, int column) const {
        return model()->index(static_cast<int>(names().indexOf(name)), column).data().toString();
    }
    QStringList selectedNames() const {
        QStringList selected;
        for (const QModelIndex& index : view()->selectionModel()->selectedRows())
            selected << index.data().toString();
        selected.sort();
        return selected;
    }
    // Selects exactly these rows; the first becomes the current row.
    void select(const QStringList& wanted) const {
        view()->selectionModel()->clearSelection();
        for (const QString& name : wanted) {
            const QModelIndex index = model()->index(static_cast<int>(names().indexOf(name)), 0);
            view()->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            if (name == wanted.front())
                view()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    }
    QString currentName() const { return view()->currentIndex().siblingAtColumn(0).data().toString(); }
    QString listedFolder() const { return QString::fromStdString(page->location().listedFolder()); }
};

} // namespace korvel::test
