/*
 * Stays hidden until the first deliver(), then keeps the latest path in path_, from which the
 * label, the folder button and every resize work. Files and folders are both opened through the
 * replaceable open function, which reports failure through a callback; each callback carries its
 * own copy of the path and does not touch the widget.
 */
#include "windows/forms/SavedReportBar.h"

#include "windows/forms/DesktopOpen.h"
#include "windows/forms/Icons.h"
#include "windows/service/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

SavedReportBar::SavedReportBar(QWidget* parent)
    : QWidget(parent), lbPath(new QLabel(this)),
      bnFolder(new QPushButton(commonIcon(CommonIcon::Folder), QStringLiteral("Открыть папку"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    // The stretch factor gives the label all the spare width, which showPath() then measures to
    // see how much of the path fits.
    row->addWidget(lbPath, 1);
    row->addWidget(bnFolder);
    lbPath->setObjectName(QStringLiteral("lbSavedReport"));
    lbPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path is shortened in its middle; the whole of it is in the tooltip.
    lbPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bnFolder->setObjectName(QStringLiteral("bnOpenFolder"));
    bnFolder->setAutoDefault(false);
    bnFolder->setToolTip(QStringLiteral("Открыть папку, в которой сохранен отчет"));
    connect(bnFolder, &QPushButton::clicked, this, &SavedReportBar::openFolder);
    open = openWithDesktop;
    // An explicit hide() keeps the bar out of sight when its parent window is shown; deliver()
    // brings it up.
    hide();
}

QString SavedReportBar::savedText(const QString& path) {
    return QStringLiteral("Отчет сохранен: %1").arg(QDir::toNativeSeparators(path));
}

QString SavedReportBar::notOpenedText(const QString& path) {
    const QString viewer = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                               ? QStringLiteral("Программа для просмотра PDF")
                               : QStringLiteral("Программа для просмотра таблиц");
    // arg() applies to the second literal alone, so a "%1" inside the file's own path is not
    // mistaken for the placeholder.
    return savedText(path) + QStringLiteral("\n\n%1 не запустилась. Откройте файл сами: кнопка "
                                            "«Открыть папку» внизу окна покажет, где он лежит.")
                                 .arg(viewer);
}

void SavedReportBar::deliver(const QString& path) {
    // Stored first because showPath() reads it; a later report simply replaces the earlier one.
    path_ = path;
    lbPath->setToolTip(savedText(path));
    showPath();
    show();
    // Told by itself: the window may be closed by the time the failure is known.
    open(path, [path] { Msg::information(notOpenedText(path)); });
}

void SavedReportBar::openFolder() {
    // The method is public and can be called before any report exists, when there is no folder to
    // open.
    if (path_.isEmpty())
        return;
    const QString folder = QFileInfo(path_).absolutePath();
    open(folder, [folder] {
        Msg::error(QStringLiteral("Не удалось открыть папку %1").arg(QDir::toNativeSeparators(folder)));
    });
}

void SavedReportBar::showPath() {
    // The words stay whole; the path gives up its middle when the line is too narrow for it.
    const QString words = savedText(QString());
    // With a label 500 pixels wide and words taking 110, the path gets 390. At 200 only 90 would
    // remain, so the floor of 120 applies. The floor also covers the call from deliver() before
    // the bar is first laid out; resizeEvent() repeats the work at the real width.
    const int room = std::max(lbPath->width() - lbPath->fontMetrics().horizontalAdvance(words), 120);
    lbPath->setText(words +
                    lbPath->fontMetrics().elidedText(QDir::toNativeSeparators(path_), Qt::ElideMiddle, room));
}

void SavedReportBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!path_.isEmpty())
        showPath();
}
