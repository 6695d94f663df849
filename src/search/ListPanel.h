#pragma once

#include "search/QuickFind.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QListView>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The lines of a list, kept as the archive's bytes and decoded only for the rows on screen, so a
// whole archive opens at once.
class LineListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(QList<QByteArray> lines);
    const QList<QByteArray> &lines() const { return m_lines; }
    void setItemSize(QSize size) { m_itemSize = size; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<QByteArray> m_lines;
    QSize m_itemSize;
};

// The list of a list window. Enter, keypad Enter and Space open the selected entry, as a double-click
// does, and so does a line's default action for assistive tools. Reached from the keyboard, it
// selects its first line when none is, so the first Down goes on to the second.
class LineListView : public QListView
{
    Q_OBJECT
public:
    explicit LineListView(QWidget *parent);

    // Selects the line and asks for it to be opened.
    void openRow(int row);

Q_SIGNALS:
    void openRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

// What the summary windows and the searches' result panel share: banner, instructions, quick find,
// the list and the bottom row (Chiudi, the optional count line, Stampa). The window decides what a
// double-click and the closing do.
class ListPanel : public QWidget
{
    Q_OBJECT
public:
    enum class TabOrder
    {
        Summary, // find box, list, Stampa, Trova, Chiudi
        Search,  // find box, Trova, list, Stampa, Chiudi
    };

    ListPanel(const QString &name, const QString &banner, TabOrder order, bool findHighlight, bool countLine,
              QWidget *parent);

    void setLines(QList<QByteArray> lines);
    const QList<QByteArray> &lines() const { return m_model->lines(); }
    // The count line under the list (search results only).
    void setCount(const QString &text);

    // Each showing starts with no remembered search text and an empty find box holding the focus.
    void restart();
    void clear();

    void quickFind();
    // Prints every entry under the title, through the print dialog.
    void print(const QString &title);

Q_SIGNALS:
    // A double-click on the list, or Enter or Space on it: the selected entry, or nothing when none is
    // selected.
    void entryChosen(const QByteArray &entry, bool selected);
    void closeRequested();
    void printRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseSelected();

    LineListModel *m_model;
    QuickFind m_find;
    QLineEdit *txtTrova;
    QPushButton *btnTrova;
    LineListView *lstRecords;
    QLabel *lblTrovate = nullptr;
};
