#pragma once

#include "GuiHelpers.h"
#include "ui/Picture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Working in the list and search windows an editor opens.

template <class T = QWidget> inline T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1StringView(name));
}

// Clicks an editor command and works in the window it opens; a window `inside` left open is closed.
inline void withWindow(QWidget *editor, const char *command, const std::function<void(QDialog *)> &inside)
{
    bool opened = false;
    QTimer::singleShot(0, editor, [&] {
        QPointer<QDialog> dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        // The editor below keeps the focus until the window has really become the active one.
        if (QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }))
            inside(dialog);
        QTimer::singleShot(0, [dialog] {
            if (dialog && dialog->isVisible())
                dialog->reject();
        });
    });
    click(child<Picture>(editor, command));
    QVERIFY(opened);
    QVERIFY(!QApplication::activeModalWidget());
}

inline QStringList entries(QDialog *d)
{
    QStringList out;
    const QAbstractItemModel *model = child<QListView>(d, "lstRecords")->model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data().toString();
    return out;
}

inline int selectedRow(QDialog *d)
{
    const QModelIndexList selected = child<QListView>(d, "lstRecords")->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

inline void doubleClickRow(QDialog *d, int row)
{
    auto *list = child<QListView>(d, "lstRecords");
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, r.center().y()));
}

inline void press(QDialog *d, const char *button)
{
    QTest::mouseClick(child<QPushButton>(d, button), Qt::LeftButton);
}
