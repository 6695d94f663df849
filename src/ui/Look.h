#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QWidget>

class QApplication;
class QPainter;
class QScrollBar;

// The look every window shares.
namespace look {

inline const QColor kSteelBlue{0x42, 0x7A, 0xA8};
inline const QColor kInfoBarBlue{0x30, 0x30, 0xDD};
inline constexpr QSize kPanelSize{995, 692};
inline constexpr QSize kDesignClientSize{1016, 713};

// Once at start-up, after the application object: font substitutes for the template font names,
// the program-wide Italian formats (decimal comma) and Qt's Italian translation.
void applyProgramWide();

// A font by the name the windows and printouts are designed with (Arial, Verdana, Tahoma,
// Courier New); the substitutes registered above stand in where the font is missing.
QFont font(const QString &family, qreal pointSize, bool bold = false, bool italic = false);

void setHandCursor(QWidget *w);

// A fixed window: the caption, a set size, a single border and no title-bar buttons, so only its
// own commands close it.
void makeFixed(QWidget *w, const QString &caption, QSize clientSize);

// Centres a window on the screen, or on another window.
void centre(QWidget *w, const QWidget *on = nullptr);

// The size a window of this client size may take on its screen: the screen's free area less room
// for the title bar and the borders.
QSize roomOnScreen(const QWidget *w);

// What every window gets once, as it is first shown: its shortcuts and the names and descriptions
// a screen reader announces.
void prepareOnce(QWidget *window);

// The frame that shows which picture, link or grid holds the keyboard's focus: orange, rounded.
void paintFocusFrame(QPainter &p, const QRect &r);

// Paints the vertical gradient over the whole widget.
void paintGradient(QWidget *w, const QColor &top = kSteelBlue, const QColor &bottom = Qt::white);

} // namespace look

// A window or panel with the vertical steel-blue-to-white gradient.
class GradientWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A resizable work window: gradient background with the fixed content panel kept centred. A window
// smaller than the panel scrolls it, and the control taking the focus is scrolled into view.
class WorkWindow : public GradientWidget
{
    Q_OBJECT
public:
    explicit WorkWindow(const QString &caption, QWidget *parent = nullptr);
    QWidget *panel() const { return m_panel; }
    void setVisible(bool visible) override;

    // Keeps controls of the panel (a command column or bar, the browsing strip) at the window's edges
    // while the panel scrolls, as far from them as designed: along an axis only when pinned to one of
    // its edges. `backing` fills around them, out to those edges, once they stand off their place.
    // A panel that fits leaves them where they are.
    void pin(const QList<QWidget *> &controls, Qt::Edges edges, const QColor &backing = {});

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void placePanel();
    void reveal(QWidget *control);

    struct Pinned
    {
        QWidget *control;
        QPoint design;
        Qt::Edges edges;
        bool backing;
    };
    QList<Pinned> m_pinned;
    QWidget *m_panel;
    QScrollBar *m_across;
    QScrollBar *m_down;
};

// A long-lived fixed window with the gradient background.
class FixedWindow : public GradientWidget
{
    Q_OBJECT
public:
    FixedWindow(const QString &caption, QSize clientSize);
    void setVisible(bool visible) override;

protected:
    // A minimise from the title bar is undone at once, as in FixedDialog.
    void changeEvent(QEvent *event) override;
};

// A fixed dialog: set size, single border, no title-bar buttons, gradient background.
class FixedDialog : public QDialog
{
    Q_OBJECT
public:
    FixedDialog(const QString &caption, QSize clientSize, QWidget *parent);

    // The background runs from `top` to `bottom` (steel blue to white unless set).
    void setGradient(const QColor &top, const QColor &bottom);
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Escape does what its close or cancel command does (Chiudi, Annulla, Esci), and only that.
    void keyPressEvent(QKeyEvent *event) override;
    // Nor does the title bar, where a window manager may draw buttons all the same: its close is
    // refused and a minimise is undone at once.
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor m_top = look::kSteelBlue;
    QColor m_bottom = Qt::white;
};
