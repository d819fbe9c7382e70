/*
 * Builds the progress dialogs for the signing and unrolling jobs from the generic ExecuteDlg, then
 * reworks its two path labels. captionPaths finds the two labels by object name, removes them from
 * the dialog's box layout and puts them back at the higher one's old position, each under a new
 * caption label. The unroll dialog also fills both labels with the job's paths and shows them at
 * once.
 */
#include "recordings/FileJobDialogs.h"

#include "recordings/SignJob.h"
#include "recordings/UnrollJob.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>

namespace korvel::gui {

namespace {

// Puts a caption above each of the dialog's two path lines, the first caption's path on top.
void captionPaths(ExecuteDlg& dialog, const char* firstName, const QString& firstCaption,
                  const char* secondName, const QString& secondCaption) {
    // If the layout is not a QBoxLayout or either label is missing, the dialog is left unchanged.
    auto* layout = qobject_cast<QBoxLayout*>(dialog.layout());
    auto* first = dialog.findChild<QLabel*>(QLatin1String(firstName));
    auto* second = dialog.findChild<QLabel*>(QLatin1String(secondName));
    if (layout == nullptr || first == nullptr || second == nullptr)
        return;
    // For example, if the labels sit at indices 3 and 2, at is 2, and the inserts fill indices 2
    // to 5 with caption, first label, caption, second label.
    const int at = std::min(layout->indexOf(first), layout->indexOf(second));
    layout->removeWidget(first);
    layout->removeWidget(second);
    int index = at;
    for (const auto& [label, caption] : {std::pair{first, firstCaption}, std::pair{second, secondCaption}}) {
        auto* title = new QLabel(caption, &dialog);
        title->setObjectName(label->objectName() + QStringLiteral("Caption"));
        // The path line is read out with its caption, and set in below it.
        label->setAccessibleDescription(caption);
        // Indents the path two average character widths, so it sits visibly under its caption.
        label->setIndent(label->fontMetrics().averageCharWidth() * 2);
        layout->insertWidget(index++, title);
        layout->insertWidget(index++, label);
    }
}

} // namespace

std::unique_ptr<ExecuteDlg> makeSignDialog(SignJob& job, QWidget* parent) {
    auto dialog = std::make_unique<ExecuteDlg>(job, parent);
    // The destination label goes on top for signing; the unroll dialog below puts the source
    // first.
    captionPaths(*dialog, "destination",
                 QCoreApplication::translate("FileJobDialogs", "Creating digital sign"), "source",
                 QCoreApplication::translate("FileJobDialogs", "for file"));
    return dialog;
}

std::unique_ptr<ExecuteDlg> makeUnrollDialog(UnrollJob& job, QWidget* parent) {
    auto dialog = std::make_unique<ExecuteDlg>(job, parent);
    captionPaths(*dialog, "source", QCoreApplication::translate("FileJobDialogs", "File"), "destination",
                 QCoreApplication::translate("FileJobDialogs", "unroll to"));
    for (const auto& [name, path] :
         {std::pair{"source", &job.source()}, std::pair{"destination", &job.destination()}}) {
        auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
        // show() makes the paths visible from the start.
        label->setText(QString::fromStdString(*path));
        label->show();
    }
    return dialog;
}

} // namespace korvel::gui
