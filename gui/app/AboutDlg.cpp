/*
 * Builds the About dialog as a fixed-size grid. The application icon spans the first three rows on
 * the left, beside the product line, the version and the maker's link. A separator and a single
 * default OK button run across the bottom.
 */
#include "app/AboutDlg.h"

#include "app/About.h"
#include "app/Icons.h"
#include "app/Translation.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace korvel::gui {

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(tr("About"));

    auto* icon = new QLabel(this);
    icon->setPixmap(applicationIcon().pixmap(48, 48));
    auto* product = new QLabel(coreText(PRODUCT_LINE), this);
    product->setObjectName(QStringLiteral("product"));
    auto* version = new QLabel(this);
    version->setObjectName(QStringLiteral("version"));
    // VERSION_FORMAT is used as a printf-style format. Each number is passed as unsigned so that
    // its type is fixed for the format's conversions.
    version->setText(QString::asprintf(qPrintable(coreText(VERSION_FORMAT)), unsigned{KORVEL_VERSION_MAJOR},
                                       unsigned{KORVEL_VERSION_MINOR}, unsigned{KORVEL_VERSION_PATCH}));
    auto* maker = new QLabel(this);
    maker->setObjectName(QStringLiteral("makerLink"));
    maker->setTextFormat(Qt::RichText);
    // Keyboard link access together with TabFocus lets Tab reach the link and the keyboard
    // activate it.
    maker->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    maker->setFocusPolicy(Qt::TabFocus);
    maker->setText(tr("Developed by %1")
                       .arg(QStringLiteral("<a href=\"%1\">%2</a>")
                                .arg(QString::fromLatin1(MAKER_WEB_SITE), QString::fromLatin1(MAKER_NAME))));
    // The label does not open links itself, so an activated link is handed to QDesktopServices,
    // which opens it in the system's default handler.
    connect(maker, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(product, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(maker, 2, 1);
    layout->addWidget(separator, 3, 0, 1, 2);
    layout->addWidget(buttons, 4, 0, 1, 2);
    layout->setHorizontalSpacing(16);
    // SetFixedSize gives the dialog its layout's size and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace korvel::gui
